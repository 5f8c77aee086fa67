"""The fixed-point decimal type, checked through its C++ test driver.

One driver process serves the whole module: each test (or each generated example) writes its
batch of request lines and reads one result line per request. References come from Python's
`decimal` module with an exact 200-digit context, and for the float conversion from the formula
written out below in Python floats.
"""

import decimal
import math
import os
import subprocess
from decimal import Decimal as PyDecimal

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from cpp_drivers import driver_path

MAX_MANTISSA = 2**96 - 1
MAX_SCALE = 28
# Exact arithmetic for the operands of the tests: any rounding raises.
EXACT = decimal.Context(
    prec=200, Emin=-(10**6), Emax=10**6, traps=[decimal.Inexact, decimal.Rounded]
)


class Driver:
    def __init__(self, path):
        self.path = path
        self.proc = None

    def run(self, *lines):
        """One result line per request line; batches stay well below the pipe buffers."""
        if self.proc is None or self.proc.poll() is not None:
            self.proc = subprocess.Popen(
                [self.path],
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
                text=True,
                encoding="utf-8",
            )
        assert all("\n" not in line for line in lines)
        self.proc.stdin.write("".join(line + "\n" for line in lines))
        self.proc.stdin.flush()
        results = [self.proc.stdout.readline() for _ in lines]
        if not all(r.endswith("\n") for r in results):
            raise AssertionError(f"decimal driver died with status {self.proc.wait()}")
        return [r[:-1] for r in results]

    def close(self):
        if self.proc is not None:
            self.proc.stdin.close()
            self.proc.wait()


@pytest.fixture(scope="module")
def driver():
    path = driver_path("decimal_driver")
    assert os.access(path, os.X_OK), f"{path} is missing; build with -DZENTAK_CPP_TESTS=ON"
    d = Driver(path)
    yield d
    d.close()


def text_of(mantissa, scale, negative):
    """Canonical text: sign, integer digits, and exactly `scale` fraction digits."""
    digits = str(mantissa).rjust(scale + 1, "0")
    body = digits if scale == 0 else digits[:-scale] + "." + digits[-scale:]
    return ("-" if negative else "") + body


def canonical(value):
    """What the type must hold for an exact value, or "err": the scale closest to the value's own
    number of fraction digits (kept within 0..28) at which the mantissa is an integer of at most
    96 bits. Dropping fraction digits never makes a non-integer whole, so the search stops at the
    first one."""
    sign, _, exponent = value.as_tuple()
    for scale in range(min(max(-exponent, 0), MAX_SCALE), -1, -1):
        scaled = EXACT.scaleb(value, scale)
        if scaled != scaled.to_integral_value():
            break
        if abs(int(scaled)) <= MAX_MANTISSA:
            return text_of(abs(int(scaled)), scale, bool(sign))
    return "err"


def pow10_binary(s):
    result, base = 1.0, 10.0
    while s:
        if s & 1:
            result *= base
        base *= base
        s >>= 1
    return result


def round_half_away(x):
    """x >= 0 to the nearest integer, halves upward (Python's round() goes to even)."""
    if x >= 2.0**52:
        return x  # every such double is already an integer
    whole = math.floor(x)
    return float(whole + 1) if x - whole >= 0.5 else float(whole)


def reference_double(mantissa, scale, negative):
    """The conversion formula in Python floats; int-to-float conversion is correctly rounded."""
    if scale == 0:
        v = float(mantissa)
    else:
        i, r = divmod(mantissa, 10**scale)
        if r == 0:
            v = float(i)
        else:
            q = pow10_binary(scale)
            f = float(r) / float(10**scale)
            v = round_half_away((float(i) + f) * q) / q
    return -v if negative else v


# Mantissas biased toward the places where faults hide: the top of the range, powers of two and
# ten, and long runs of trailing zeros.
mantissas = st.one_of(
    st.integers(0, MAX_MANTISSA),
    st.integers(0, 10**6),
    st.integers(0, 40).map(lambda k: MAX_MANTISSA - k),
    st.sampled_from([0, 1, 2**64 - 1, 2**64, 2**95, 10**28 - 1, 10**28]),
    st.builds(lambda base, k: base * 10**k, st.integers(0, 10**6), st.integers(0, 22)),
    st.integers(0, 28).map(lambda k: MAX_MANTISSA // 10**k * 10**k),
)
decimals = st.tuples(mantissas, st.integers(0, MAX_SCALE), st.booleans())


@st.composite
def decimal_pairs(draw):
    """Two decimals, often related so that sums cancel, scales differ by a lot, or equal values
    are written differently."""
    a = draw(decimals)
    m, s, _ = a
    how = draw(st.sampled_from(["independent", "same scale", "same value", "same mantissa"]))
    if how == "independent":
        b = draw(decimals)
    elif how == "same scale":
        b = (draw(mantissas), s, draw(st.booleans()))
    elif how == "same value":
        k = draw(st.integers(0, MAX_SCALE - s))
        b = (m * 10**k, s + k, draw(st.booleans())) if m * 10**k <= MAX_MANTISSA else (m, s, True)
    else:
        b = (m, draw(st.integers(0, MAX_SCALE)), draw(st.booleans()))
    return a, b


@st.composite
def decimal_texts(draw):
    """Texts of the accepted grammar with leading, inner and trailing runs of zeros, the point
    anywhere (also first or last), digit strings past 96 bits and optional exponents."""
    digits = "0" * draw(st.integers(0, 3)) + str(draw(st.one_of(mantissas, st.integers(0, 10**40))))
    if draw(st.booleans()):
        # an inner run of zeros, up to and past what a 96-bit mantissa can take
        digits += "0" * draw(st.integers(0, 35)) + str(draw(st.integers(1, 10**6)))
    digits += "0" * draw(st.integers(0, 35))
    point = draw(st.none() | st.integers(0, len(digits)))
    text = draw(st.sampled_from(["", "+", "-"]))
    text += digits if point is None else digits[:point] + "." + digits[point:]
    if draw(st.booleans()):
        text += draw(st.sampled_from(["e", "E", "e+", "e-", "E-"]))
        text += "0" * draw(st.integers(0, 2)) + str(draw(st.integers(0, 60)))
    return text


def batch(strategy):
    return st.lists(strategy, min_size=1, max_size=40)


@settings(deadline=None)
@given(batch(decimal_texts()))
def test_parsing_matches_exact_decimal(driver, texts):
    requests, expected = [], []
    for text in texts:
        value = canonical(PyDecimal(text))
        has_exponent = "e" in text.lower()
        requests += [f"parse {text}", f"plain {text}", f"exp {text}"]
        expected += [value, "err" if has_exponent else value, value if has_exponent else "err"]
    assert driver.run(*requests) == expected


@settings(deadline=None)
@given(batch(decimal_pairs()))
def test_add_and_sub_match_exact_decimal(driver, pairs):
    requests, expected = [], []
    for a, b in pairs:
        ta, tb = text_of(*a), text_of(*b)
        requests += [f"add {ta} {tb}", f"sub {ta} {tb}"]
        da, db = PyDecimal(ta), PyDecimal(tb)
        # decimal gives the result the exponent of the finer operand and the signs of zero that
        # the type promises: -0 + -0 is -0, x - x is +0.
        expected += [canonical(EXACT.add(da, db)), canonical(EXACT.subtract(da, db))]
    assert driver.run(*requests) == expected


@settings(deadline=None)
@given(batch(decimal_pairs()))
def test_comparison_and_zero_test_are_numeric(driver, pairs):
    # The driver also checks == against <=>, the reversed order and the normalized values.
    requests, expected = [], []
    for a, b in pairs:
        ta, tb = text_of(*a), text_of(*b)
        da, db = PyDecimal(ta), PyDecimal(tb)
        requests += [f"cmp {ta} {tb}", f"zero {ta}", f"norm {ta}"]
        normal = "0" if da == 0 else canonical(EXACT.normalize(da))
        expected += [str((da > db) - (da < db)), "1" if a[0] == 0 else "0", normal]
    assert driver.run(*requests) == expected


@settings(deadline=None)
@given(batch(decimals))
def test_to_double_follows_the_conversion_formula(driver, values):
    # Exact comparison, sign of zero included: the formula fixes every bit.
    results = driver.run(*(f"double {text_of(*v)}" for v in values))
    assert [float(r).hex() for r in results] == [reference_double(*v).hex() for v in values]


@settings(deadline=None)
@given(batch(st.floats(allow_nan=False, allow_infinity=False)))
def test_from_double_takes_the_shortest_text(driver, floats):
    results = driver.run(*(f"fromdouble {x!r}" for x in floats))
    # repr gives the shortest round-trip digits; normalize drops the ".0" repr adds.
    assert results == [canonical(EXACT.normalize(PyDecimal(repr(x)))) for x in floats]


MAX = str(MAX_MANTISSA)  # 79228162514264337593543950335
ZEROS_28 = "0" * 28

EDGE_CASES = [
    # accepted forms
    ("parse 1.", "1", "trailing point accepted"),
    ("parse .5", "0.5", "leading point accepted"),
    ("parse +.5", "0.5", "plus and leading point"),
    ("parse 1.50", "1.50", "scale kept"),
    ("parse -0", "-0", "negative zero kept as written"),
    ("parse 0.1", "0.1", "exact tenth"),
    ("parse 000000000000000000000000000000000001.5", "1.5", "leading zeros are free"),
    (f"parse {MAX}", MAX, "largest mantissa"),
    (f"parse -{MAX}", f"-{MAX}", "smallest value"),
    ("parse 1" + "0" * 27 + "1", "1" + "0" * 27 + "1", "inner zero run that fits"),
    (f"parse {MAX}.0000", MAX, "fraction zeros dropped to fit"),
    ("parse 7922816251426433759354395033.50", "7922816251426433759354395033.5", "one zero dropped"),
    ("parse 0.12345678901234567890123456780", "0.1234567890123456789012345678", "29th place zero"),
    (f"parse 0.{ZEROS_28}00000", "0." + ZEROS_28, "zero keeps 28 places"),
    # exponent form
    ("parse 1e-7", "0.0000001", "small exponent"),
    ("parse 1.5e3", "1500", "positive exponent"),
    ("parse 1.50E+1", "15.0", "fraction digits minus exponent"),
    ("parse 1e28", "1" + ZEROS_28, "largest power of ten"),
    ("parse 100e-30", "0." + "0" * 27 + "1", "mantissa zeros give scale room"),
    ("parse 0e-40", "0." + ZEROS_28, "zero at a deep exponent"),
    ("parse 0e999999999999999999999", "0", "zero at a huge exponent"),
    # rejected text
    ("parse 0.00000000000000000000000000001", "err", "29 places"),
    (f"parse {MAX_MANTISSA + 1}", "err", "2^96"),
    ("parse 1" + "0" * 29 + "1e-20", "err", "inner zero run past 96 bits"),
    ("parse 1e29", "err", "exponent past the range"),
    ("parse 1e-29", "err", "exponent past 28 places"),
    ("parse 1e-999999999999999999999", "err", "huge negative exponent"),
    ("parse ", "err", "empty"),
    ("parse +", "err", "lone sign"),
    ("parse .", "err", "lone point"),
    ("parse 1.2.3", "err", "two points"),
    ("parse --1", "err", "two signs"),
    ("parse +-1", "err", "mixed signs"),
    ("parse 1e", "err", "exponent without digits"),
    ("parse 1e+", "err", "exponent sign without digits"),
    ("parse e5", "err", "exponent without mantissa"),
    ("parse .e5", "err", "mantissa without digits"),
    ("parse 1e5.0", "err", "fractional exponent"),
    ("parse 1e5e5", "err", "two exponents"),
    ("parse 1 2", "err", "inner space"),
    ("parse  1", "err", "leading space"),
    ("parse 1 ", "err", "trailing space"),
    ("parse 1_000", "err", "underscore"),
    ("parse 1,5", "err", "comma"),
    ("parse 0x10", "err", "hex"),
    ("parse inf", "err", "infinity"),
    ("parse NaN", "err", "nan"),
    ("parse \uff11", "err", "non-ASCII digit"),
    ("plain 1e5", "err", "plain refuses exponent"),
    ("exp 15", "err", "exponent form needs an exponent"),
    # construction
    (f"parts {MAX} 28 1", "-7.9228162514264337593543950335", "parts at the limits"),
    (f"parts {MAX_MANTISSA + 1} 0 0", "err", "parts past 96 bits"),
    ("parts 1 29 0", "err", "parts past 28 places"),
    ("int -9223372036854775808", "-9223372036854775808", "int64 minimum"),
    ("uint 18446744073709551615", "18446744073709551615", "uint64 maximum"),
    # doubles in, shortest text
    ("fromdouble 1e-7", "0.0000001", "double 1e-7"),
    ("fromdouble 0.1", "0.1", "double 0.1"),
    ("fromdouble -0.0", "-0", "double -0"),
    ("fromdouble 1e28", "1" + ZEROS_28, "shortest digits, not the binary value"),
    ("fromdouble 6.925175178876662e16", "69251751788766620", "shortest digits padded"),
    ("fromdouble 1e29", "err", "double past the range"),
    ("fromdouble 5e-324", "err", "double with 324 places"),
    # arithmetic at the edges
    (f"add {MAX} 1", "err", "sum past 96 bits"),
    (f"sub -{MAX} 1", "err", "difference past 96 bits"),
    (f"sub {MAX} -0.0", MAX, "past 96 bits until a zero is dropped"),
    (f"sub {MAX} -0.1", "err", "past 96 bits with no zero to drop"),
    ("add 7922816251426433759354395033.5 0.5", "7922816251426433759354395034", "sum drops a zero"),
    (f"add 1{ZEROS_28} 0.{ZEROS_28}", "1" + ZEROS_28, "aligning would pass 128 bits"),
    ("add 1000000000000000000000000000 0.5000000000000000000000000000",
     "1000000000000000000000000000.5", "aligning would pass 128 bits, result at scale 1"),
    ("sub 1.5 1.50", "0.00", "cancellation at the finer scale"),
    ("sub -1 -1", "0", "cancellation is positive zero"),
    ("add -0 -0.0", "-0.0", "negative zeros stay negative"),
    # comparison across scales whose alignment passes 128 bits
    (f"cmp {MAX} 7.9228162514264337593543950335", "1", "huge against scale 28"),
    (f"cmp -{MAX} -0.{'0' * 27}1", "-1", "negative huge against tiny"),
    ("cmp -0 0.00", "0", "negative zero equals zero"),
    ("zero -0.000", "1", "negative zero is zero"),
    # doubles out
    ("double 0.1", "0.1", "tenth"),
    ("double -0", "-0", "sign applied last"),
    # 1 / 1e28 in doubles, not the double nearest to 10^-28
    ("double 0." + "0" * 27 + "1", "1.0000000000000001e-28", "smallest step"),
]


@pytest.mark.parametrize(
    "request_line, expected", [(r, e) for r, e, _ in EDGE_CASES], ids=[i for _, _, i in EDGE_CASES]
)
def test_edge_cases(driver, request_line, expected):
    assert driver.run(request_line) == [expected]
