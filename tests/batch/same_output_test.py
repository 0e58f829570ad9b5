#!/usr/bin/env python3
"""Checks that two builds of tavrix-batch give the same results.

Runs a reference batch driver (a build for this machine) and a target one (for
example a cross-built driver under qemu-user) on the same answers and compares
standard output, standard error and exit status byte for byte. The answers are
the worked cases of tests/core/statistics_run_test.cpp, the end-to-end cases
of tests/batch/batch_driver_test.sh and a deterministic series of generated
runs. Every
run goes through both a "." locale (C.UTF-8) and a "," locale (de_DE.UTF-8),
compiled with localedef into folders given by LOCPATH, so that a big-endian
target gets locale files of its own byte order.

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
import random
import re
import subprocess
import sys
import tempfile

SOURCE_DIR = pathlib.Path(__file__).resolve().parent
OPTION_SETS = ([], ["--cp932"], ["--prompts"], ["--cp932", "--prompts"])
LOCALES = ("C.UTF-8", "de_DE.UTF-8")
SEP = "\0"  # stands for the locale's decimal separator in generated answers
INVALID_UTF8 = b"1\xff\xfe".decode("utf-8", "surrogateescape")


def worked_cases():
    """The answers of the WorkedCases tables, read from the test source."""
    source = (SOURCE_DIR.parent / "core" / "statistics_run_test.cpp").read_text(encoding="utf-8")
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


def number(rng, signs):
    """One answer that is a number within the range of double precision."""
    kind = rng.randrange(10)
    sign = rng.choice(signs)
    if kind <= 2:  # what people type: a few digits, maybe a fraction
        text = str(rng.randrange(10 ** rng.randrange(1, 7)))
        if rng.random() < 0.6:
            text += SEP + str(rng.randrange(10 ** rng.randrange(1, 5))).zfill(rng.randrange(1, 4))
    elif kind <= 4:  # exponents across the double range, subnormals included
        mantissa = str(rng.randrange(1, 10))
        if rng.random() < 0.7:
            mantissa += SEP + str(rng.randrange(10 ** rng.randrange(1, 17)))
        exponent = rng.choice([rng.randrange(-330, 308), rng.randrange(-20, 21),
                               rng.choice([307, -307, -308, -320, -323, -324, -400, -4951])])
        text = (mantissa + rng.choice("Ee") + ("-" if exponent < 0 else rng.choice(["", "+"])) +
                str(abs(exponent)).zfill(rng.choice([1, 1, 1, 4])))
    elif kind <= 6:  # long digit strings: more digits than a double holds
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(16, 60)))
        point = rng.randrange(len(digits) + 1)
        text = digits[:point] + SEP + digits[point:]
        if rng.random() < 0.03:
            text = "0" + SEP + "3" * rng.choice([400, 4000])
    elif kind == 7:  # the ends of the double range, ties and values next to them
        text = rng.choice([
            "1" + SEP + "7976931348623157E308", "1" + SEP + "797693134862315807E308",
            "2" + SEP + "2250738585072014E-308", "2" + SEP + "2250738585072011E-308",
            "4" + SEP + "9406564584124654E-324", "2" + SEP + "4703282292062327E-324",
            "2" + SEP + "4703282292062328E-324", "1E-310", "9007199254740993", "9007199254740995",
            "0" + SEP + "1", "0" + SEP + "3", "1E15", "999999999999999" + SEP + "5",
            "0" + SEP + "0001", "0" + SEP + "00009999999999999999", "1E154", "2E154"])
    elif kind == 8:  # shared leading digits: cancellation in the deviation
        text = "1000000" + str(rng.randrange(10 ** 8)).zfill(8) + SEP + str(rng.randrange(100))
    else:
        text = str(rng.randrange(1000))
    text = sign + text
    if rng.random() < 0.05:
        text = rng.choice([" ", "  "]) + text + rng.choice(["", " "])
    return text


def fault(rng):
    """One answer that ends the run with an error."""
    return rng.choice([
        "abc", "1" + SEP + "2" + SEP + "3", "1e", "E5", "--1", "+-2", "0x10", "inf", "NAN", "1 2",
        "\uff13\uff0e\uff15", "\U0001f600", "\u00e9", "1\t", SEP, "-", "1E+", "1" + SEP + "E5",
        INVALID_UTF8, "\u30c7\u30fc\u30bf", "12345678901234567890x", "", "1E309", "-1E309",
        "1" + SEP + "8E308", "1E5000", "9E499", "1E501", "0" + SEP + "3" + "3" * 5000])


def generated_run(rng):
    """Answers of one run: the lower bound, values, and how it ends.

    Returns the text with SEP for the decimal separator, and whether the
    run types the other separator than the locale's (an error in most runs).
    """
    # Either a bound below every value, so that values of both signs count,
    # or a bound near zero and values above it, now and then one below.
    if rng.random() < 0.5:
        bound, signs, below = "-1" + SEP + "7E308", ["", "", "-", "+"], "-1" + SEP + "75E308"
    else:
        bound = rng.choice(["0", "-0", "-1", "-1E-300", "1E-320"])
        signs, below = ["", "", "+"], rng.choice(["-1E308", "-1000000", "-1E-300", "-1"])
    if rng.random() < 0.05:
        # Around the 300 values a run counts: 299 to 301 values, then an
        # answer below the bound, a value, a fault or the end of input (a
        # cancelled prompt), and now and then answers never asked for. The
        # answer after the 300th value is read like every other and ends the
        # series whatever it is.
        answers = [bound] + [number(rng, signs) for _ in range(299 + rng.randrange(3))]
        ending = rng.randrange(4)
        if ending < 3:
            answers.append([below, number(rng, signs), fault(rng)][ending])
            answers += [number(rng, signs) for _ in range(rng.randrange(3))]
    else:
        values = [number(rng, signs) if rng.random() < 0.98 else below
                  for _ in range(rng.randrange(0, 25))]
        cancelled = rng.random() < 0.1
        if not cancelled:
            values.append(below)
        answers = [bound] + values
        if rng.random() < 0.25:  # an error somewhere in the run
            answers.insert(rng.randrange(len(answers) + 1), fault(rng))
        if cancelled:  # the input ends: the pending prompt counts as cancelled
            answers = answers[:rng.randrange(len(answers) + 1)]
    wrong_separator = rng.random() < 0.05
    line_end = "\r\n" if rng.random() < 0.1 else "\n"
    text = line_end.join(answers) + (line_end if answers and rng.random() < 0.9 else "")
    return text, wrong_separator


def render(text, wrong_separator, locale):
    separator = "," if locale.startswith("de_") else "."
    if wrong_separator:
        separator = "." if separator == "," else ","
    return text.replace(SEP, separator).encode("utf-8", "surrogateescape")


def compile_locales(folder, endian):
    for name, source in (("C.UTF-8", "C"), ("de_DE.UTF-8", "de_DE")):
        target = folder / name
        subprocess.run(["localedef", f"--{endian}-endian", "-i", source, "-f", "UTF-8", str(target)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not (target / "LC_NUMERIC").exists():
            sys.exit(f"localedef could not compile {name} ({endian}-endian)")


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
    rng = random.Random(args.seed)
    for index in range(args.runs):
        text, wrong_separator = generated_run(rng)
        option_sets = OPTION_SETS if args.all_options else [OPTION_SETS[index % len(OPTION_SETS)]]
        for options in option_sets:
            for locale in LOCALES:
                jobs.append((f"generated run {index}", render(text, wrong_separator, locale),
                             options, locale))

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
