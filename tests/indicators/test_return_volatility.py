"""Return volatility estimators against small naive implementations written here, and
hand-worked cases.

The references take log returns with math.log and sum each window afresh with math.fsum,
while the members keep shifted or plain running sums, so values are compared with a relative
tolerance. Values fixed by construction (the first GARCH and EWMA values, constant prices, the
jump flags) compare exactly.
"""

import math
import statistics
from collections import deque

import pytest

from _zentak_core import Indicator

from walks import random_walk


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def assert_close(got, want, rel):
    assert [g is None for g in got] == [w is None for w in want]
    assert [g for g in got if g is not None] == pytest.approx([w for w in want if w is not None], rel=rel, abs=1e-15)


def returns_then(values, figure):
    """figure(returns so far) per price: None for the first price and wherever figure says."""
    out, returns = [None], []
    for prev, x in zip(values, values[1:]):
        returns.append(math.log(x / prev))
        out.append(figure(returns))
    return out


def last(n, figure):
    return lambda r: figure(r[-n:]) if len(r) >= n else None


def sample_sd(w):
    m = math.fsum(w) / len(w)
    return math.sqrt(math.fsum((x - m) ** 2 for x in w) / (len(w) - 1))


def bipower(w):
    return math.pi / 2 * math.fsum(abs(a * b) for a, b in zip(w, w[1:]))


def ewma(values, lam):
    out, var = [None], None
    for prev, x in zip(values, values[1:]):
        r2 = math.log(x / prev) ** 2
        var = r2 if var is None else (1 - lam) * r2 + lam * var
        out.append(math.sqrt(var))
    return out


def garch(values, omega, alpha, beta):
    out, s2, r2_prev = [None], None, None
    for prev, x in zip(values, values[1:]):
        s2 = omega / (1 - alpha - beta) if s2 is None else beta * s2 + omega + alpha * r2_prev
        r2_prev = math.log(x / prev) ** 2
        out.append(math.sqrt(s2))
    return out


def vol_of_vol(v, w):
    def figure(r):
        if len(r) < v + w - 1:
            return None
        sigmas = [sample_sd(r[k - v : k]) for k in range(len(r) - w + 1, len(r) + 1)]
        return sample_sd(sigmas)

    return figure


def rvi(values, n):
    ups, downs = [], []
    for t in range(n - 1, len(values)):
        sigma = statistics.pstdev(values[t - n + 1 : t + 1])
        ups.append(sigma if values[t] > values[t - 1] else 0.0)
        downs.append(sigma if values[t] < values[t - 1] else 0.0)

    def wilder(xs):
        out, value = [], None
        for i, x in enumerate(xs):
            if i + 1 < n:
                out.append(None)
                continue
            value = math.fsum(xs[:n]) / n if i + 1 == n else (value * (n - 1) + x) / n
            out.append(value)
        return out

    out = [None] * (n - 1)
    for u, d in zip(wilder(ups), wilder(downs)):
        out.append(None if u is None else (50.0 if u + d == 0 else 100 * u / (u + d)))
    return out


def jump(n, k):
    def figure(r):
        if len(r) < n + 1:
            return None
        before, x = r[-n - 1 : -1], r[-1]
        sigma, m = sample_sd(before), math.fsum(before) / n
        return 0.0 if sigma == 0 else (1.0 if x - m > k * sigma else (-1.0 if x - m < -k * sigma else 0.0))

    return figure


REFERENCES = [
    ("HistoricalVolatility", (10, 252), lambda v: returns_then(v, last(10, lambda w: math.sqrt(252) * sample_sd(w) * 100))),
    ("RealizedVolatility", (10,), lambda v: returns_then(v, last(10, lambda w: math.sqrt(math.fsum(r * r for r in w))))),
    ("BipowerVariation", (10,), lambda v: returns_then(v, last(10, bipower))),
    ("EwmaVolatility", (0.94,), lambda v: ewma(v, 0.94)),
    ("Garch11", (1e-5, 0.1, 0.85), lambda v: garch(v, 1e-5, 0.1, 0.85)),
    ("VolatilityOfVolatility", (6, 5), lambda v: returns_then(v, vol_of_vol(6, 5))),
    ("RviVolatility", (6,), lambda v: rvi(v, 6)),
]


@pytest.mark.parametrize("name, params, reference", REFERENCES, ids=[r[0] for r in REFERENCES])
def test_matches_naive_reference(name, params, reference):
    values = random_walk(31, 400)
    assert_close(run(name, params, values), reference(values), rel=1e-8)


def test_jump_flags_match_naive_reference():
    values = random_walk(32, 600)
    got = run("JumpIndicator", (8, 1.5), values)
    want = returns_then(values, jump(8, 1.5))
    assert got == want
    assert {-1.0, 0.0, 1.0} <= set(got)  # every flag occurs, so the comparison means something


@pytest.mark.parametrize(
    "name, params, first",
    [
        ("HistoricalVolatility", (5, 252), 6),
        ("RealizedVolatility", (5,), 6),
        ("BipowerVariation", (5,), 6),
        ("EwmaVolatility", (0.9,), 2),
        ("VolatilityOfVolatility", (4, 3), 7),
        ("RviVolatility", (4,), 7),
        ("JumpIndicator", (5, 2.0), 7),
    ],
)
def test_constant_prices(name, params, first):
    got = run(name, params, [42.5] * (first + 30))
    assert got[: first - 1] == [None] * (first - 1)
    want = 50.0 if name == "RviVolatility" else 0.0
    assert got[first - 1 :] == [want] * 31


def test_volatility_settles_to_exactly_zero_after_swings():
    # Large returns pass through the shifted sums; once the window holds only zero returns
    # the sums must not keep their rounding as volatility (or as a spread to jump from).
    prices = [3.7, 220000.0, 0.013, 1.0, 0.013, 3.7, 1.0, 3.7, 220000.0, 1e6, 3.7, 220000.0] + [7.0] * 30
    # Price 12 is the last move; from price 17 the five returns are all 0.
    assert run("HistoricalVolatility", (5, 252), prices)[17:] == [0.0] * 25
    for k in range(18, 24):
        assert run("JumpIndicator", (5, 3.0), prices[:k] + [7.001])[-1] == 0.0


@pytest.mark.parametrize("name, params", [r[:2] for r in REFERENCES if r[0] != "RviVolatility"] + [("JumpIndicator", (4, 1.0))])
def test_prices_without_a_return_are_skipped(name, params):
    values = random_walk(33, 80)
    # Zero and negative prices have no logarithm; the least subnormal after a price near 100
    # gives a ratio that rounds to 0. None of them becomes the previous price.
    dirty = values[:20] + [0.0, -3.0, -0.0, 5e-324] + values[20:50] + [5e-324] + values[50:]
    got = run(name, params, dirty)
    assert got[20:24] == [None] * 4 and got[54] is None
    assert got[:20] + got[24:54] + got[55:] == run(name, params, values)


def test_rvi_volatility_takes_any_finite_input():
    values = [-3.0, 0.0, 2.0, -1.0, 5.0, 5.0, 4.0]
    assert_close(run("RviVolatility", (3,), values), rvi(values, 3), rel=1e-12)


@pytest.mark.parametrize(
    "name, params, prices, expected",
    [
        # The first value is the long-run volatility whatever the first return.
        ("Garch11", (0.2, 0.3, 0.5), [1.0, 50.0], math.sqrt(0.2 / 0.2)),
        ("EwmaVolatility", (0.5,), [4.0, 1.0], math.log(4.0)),
        # Returns ln 2, 0, -ln 2: both adjacent products are 0.
        ("BipowerVariation", (3,), [1.0, 2.0, 2.0, 1.0], 0.0),
        ("BipowerVariation", (2,), [1.0, 2.0, 4.0], math.pi / 2 * math.log(2) ** 2),
        ("RealizedVolatility", (2,), [1.0, 2.0, 1.0], math.sqrt(2) * math.log(2)),
        # Returns ln 2 and -ln 2: sample sd ln2 * sqrt(2).
        ("HistoricalVolatility", (2, 4), [1.0, 2.0, 1.0], 2 * math.sqrt(2) * math.log(2) * 100),
    ],
)
def test_hand_worked_values(name, params, prices, expected):
    assert run(name, params, prices)[-1] == pytest.approx(expected, rel=1e-14, abs=1e-300)


def test_volatility_of_volatility_windows_grow_as_values_arrive():
    indicator = Indicator("VolatilityOfVolatility", (2**62, 2**62))
    assert indicator.warmup_period == 2**63
    assert {indicator.update(x) for x in random_walk(34, 1000)} == {None}


CONSTRUCTION_ERRORS = [
    # (name, params, message), the checks in their order. The factory's readers refuse zero
    # integers and non-finite floats before a member sees them.
    ("HistoricalVolatility", (1, 252), "invalid period: historical volatility period must be >= 2"),
    ("HistoricalVolatility", (2**24 + 1, 252), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("HistoricalVolatility", (20, 0), "parameter #1 must be a positive integer, got 0"),
    ("RealizedVolatility", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("BipowerVariation", (1,), "invalid period: bipower variation period must be >= 2"),
    ("BipowerVariation", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("EwmaVolatility", (1.0,), "invalid parameter: EWMA volatility lambda must be in the open interval (0, 1)"),
    ("EwmaVolatility", (0.0,), "invalid parameter: EWMA volatility lambda must be in the open interval (0, 1)"),
    ("EwmaVolatility", (math.nan,), "parameter #0 must be finite"),
    ("Garch11", (0.0, 0.1, 0.8), "invalid parameter: GARCH(1,1) omega must be > 0"),
    ("Garch11", (-1.0, -0.1, 0.8), "invalid parameter: GARCH(1,1) omega must be > 0"),
    ("Garch11", (1e-5, -0.1, 0.8), "invalid parameter: GARCH(1,1) alpha and beta must be >= 0"),
    ("Garch11", (1e-5, 0.1, -0.8), "invalid parameter: GARCH(1,1) alpha and beta must be >= 0"),
    ("Garch11", (1e-5, 0.1, 0.9), "invalid parameter: GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)"),
    ("Garch11", (1e-5, 0.5, 0.6), "invalid parameter: GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)"),
    # A long-run variance beyond the doubles.
    ("Garch11", (1e300, 0.5, 0.5 - 2**-50), "invalid parameter: GARCH(1,1) parameters must be finite"),
    ("Garch11", (1e-5, math.inf, 0.1), "parameter #1 must be finite"),
    ("VolatilityOfVolatility", (1, 5), "invalid period: vol-of-vol windows must both be >= 2"),
    ("VolatilityOfVolatility", (5, 1), "invalid period: vol-of-vol windows must both be >= 2"),
    ("VolatilityOfVolatility", (2**63, 2**63), "invalid period: vol-of-vol windows are too long to count their warm-up"),
    ("RviVolatility", (1,), "invalid period: RVI period must be >= 2"),
    ("RviVolatility", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("JumpIndicator", (1, 2.0), "invalid period: jump indicator needs period >= 2"),
    ("JumpIndicator", (2**24 + 1, -1.0), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("JumpIndicator", (20, 0.0), "invalid parameter: jump indicator threshold must be finite and positive"),
    ("JumpIndicator", (20, -1.0), "invalid parameter: jump indicator threshold must be finite and positive"),
]


@pytest.mark.parametrize("name, params, message", CONSTRUCTION_ERRORS, ids=[f"{c[0]}{c[1]}" for c in CONSTRUCTION_ERRORS])
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"
