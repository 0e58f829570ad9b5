#!/usr/bin/env python3
"""Puts the page's site together in one folder that any web server can host.

  make_site.py --out SITE --core-dir DIR --icon-renderer PROGRAM --icon PICTURE
      copies the page's files, the core module built into DIR
      (tavrix-core.js, tavrix-core.wasm), the icons (plain and maskable)
      rendered from the program's icon PICTURE (assets/MAINICON.xpm), fills
      the page's texts in, lists what the page loads for the browser to fetch at once, writes
      the service worker and the compressed copies;
  make_site.py --stamp SITE
      writes the service worker again for the files SITE now holds, and the
      compressed copies.

The page shares its texts and its prompt's measures with the window
programs: index.html's {{name}} placeholders are filled from
frontend/program_texts.json, the texts the scripts need go to texts.js
(with those of stats/error_texts.json), and form_description.css gets the
prompt's font size and edit width from frontend/form_description.hpp.

The page names every module it loads and the core's .wasm in <link>s of its
head, found by following the imports from its module scripts; so the browser
fetches them all as soon as it has the page, instead of one import after the
other.

The service worker carries the build's identity, a digest of every other file
of the site, and the list of those files, each with the digest of its own
bytes (its integrity); so every change of the site gives a new worker and a
new cache, a browser never mixes two builds, and a worker whose files on the
server are not yet all of its build does not install.

Beside each file that compresses, a gzip copy (.gz) and a brotli copy (.br),
made after the worker, for servers that send a stored copy to a browser that
accepts it. They are not site files of their own: the worker neither lists
nor counts them.
"""
import argparse
import base64
import gzip
import hashlib
import html
import json
import pathlib
import re
import shutil
import subprocess
import sys

WEB = pathlib.Path(__file__).resolve().parent
ROOT = WEB.parent
PAGE_SUFFIXES = {".html", ".css", ".js", ".webmanifest"}
WORKER = "sw.js"
CORE_FILES = ("tavrix-core.js", "tavrix-core.wasm")
ICON_SIZES = (32, 192, 512)
# Maskable icons (icon-maskable-SIZE.png) for launchers that cut an app's icon
# to a shape of their own: the picture on a full-bleed field of its own navy.
MASKABLE_ICON_SIZES = (192, 512)
MASKABLE_BACKGROUND = "#000080"
PROGRAM_TEXTS = ROOT / "frontend" / "program_texts.json"
ERROR_TEXTS = ROOT / "stats" / "error_texts.json"
FORM_DESCRIPTION = ROOT / "frontend" / "form_description.hpp"
COMPRESSED_SUFFIXES = (".gz", ".br")
# Pictures are compressed already: copies of them would gain nothing.
UNCOMPRESSED_SUFFIXES = {".png"}
# A module's imports of site files: static (import ... from './x.js',
# export ... from './x.js', import './x.js') and dynamic with a fixed path
# (import('./x.js')).
MODULE_IMPORT = re.compile(r"""(?:\bfrom|\bimport)\s*\(?\s*(['"])(\./[^'"]+)\1""")
MODULE_SCRIPT = re.compile(r"""<script type="module" src="([^"]+)"></script>""")


def page_files():
    return sorted(p for p in WEB.iterdir() if p.suffix in PAGE_SUFFIXES and p.name != WORKER)


def integrity(data):
    """The digest of a file's bytes in the form a fetch checks them against."""
    return "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode()


def stamp(site):
    files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != WORKER)
    digest = hashlib.sha256()
    entries = []
    for path in files:
        name = path.relative_to(site).as_posix()
        data = path.read_bytes()
        entries.append((name, integrity(data)))
        if name == "index.html":  # the page is also fetched as the scope itself
            entries.insert(0, ("./", integrity(data)))
        digest.update(name.encode() + b"\0" + data + b"\0")
    build = digest.hexdigest()[:16]
    worker = (WEB / WORKER).read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", build).replace(
        "@FILES@", ", ".join(json.dumps(entry) for entry in entries))
    (site / WORKER).write_text(worker, encoding="utf-8")
    return build


def module_graph(site, entries):
    """Every module reached from the entry modules, the entries first."""
    found = list(entries)
    for name in found:
        source = (site / name).read_text(encoding="utf-8")
        for match in MODULE_IMPORT.finditer(source):
            imported = (pathlib.PurePosixPath(name).parent / match.group(2)).as_posix()
            if not (site / imported).is_file():
                sys.exit(f"make_site.py: {name} imports {match.group(2)}, which the site lacks")
            if imported not in found:
                found.append(imported)
    return found


def add_preloads(site, page):
    """The page with links that fetch, along with its module scripts, every
    module they import and the site's .wasm: the browser then loads them all
    at once, not each only after the module that imports it has come.

    The .wasm link is made like the loader's own request for it (a fetch in
    cors mode with same-origin credentials), so that the loader is given the
    preloaded response."""
    entries = MODULE_SCRIPT.findall(page)
    if not entries:
        sys.exit("make_site.py: index.html has no module script")
    links = [f'<link rel="preload" href="{path.name}" as="fetch" type="application/wasm" crossorigin>'
             for path in sorted(site.glob("*.wasm"))]
    links += [f'<link rel="modulepreload" href="{name}">'
              for name in module_graph(site, entries) if name not in entries]
    first_script = MODULE_SCRIPT.search(page).start()
    return page[:first_script] + "".join(link + "\n" for link in links) + page[first_script:]


def remove_compressed_copies(site):
    for suffix in COMPRESSED_SUFFIXES:
        for path in site.rglob(f"*{suffix}"):
            path.unlink()


def write_compressed_copies(site):
    """A .gz (gzip -9, no name or time in it, so that a build repeats) and a
    .br (brotli at its best) beside each file, where it is smaller."""
    for path in sorted(p for p in site.rglob("*") if p.is_file()):
        if path.suffix in UNCOMPRESSED_SUFFIXES or path.suffix in COMPRESSED_SUFFIXES:
            continue
        data = path.read_bytes()
        copies = {
            ".gz": gzip.compress(data, compresslevel=9, mtime=0),
            ".br": subprocess.run(["brotli", "--best", "--stdout", str(path)],
                                  check=True, capture_output=True).stdout,
        }
        for suffix, copy in copies.items():
            if len(copy) < len(data):
                path.with_name(path.name + suffix).write_bytes(copy)


def read_texts(path):
    with path.open(encoding="utf-8") as f:
        return json.load(f)


def fill_page(page, texts):
    """index.html with each {{name}} replaced by its text, escaped for HTML."""
    def text(match):
        name = match.group(1)
        if name not in texts:
            sys.exit(f"make_site.py: index.html names {name}, which {PROGRAM_TEXTS.name} lacks")
        return html.escape(texts[name], quote=True)
    return re.sub(r"\{\{(\w+)\}\}", text, page)


def texts_module(program_texts, error_texts):
    def constant(name, texts):
        return f"export const {name} = Object.freeze({json.dumps(texts, ensure_ascii=False, indent=2)});\n"
    return ("// Made by make_site.py from frontend/program_texts.json and\n"
            "// stats/error_texts.json: edit those files.\n"
            + constant("programTexts", program_texts) + constant("errorTexts", error_texts))


def form_number(header, name):
    """An `inline constexpr int` of form_description.hpp."""
    match = re.search(rf"inline constexpr int {name} = (\d+);", header)
    if not match:
        sys.exit(f"make_site.py: {FORM_DESCRIPTION.name} has no int {name}")
    return int(match.group(1))


def form_stylesheet():
    header = FORM_DESCRIPTION.read_text(encoding="utf-8")
    points = form_number(header, "kPromptFontPoints")
    # The edit width counts quarters of the average letter width; the page
    # measures it in the width of "0".
    quarters = form_number(header, "kPromptEditWidth")
    return ("/* Made by make_site.py from frontend/form_description.hpp: edit that file. */\n"
            ":root {\n"
            f"  --prompt-font-size: {points}pt;\n"
            f"  --prompt-edit-width: calc({quarters}ch / 4);\n"
            "}\n")


def make(site, core_dir, icon_renderer, icon):
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for path in page_files():
        shutil.copyfile(path, site / path.name)
    program_texts = read_texts(PROGRAM_TEXTS)
    page = site / "index.html"
    page.write_text(fill_page(page.read_text(encoding="utf-8"), program_texts), encoding="utf-8")
    (site / "texts.js").write_text(texts_module(program_texts, read_texts(ERROR_TEXTS)),
                                   encoding="utf-8")
    (site / "form_description.css").write_text(form_stylesheet(), encoding="utf-8")
    for name in CORE_FILES:
        shutil.copyfile(core_dir / name, site / name)
    page.write_text(add_preloads(site, page.read_text(encoding="utf-8")), encoding="utf-8")
    for size in ICON_SIZES:
        subprocess.run([str(icon_renderer), str(icon), str(size),
                        str(site / f"icon-{size}.png")], check=True)
    for size in MASKABLE_ICON_SIZES:
        subprocess.run([str(icon_renderer), str(icon), str(size),
                        str(site / f"icon-maskable-{size}.png"), MASKABLE_BACKGROUND], check=True)
    build = stamp(site)
    write_compressed_copies(site)
    return build


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--core-dir", type=pathlib.Path)
    parser.add_argument("--icon-renderer", type=pathlib.Path)
    parser.add_argument("--icon", type=pathlib.Path)
    parser.add_argument("--stamp", type=pathlib.Path, metavar="SITE")
    args = parser.parse_args()
    if args.stamp:
        remove_compressed_copies(args.stamp)
        build = stamp(args.stamp)
        write_compressed_copies(args.stamp)
    elif args.out and args.core_dir and args.icon_renderer and args.icon:
        build = make(args.out, args.core_dir, args.icon_renderer, args.icon)
    else:
        parser.error("give --out, --core-dir, --icon-renderer and --icon, or --stamp")
    print(f"site build {build}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
