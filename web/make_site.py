#!/usr/bin/env python3
"""Puts the page's site together in one folder that any web server can host.

  make_site.py --out SITE --core-dir DIR --icon-renderer PROGRAM --icon PICTURE
               [--web-dir DIR] [--esbuild PROGRAM]

The page's sources (web/, or --web-dir) stay readable modules; the site
holds what a browser should fetch:
  - app.js and every module it imports, with the core module's loader
    (tavrix-core.js from --core-dir), bundled and minified by esbuild into
    one module;
  - the style sheet: the prompt's measures from
    frontend/form_description.hpp, then style.css;
  - start_check.js, the classic script that says when the modules did not
    start (it cannot be part of what it watches);
  - the core's tavrix-core.wasm, and the program's icon PICTURE
    (assets/MAINICON.xpm) rendered by PROGRAM at the sizes an installed app
    needs (plain and maskable);
  - index.html and manifest.webmanifest, naming those files;
  - the service worker sw.js, and gzip and brotli copies.

Every file but index.html, sw.js and manifest.webmanifest carries a digest
of its bytes in its name (style.0123456789ab.css), and every reference to it
says so: a server may let browsers keep such a file for good, and a page of
one build can never load a file of another. The page and the manifest keep
their names, since they are what a visit or an installed app asks for.

The service worker is written last: it carries the build's identity (a
digest of every other file of the site) and the list of the site's files,
each with the digest of the bytes served (its integrity).

Beside the site, SITE.names.json maps each source name to the name the site
serves it under, and records what the site was made from, so that tests
can find the files and make other builds the same way.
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
import tempfile

WEB = pathlib.Path(__file__).resolve().parent
ROOT = WEB.parent
PAGE = "index.html"
WORKER = "sw.js"
MANIFEST = "manifest.webmanifest"
ENTRY_MODULE = "app.js"
START_CHECK = "start_check.js"
STYLE = "style.css"
FORM_STYLE = "form_description.css"
CORE_LOADER = "tavrix-core.js"
CORE_WASM = "tavrix-core.wasm"
# The name under which the page's module hands the loader the .wasm's name;
# core.js falls back to tavrix-core.wasm where nothing defines it (under node).
CORE_WASM_NAME_DEFINE = "TAVRIX_CORE_WASM"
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
# A digest in a name: 12 hex digits (48 bits) of the SHA-256 of the bytes,
# plenty to tell the builds of one file apart.
NAME_DIGEST_DIGITS = 12
# A local file named by the page: href="..." or src="..." without a scheme.
PAGE_REFERENCE = re.compile(r'\b(href|src)="([^":/?#]+)"')


def fail(message):
    sys.exit(f"make_site.py: {message}")


def integrity(data):
    """The digest of a file's bytes in the form a fetch checks them against."""
    return "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode()


def hashed_name(name, data):
    """name with the digest of data before its suffix: style.css, style.0123456789ab.css."""
    path = pathlib.PurePosixPath(name)
    digest = hashlib.sha256(data).hexdigest()[:NAME_DIGEST_DIGITS]
    return f"{path.stem}.{digest}{path.suffix}"


class Site:
    """The folder being written, and what each source name is served as."""

    def __init__(self, folder):
        self.folder = folder
        self.names = {}

    def add_hashed(self, source_name, data):
        name = hashed_name(source_name, data)
        (self.folder / name).write_bytes(data)
        self.names[source_name] = name
        return name

    def add_named(self, name, data):
        (self.folder / name).write_bytes(data)
        self.names[name] = name


def read_texts(path):
    with path.open(encoding="utf-8") as f:
        return json.load(f)


def fill_page(page, texts):
    """index.html with each {{name}} replaced by its text, escaped for HTML."""
    def text(match):
        name = match.group(1)
        if name not in texts:
            fail(f"index.html names {name}, which {PROGRAM_TEXTS.name} lacks")
        return html.escape(texts[name], quote=True)
    return re.sub(r"\{\{(\w+)\}\}", text, page)


def name_page_files(page, names):
    """index.html with each local file it names replaced by its served name."""
    def served(match):
        attribute, name = match.groups()
        if name not in names:
            fail(f"index.html names {name}, which the site lacks")
        return f'{attribute}="{names[name]}"'
    return PAGE_REFERENCE.sub(served, page)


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
        fail(f"{FORM_DESCRIPTION.name} has no int {name}")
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


def esbuild(program, arguments, stdin=None):
    result = subprocess.run([str(program), "--log-level=warning", *arguments], input=stdin,
                            capture_output=True)
    if result.returncode != 0 or result.stderr:
        fail(f"esbuild {' '.join(arguments)}:\n{result.stderr.decode(errors='replace')}")
    return result.stdout


def bundle_modules(program, modules, wasm_name):
    """The page's module with everything it imports, the core's loader among
    them, as one minified module; and the source names of the modules in it.
    The node-only import in core.js stays an import."""
    out = modules / "bundle"
    metafile = modules / "bundle.meta.json"
    esbuild(program, [str(modules / ENTRY_MODULE), "--bundle", "--format=esm", "--minify",
                      "--platform=browser", "--external:node:*", "--charset=utf8",
                      f"--define:{CORE_WASM_NAME_DEFINE}={json.dumps(wasm_name)}",
                      f"--outdir={out}", f"--metafile={metafile}"])
    inputs = json.loads(metafile.read_text(encoding="utf-8"))["inputs"]
    bundled = sorted(pathlib.PurePosixPath(name).name for name in inputs)
    return (out / ENTRY_MODULE).read_bytes(), bundled


def minified(program, data, loader):
    return esbuild(program, [f"--loader={loader}", "--minify", "--charset=utf8"], stdin=data)


def render_icons(icon_renderer, icon, folder):
    """The icon at each size, as {source name: path}."""
    icons = {}
    for size in ICON_SIZES:
        icons[f"icon-{size}.png"] = [str(size)]
    for size in MASKABLE_ICON_SIZES:
        icons[f"icon-maskable-{size}.png"] = [str(size), MASKABLE_BACKGROUND]
    for name, (size, *background) in icons.items():
        subprocess.run([str(icon_renderer), str(icon), size, str(folder / name), *background],
                       check=True)
    return {name: folder / name for name in icons}


def manifest_with_names(manifest, names):
    data = json.loads(manifest)
    for icon in data["icons"]:
        if icon["src"] not in names:
            fail(f"{MANIFEST} names {icon['src']}, which the site lacks")
        icon["src"] = names[icon["src"]]
    return (json.dumps(data, ensure_ascii=False, indent=2) + "\n").encode()


def write_worker(site, web_dir):
    """sw.js with the build's identity and the list of the site's files.

    Each entry is {name, integrity, hashed}: './' is the page itself, and a
    hashed file's name changes whenever its bytes do."""
    files = sorted(p for p in site.folder.iterdir() if p.is_file())
    digest = hashlib.sha256()
    entries = []
    revalidated = {PAGE, MANIFEST}
    for path in files:
        data = path.read_bytes()
        digest.update(path.name.encode() + b"\0" + data + b"\0")
        name = "./" if path.name == PAGE else path.name
        entries.append({"name": name, "integrity": integrity(data),
                        "hashed": path.name not in revalidated})
    entries.sort(key=lambda entry: (entry["name"] != "./", entry["name"]))
    build = digest.hexdigest()[:16]
    worker = (web_dir / WORKER).read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", build).replace(
        "@FILES@", ",\n  ".join(json.dumps(entry) for entry in entries))
    site.add_named(WORKER, worker.encode())
    return build


def write_compressed_copies(folder):
    """A .gz (gzip -9, no name or time in it, so that a build repeats) and a
    .br (brotli at its best) beside each file, where it is smaller."""
    for path in sorted(p for p in folder.iterdir() if p.is_file()):
        if path.suffix in UNCOMPRESSED_SUFFIXES:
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


def names_file(folder):
    return folder.with_name(folder.name + ".names.json")


def make(args):
    web_dir = args.web_dir.resolve()
    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    site = Site(args.out)
    program_texts = read_texts(PROGRAM_TEXTS)
    with tempfile.TemporaryDirectory(prefix="tavrix-site-") as scratch:
        scratch = pathlib.Path(scratch)
        # The .wasm first: the module that loads it is given its name.
        wasm_name = site.add_hashed(CORE_WASM, (args.core_dir / CORE_WASM).read_bytes())

        modules = scratch / "modules"
        modules.mkdir()
        for path in web_dir.glob("*.js"):
            if path.name not in (WORKER, START_CHECK):
                shutil.copyfile(path, modules / path.name)
        shutil.copyfile(args.core_dir / CORE_LOADER, modules / CORE_LOADER)
        (modules / "texts.js").write_text(
            texts_module(program_texts, read_texts(ERROR_TEXTS)), encoding="utf-8")
        bundle, bundled = bundle_modules(args.esbuild, modules, wasm_name)
        bundle_name = site.add_hashed(ENTRY_MODULE, bundle)
        for name in bundled:
            site.names[name] = bundle_name

        style = form_stylesheet() + (web_dir / STYLE).read_text(encoding="utf-8")
        site.add_hashed(STYLE, minified(args.esbuild, style.encode(), "css"))
        site.names[FORM_STYLE] = site.names[STYLE]
        site.add_hashed(START_CHECK, minified(args.esbuild, (web_dir / START_CHECK).read_bytes(), "js"))

        for name, path in render_icons(args.icon_renderer, args.icon, scratch).items():
            site.add_hashed(name, path.read_bytes())

    site.add_named(MANIFEST, manifest_with_names((web_dir / MANIFEST).read_text(encoding="utf-8"),
                                                 site.names))
    page = fill_page((web_dir / PAGE).read_text(encoding="utf-8"), program_texts)
    site.add_named(PAGE, name_page_files(page, site.names).encode())
    build = write_worker(site, web_dir)
    write_compressed_copies(site.folder)

    names_file(args.out).write_text(json.dumps({
        "build": build,
        "names": dict(sorted(site.names.items())),
        "madeFrom": {
            "webDir": str(web_dir),
            "coreDir": str(args.core_dir.resolve()),
            "iconRenderer": str(args.icon_renderer.resolve()),
            "icon": str(args.icon.resolve()),
            "esbuild": str(args.esbuild),
        },
    }, indent=2) + "\n", encoding="utf-8")
    return build


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, required=True)
    parser.add_argument("--core-dir", type=pathlib.Path, required=True)
    parser.add_argument("--icon-renderer", type=pathlib.Path, required=True)
    parser.add_argument("--icon", type=pathlib.Path, required=True)
    parser.add_argument("--web-dir", type=pathlib.Path, default=WEB)
    parser.add_argument("--esbuild", default="esbuild")
    args = parser.parse_args()
    print(f"site build {make(args)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
