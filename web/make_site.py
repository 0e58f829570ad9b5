#!/usr/bin/env python3
"""Puts the page's site together in one folder that any web server can host.

  make_site.py --out SITE --core-dir DIR --icon-renderer PROGRAM --icon PICTURE
      copies the page's files, the core module built into DIR
      (tavrix-core.js, tavrix-core.wasm), the icons rendered from the
      program's icon PICTURE (assets/MAINICON.xpm), and writes the service
      worker;
  make_site.py --stamp SITE
      writes the service worker again for the files SITE now holds.

The service worker carries the build's identity, a digest of every other file
of the site, and the list of those files; so every change of the site gives a
new worker and a new cache, and a browser never mixes two builds.
"""
import argparse
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

WEB = pathlib.Path(__file__).resolve().parent
PAGE_SUFFIXES = {".html", ".css", ".js", ".webmanifest"}
WORKER = "sw.js"
CORE_FILES = ("tavrix-core.js", "tavrix-core.wasm")
ICON_SIZES = (32, 192, 512)


def page_files():
    return sorted(p for p in WEB.iterdir() if p.suffix in PAGE_SUFFIXES and p.name != WORKER)


def stamp(site):
    files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != WORKER)
    digest = hashlib.sha256()
    names = []
    for path in files:
        name = path.relative_to(site).as_posix()
        names.append(name)
        digest.update(name.encode() + b"\0" + path.read_bytes() + b"\0")
    build = digest.hexdigest()[:16]
    worker = (WEB / WORKER).read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", build).replace(
        "@FILES@", ", ".join(json.dumps(n) for n in names))
    (site / WORKER).write_text(worker, encoding="utf-8")
    return build


def make(site, core_dir, icon_renderer, icon):
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for path in page_files():
        shutil.copyfile(path, site / path.name)
    for name in CORE_FILES:
        shutil.copyfile(core_dir / name, site / name)
    for size in ICON_SIZES:
        subprocess.run([str(icon_renderer), str(icon), str(size),
                        str(site / f"icon-{size}.png")], check=True)
    return stamp(site)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--core-dir", type=pathlib.Path)
    parser.add_argument("--icon-renderer", type=pathlib.Path)
    parser.add_argument("--icon", type=pathlib.Path)
    parser.add_argument("--stamp", type=pathlib.Path, metavar="SITE")
    args = parser.parse_args()
    if args.stamp:
        build = stamp(args.stamp)
    elif args.out and args.core_dir and args.icon_renderer and args.icon:
        build = make(args.out, args.core_dir, args.icon_renderer, args.icon)
    else:
        parser.error("give --out, --core-dir, --icon-renderer and --icon, or --stamp")
    print(f"site build {build}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
