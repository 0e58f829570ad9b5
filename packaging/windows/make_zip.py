#!/usr/bin/env python3
"""Writes a zip of the given files, reproducibly: the names in sorted order,
every entry with the same time and attributes, nothing of the build
machine's (owner, time zone, umask) in it.

    make_zip.py OUT.zip FOLDER_IN_ZIP TIMESTAMP FILE...

TIMESTAMP is seconds since 1970 (SOURCE_DATE_EPOCH); zip times are local
times with two-second steps from 1980, so it is taken as UTC and clamped.
"""
import os
import sys
import time
import zipfile


def main():
    out, folder, stamp, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    date_time = time.gmtime(max(stamp, 315532800))[:6]  # 1980-01-01 at the earliest
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as archive:
        for path in sorted(files, key=os.path.basename):
            entry = zipfile.ZipInfo(f"{folder}/{os.path.basename(path)}", date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # made on MS-DOS/Windows: no Unix mode bits
            entry.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE, as Windows' own zips
            with open(path, "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
