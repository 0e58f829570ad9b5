#!/usr/bin/env python3
"""Builds the program's icon group MAINICON (a .ico file) from its picture.

    make_icon.py <picture.xpm> <out.ico>

Sizes and how each is made:
- 32 x 32: the picture as it is drawn.
- 64, 128, 256: each pixel of the picture becomes a square of 2, 4 or 8
  pixels, as the icons of the Linux desktop are rendered.
- 16, 24, 48: the picture rendered at 96 pixels (each pixel a 3 x 3 square),
  then averaged over squares of 6, 4 or 2 pixels, colours weighted by their
  opacity. So every pixel of the result is the exact area average of the
  picture under it; 96 is the smallest size that all three divide.
Sizes up to 48 are stored as 32-bit bitmaps with a transparency mask, the
larger ones as PNG, as Windows reads them since Vista.
"""
import re
import struct
import sys
import zlib


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="ascii").read())
    width, height, colours, chars = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + colours]:
        key, rest = line[:chars], line[chars:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            palette[key] = (0, 0, 0, 0)
        else:
            rgb = int(value.lstrip("#"), 16)
            palette[key] = (rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255)
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[row[x * chars:(x + 1) * chars]] for x in range(width)] for row in rows]


def blown_up(picture, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in picture for _ in range(factor)]


def area_averaged(picture, block):
    size = len(picture) // block
    result = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for dy in range(block):
                for dx in range(block):
                    pr, pg, pb, pa = picture[y * block + dy][x * block + dx]
                    r, g, b, a = r + pr * pa, g + pg * pa, b + pb * pa, a + pa
            n = block * block
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(((r + a // 2) // a, (g + a // 2) // a, (b + a // 2) // a, (a + n // 2) // n))
        result.append(row)
    return result


def rendering(picture, size):
    side = len(picture)
    if size % side == 0:
        return blown_up(picture, size // side)
    large = blown_up(picture, 3)  # 96 pixels for a 32-pixel picture
    if len(large) % size:
        raise SystemExit(f"make_icon: no rule for {size} pixels")
    return area_averaged(large, len(large) // size)


def bitmap_entry(image):
    size = len(image)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(image) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(image):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png_entry(image):
    size = len(image)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in image)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_icon.py <picture.xpm> <out.ico>")
    picture = read_xpm(sys.argv[1])
    if len(picture) != 32 or any(len(row) != 32 for row in picture):
        raise SystemExit("make_icon: the picture must be 32 x 32 pixels")
    sizes = [16, 24, 32, 48, 64, 128, 256]
    images = []
    for size in sizes:
        image = rendering(picture, size)
        images.append(bitmap_entry(image) if size <= 48 else png_entry(image))
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(sys.argv[2], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
