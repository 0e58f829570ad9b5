#!/usr/bin/env python3
"""Generated runs for the comparisons: the answers of one run after another,
the same for the same seed, in one of two distributions.

driver: the batch driver's inputs (tests/batch/same_output_test.py and the
    page core's comparison under node): numbers across the whole double
    range, long digit strings, the ends of the range, faults, CR LF line ends,
    runs of 300 values, the other locale's separator now and then. A run is
    one text, with SEP for the decimal separator (render() fills it in for a
    locale), drawn with Python's random.Random(seed).
page: what a person types into the page (tests/web/generated_runs.test.mjs):
    a lower bound with two decimals, values above it, one below it to end,
    now and then a text that is not a number. A run is its separator and its
    answers, drawn with mulberry32(seed), so a seed gives the runs it gave
    when this distribution was drawn in the page's tests themselves.

As a program it prints the runs of a distribution as JSON, one object per
run: {"separator": ".", "answers": [...]} for page, and {"text": ...,
"wrong_separator": ...} for driver.

usage: run_generator.py --distribution driver|page --seed S --runs N
"""

import argparse
import decimal
import json
import random
import sys

SEP = "\0"  # stands for the locale's decimal separator in driver answers
INVALID_UTF8 = b"1\xff\xfe".decode("utf-8", "surrogateescape")


# --- driver ----------------------------------------------------------------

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


def driver_run(rng):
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
    """The bytes a driver run types under locale: its separator for SEP (the
    other one for a run with the wrong separator), in UTF-8."""
    separator = "," if locale.startswith("de_") else "."
    if wrong_separator:
        separator = "." if separator == "," else ","
    return text.replace(SEP, separator).encode("utf-8", "surrogateescape")


# --- page ------------------------------------------------------------------

def mulberry32(seed):
    """The page tests' small generator: numbers in [0, 1), 32 bits each."""
    state = seed & 0xFFFFFFFF

    def imul(a, b):
        return (a * b) & 0xFFFFFFFF

    def next_number():
        nonlocal state
        state = (state + 0x6D2B79F5) & 0xFFFFFFFF
        t = state
        t = imul(t ^ (t >> 15), t | 1)
        t ^= (t + imul(t ^ (t >> 7), t | 61)) & 0xFFFFFFFF
        return (t ^ (t >> 14)) / 4294967296

    return next_number


def js_string(x):
    """A number as JavaScript's String(x) writes it: the shortest digits that
    read back as x, in fixed notation from 1e-6 up to 1e21."""
    if x == 0:
        return "0"
    if x < 0:
        return "-" + js_string(-x)
    digits_tuple, exponent = decimal.Decimal(repr(x)).normalize().as_tuple()[1:]
    digits = "".join(map(str, digits_tuple))
    k = len(digits)
    n = exponent + k  # x = 0.digits * 10^n
    if k <= n <= 21:
        return digits + "0" * (n - k)
    if 0 < n <= 21:
        return digits[:n] + "." + digits[n:]
    if -6 < n <= 0:
        return "0." + "0" * -n + digits
    e = n - 1
    mantissa = digits if k == 1 else digits[0] + "." + digits[1:]
    return mantissa + "e" + ("+" if e >= 0 else "-") + str(abs(e))


def _exact_digits(x, places_after_point):
    """|x| rounded to an integer count of 10^-places, ties away from zero, as
    JavaScript's toFixed and toPrecision round."""
    scaled = decimal.Decimal(abs(x)).scaleb(places_after_point)
    return int(scaled.to_integral_value(rounding=decimal.ROUND_HALF_UP))


def js_to_fixed(x, places):
    """JavaScript's x.toFixed(places) for |x| < 1e21."""
    n = str(_exact_digits(x, places)).rjust(places + 1, "0")
    text = n[:-places] + "." + n[-places:] if places else n
    return ("-" if x < 0 else "") + text


def js_to_precision(x, precision):
    """JavaScript's x.toPrecision(precision) for finite x."""
    if x == 0:
        return "0" if precision == 1 else "0." + "0" * (precision - 1)
    sign = "-" if x < 0 else ""
    e = decimal.Decimal(abs(x)).adjusted()
    n = _exact_digits(x, precision - 1 - e)
    if n >= 10 ** precision:  # rounding carried into another digit
        e += 1
        n = _exact_digits(x, precision - 1 - e)
    m = str(n)
    if e < -6 or e >= precision:
        mantissa = m if precision == 1 else m[0] + "." + m[1:]
        return sign + mantissa + "e" + ("+" if e >= 0 else "-") + str(abs(e))
    if e == precision - 1:
        return sign + m
    if e >= 0:
        return sign + m[:e + 1] + "." + m[e + 1:]
    return sign + "0." + "0" * -(e + 1) + m


def page_number_text(random_number, separator):
    """A number text of one of the forms a user types, now and then a text
    that is not a number."""
    def pick(items):
        return items[int(random_number() * len(items))]

    def digits(count):
        return "".join(str(int(random_number() * 10)) for _ in range(count))

    sign = pick(["", "", "", "-", "+"])
    whole = digits(1 + int(random_number() * 7))
    form = pick(["int", "int", "dec", "dec", "dec", "exp", "long", "odd"])
    if form == "int":
        return sign + whole
    if form == "dec":
        before = "" if random_number() < 0.2 else whole
        return sign + before + separator + digits(1 + int(random_number() * 10))
    if form == "exp":
        fraction = digits(2)
        mark = pick(["e", "E"])
        exponent_sign = pick(["", "-", "+"])
        return (sign + whole[:3] + separator + fraction + mark + exponent_sign +
                str(int(random_number() * 330)))
    if form == "long":
        integer = digits(15 + int(random_number() * 15))
        return sign + integer + separator + digits(20)
    return pick(["abc", "", " 5", "5 ", "1" + separator + separator + "2", "1e", "0x10",
                 "\uff11\uff12", "--1", separator + "5", "1e400", "-1e400", "1e-400", "inf",
                 "NaN"])


def page_run(random_number):
    """One run: a lower bound, values, and the end of the series: a value
    below the bound, or the input ending there (a cancelled prompt). A long
    run has 299 to 301 values at or above the bound; as the answer after the
    300th ends the series whatever it is, it ends with a value below the
    bound, a value above it, any text or the end of input."""
    separator = "." if random_number() < 0.5 else ","
    lowest = float(js_to_fixed(random_number() * 200 - 100, 2))

    def typed(x):
        return js_string(x).replace(".", separator, 1)

    bound = (typed(lowest) if random_number() < 0.9
             else page_number_text(random_number, separator))

    def above():
        value = lowest + random_number() * 1e4
        precision = 1 + int(random_number() * 17)
        return typed(float(js_to_precision(value, precision)))

    def below():
        return typed(lowest - 1 - int(random_number() * 100))

    answers = [bound]
    if random_number() < 0.05:
        count = 299 + int(random_number() * 3)
        answers += [above() for _ in range(count)]
        ending = int(random_number() * 4)
        if ending < 3:
            answers.append([below, above, lambda: page_number_text(random_number, separator)]
                           [ending]())
        return separator, answers
    count = int(random_number() * 12)
    for _ in range(count):
        answers.append(above() if random_number() < 0.97
                       else page_number_text(random_number, separator))
    if random_number() < 0.9:
        answers.append(below())
    return separator, answers


# --- both ------------------------------------------------------------------

def generate(distribution, seed, count):
    """The first count runs of a distribution from seed: (text,
    wrong_separator) for driver, (separator, answers) for page."""
    if distribution == "driver":
        rng = random.Random(seed)
        return [driver_run(rng) for _ in range(count)]
    if distribution == "page":
        random_number = mulberry32(seed)
        return [page_run(random_number) for _ in range(count)]
    raise ValueError(f"no distribution {distribution!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--distribution", choices=["driver", "page"], required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--runs", type=int, required=True)
    args = parser.parse_args()
    runs = generate(args.distribution, args.seed, args.runs)
    if args.distribution == "page":
        listing = [{"separator": s, "answers": a} for s, a in runs]
    else:
        listing = [{"text": t, "wrong_separator": w} for t, w in runs]
    json.dump(listing, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
