#!/usr/bin/env python3
"""Checks that two builds of tavrix-batch give the same results.

Runs a reference batch driver (a build for this machine) and a target one (for
example a cross-built driver under qemu-user) on the same answers and compares
standard output, standard error and exit status byte for byte. The answers are
the worked cases of tests/core/statistics_run_test.cpp, the end-to-end cases
of tests/batch/batch_driver_test.sh and a deterministic series of generated
runs (tests/support/run_generator.py, its driver distribution). Every run goes
through both a "." locale (C.UTF-8) and a "," locale (de_DE.UTF-8), compiled
with localedef into folders given by LOCPATH, so that a big-endian target gets
locale files of its own byte order.

With --in-process the target command is batch_case_runner (under its
emulator), which runs the driver once per case inside one process: one
process per locale, where starting one costs much.

usage: same_output_test.py --reference BATCH [--runs N] [--seed S]
           [--target-endian little|big] [--all-options] [--in-process]
           -- TARGET_COMMAND...
"""

import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

TESTS = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TESTS / "support"))
import run_generator  # noqa: E402  the generated runs every comparison draws from

OPTION_SETS = ([], ["--cp932"], ["--prompts"], ["--cp932", "--prompts"])
LOCALES = ("C.UTF-8", "de_DE.UTF-8")


def worked_cases():
    """The answers of the WorkedCases tables, read from the test source."""
    source = (TESTS / "core" / "statistics_run_test.cpp").read_text(encoding="utf-8")
    cases = []
    for match in re.finditer(r'(?:ReportCase|ErrorCase)\{\s*"(\w+)",\s*\{([^{}]*)\}', source):
        answers = re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(2))
        cases.append(("worked " + match.group(1), "".join(a + "\n" for a in answers).encode()))
    if len(cases) < 20:
        sys.exit(f"found only {len(cases)} worked cases in statistics_run_test.cpp")
    return cases


# The inputs batch_driver_test.sh sends: CR LF, a last line without LF,
# errors, text outside code page 932, lines left over after the run.
DRIVER_CASES = [
    b"0\n1\n2\n3\n4\n-1\n", b"0\r\n5\r\n-1", b"abc", b"0\n1\n1E309", b"10\n9.99", b"0\n1",
    "\uff10".encode(), "\U0001f600".encode(), b"0\n-1\nleft over\n", b"",
    b"0\n" + b"".join(b"%d\n" % i for i in range(1, 301)),  # 300 values, then the input ends
]
# Command lines that end before a run: the help text and a usage error.
ARGUMENT_CASES = [["--help"], ["--prompts", "--bogus"]]


def compile_locales(folder, endian):
    """The comparisons' locales, compiled into folder in the byte order given."""
    for name in LOCALES:
        if subprocess.run([str(TESTS / "support" / "compile_locale.sh"), str(folder), name,
                           endian], check=False).returncode != 0:
            sys.exit(f"no {name} ({endian}-endian) to compare in")


def locale_env(locale, locpath):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    env.update(LC_ALL=locale, LOCPATH=str(locpath))
    return env


def run(command, data, options, locale, locpath):
    done = subprocess.run(command + options, input=data, capture_output=True,
                          env=locale_env(locale, locpath), timeout=120)
    return done.stdout, done.stderr, done.returncode


def run_in_process(runner, cases, locale, locpath, folder):
    """Runs (data, options) cases through batch_case_runner in one process.

    Returns (stdout, stderr, status) for each case, in order.
    """
    folder.mkdir()
    with open(folder / "cases", "wb") as out:
        out.write(b"%d\n" % len(cases))
        for data, options in cases:
            out.write(" ".join(options).encode() + b"\n%d\n" % len(data) + data)
    # Relative names: the runner may see the file system as another system does.
    done = subprocess.run(runner + ["cases", "results"], cwd=folder, capture_output=True,
                          env=locale_env(locale, locpath), timeout=3600)
    if done.returncode != 0:
        sys.exit(f"the case runner failed under {locale}: status {done.returncode}, "
                 f"{done.stderr[-2000:]!r}")
    results = (folder / "results").read_bytes()
    outcomes, at = [], 0
    for _ in cases:
        end = results.index(b"\n", at)
        out_length, err_length, status = (int(w) for w in results[at:end].split())
        at = end + 1
        outcomes.append((results[at:at + out_length],
                         results[at + out_length:at + out_length + err_length], status))
        at += out_length + err_length
    return outcomes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference", required=True)
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=8)
    parser.add_argument("--target-endian", choices=["little", "big"], default="little")
    parser.add_argument("--all-options", action="store_true",
                        help="every generated run with every option set, not one in turn")
    parser.add_argument("--in-process", action="store_true",
                        help="the target is batch_case_runner: one process per locale")
    parser.add_argument("target", nargs="+")
    args = parser.parse_args()

    jobs = []  # (label, data, options, locale)
    for label, data in worked_cases() + [(f"driver case {i}", d) for i, d in enumerate(DRIVER_CASES)]:
        for options in OPTION_SETS:
            for locale in LOCALES:
                jobs.append((label, data, options, locale))
    for arguments in ARGUMENT_CASES:
        for locale in LOCALES:
            jobs.append(("arguments " + " ".join(arguments), b"", arguments, locale))
    worked_count = len(jobs)
    runs = run_generator.generate("driver", args.seed, args.runs)
    for index, (text, wrong_separator) in enumerate(runs):
        option_sets = OPTION_SETS if args.all_options else [OPTION_SETS[index % len(OPTION_SETS)]]
        for options in option_sets:
            for locale in LOCALES:
                jobs.append((f"generated run {index}",
                             run_generator.render(text, wrong_separator, locale), options, locale))

    with tempfile.TemporaryDirectory() as scratch:
        reference_locales = pathlib.Path(scratch, "reference")
        target_locales = pathlib.Path(scratch, "target")
        reference_locales.mkdir()
        target_locales.mkdir()
        compile_locales(reference_locales, "little" if sys.byteorder == "little" else "big")
        compile_locales(target_locales, args.target_endian)

        # The "," locale must really be in effect on both sides, or the runs
        # under it would compare two fallbacks to ".".
        probe = b"0\n2,5\n-1\n"
        sides = [("reference", [args.reference], reference_locales)]
        if not args.in_process:
            sides.append(("target", args.target, target_locales))
        for name, command, locpath in sides:
            out, err, status = run(command, probe, [], "de_DE.UTF-8", locpath)
            if status != 0 or b" 2,5\n" not in out:
                sys.exit(f"the {name} build does not read ',' from de_DE.UTF-8: {out!r} {err!r}")

        def locale_runs(locale):
            """The target's outcomes of the jobs of one locale, by job index."""
            indices = [i for i, job in enumerate(jobs) if job[3] == locale]
            cases = [(probe, [])] + [(jobs[i][1], jobs[i][2]) for i in indices]
            outcomes = run_in_process(args.target, cases, locale, target_locales,
                                      pathlib.Path(scratch, "runner-" + locale))
            if locale.startswith("de_") and (outcomes[0][2] != 0 or
                                             b" 2,5\n" not in outcomes[0][0]):
                sys.exit(f"the target does not read ',' from {locale}: {outcomes[0]!r}")
            return list(zip(indices, outcomes[1:]))

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            if args.in_process:
                # One runner per locale, started first: they take longest.
                runners = concurrent.futures.ThreadPoolExecutor(max_workers=len(LOCALES))
                runs = [runners.submit(locale_runs, locale) for locale in LOCALES]
            expected_outcomes = list(pool.map(
                lambda job: run([args.reference], job[1], job[2], job[3], reference_locales),
                jobs))
            if args.in_process:
                actual_outcomes = [None] * len(jobs)
                for done in runs:
                    for i, outcome in done.result():
                        actual_outcomes[i] = outcome
                runners.shutdown()
            else:
                actual_outcomes = list(pool.map(
                    lambda job: run(args.target, job[1], job[2], job[3], target_locales), jobs))

        mismatches = []
        statuses = {}
        for job, expected, actual in zip(jobs, expected_outcomes, actual_outcomes):
            statuses[expected[2]] = statuses.get(expected[2], 0) + 1
            if expected != actual:
                mismatches.append((job, expected, actual))

    for (label, data, options, locale), expected, actual in mismatches[:10]:
        print(f"DIFFERENT {label} {' '.join(options)} {locale}: input {data[:200]!r}")
        for part, e, a in zip(("stdout", "stderr", "status"), expected, actual):
            if e != a:
                print(f"  {part}: expected {e!r:.300}\n  {part}: actual   {a!r:.300}")
    same = len(jobs) - len(mismatches)
    print(f"same output: {same} of {len(jobs)} runs ({worked_count} of worked, driver and "
          f"argument cases, "
          f"{len(jobs) - worked_count} of {args.runs} generated runs); reference exit statuses "
          + ", ".join(f"{s}: {n}" for s, n in sorted(statuses.items())))
    print(f"{same} passed, {len(mismatches)} failed")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
