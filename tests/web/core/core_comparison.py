#!/usr/bin/env python3
"""Compares runs through the page's core (core.js under node) with this
machine's batch driver.

The reference driver's standard output, standard error and exit status for
each generated run are worked out here first; then ONE node process loads
the page's core once and answers every run one prompt at a time, as the page
does: its report lines, or the driver's error line for its error, must give
the driver's output byte for byte, under a "." and a "," separator. The runs
are the driver distribution of tests/support/run_generator.py.

usage: core_comparison.py --reference BATCH [--runs N] --seed S --core MODULE
           --error-lines ERROR_LINES_JS
  MODULE holds core.js and tavrix-core.wasm; ERROR_LINES_JS is the node build
  of error_lines.cpp, which writes the driver's error line for an error.
"""

import argparse
import base64
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
TESTS = HERE.parent.parent
sys.path.insert(0, str(TESTS / "support"))
sys.path.insert(0, str(TESTS / "batch"))
import run_generator  # noqa: E402  the generated runs every comparison draws from
import same_output_test as cases  # noqa: E402  the driver run in the comparisons' locales

OPTION_BITS = {(): 0, ("--cp932",): 1, ("--prompts",): 2, ("--cp932", "--prompts"): 3}


def jobs_for_core(runs, seed):
    jobs = []
    for index, (text, wrong_separator) in enumerate(run_generator.generate("driver", seed, runs)):
        for locale in cases.LOCALES:
            jobs.append((f"generated run {index}",
                         run_generator.render(text, wrong_separator, locale), [], locale))
    return jobs


def encode(data):
    return base64.b64encode(data).decode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference", required=True)
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--core", required=True)
    parser.add_argument("--error-lines", required=True)
    args = parser.parse_args()

    jobs = jobs_for_core(args.runs, args.seed)
    with tempfile.TemporaryDirectory() as scratch:
        locales = pathlib.Path(scratch, "locales")
        locales.mkdir()
        cases.compile_locales(locales, sys.byteorder)

        def reference(job):
            label, data, options, locale = job
            return cases.run([args.reference], data, list(options), locale, locales)

        # The "," locale must really be in effect, or its runs would compare
        # two fallbacks to ".".
        out, err, status = reference(("probe", b"0\n2,5\n-1\n", [], "de_DE.UTF-8"))
        if status != 0 or b" 2,5\n" not in out:
            sys.exit(f"the reference driver does not read ',' from de_DE.UTF-8: {out!r} {err!r}")
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            expected = list(pool.map(reference, jobs))

        listing = pathlib.Path(scratch, "cases.json")
        listing.write_text(json.dumps([
            {"label": label, "input": encode(data), "options": OPTION_BITS[tuple(options)],
             "locale": locale, "stdout": encode(out), "stderr": encode(err), "status": status}
            for (label, data, options, locale), (out, err, status) in zip(jobs, expected)]))
        command = ["node", str(HERE / "core_compare.mjs"), args.core, str(listing),
                   args.error_lines]
        return subprocess.run(command, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
