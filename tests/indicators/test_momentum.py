"""Momentum oscillators and the multi-output oscillators against small naive
implementations written here, and hand-worked cases.

The naive references use a plain multiply-add where the members use a fused one, so
streamed values are compared with a relative tolerance; relations the formulas fix exactly
(histogram = macd - signal) compare exactly.
"""

import math

import pytest

from _zentak_core import Indicator

from walks import random_walk


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def ema(values, n):
    """SMA-seeded exponential average over the non-None values; None elsewhere."""
    a, out, seed, value = 2 / (n + 1), [], [], None
    for x in values:
        if x is None:
            out.append(None)
        elif value is None:
            seed.append(x)
            value = math.fsum(seed) / n if len(seed) == n else None
            out.append(value)
        else:
            value = a * x + (1 - a) * value
            out.append(value)
    return out


def macd(values, fast, slow, signal):
    f, s = ema(values, fast), ema(values, slow)
    line = [None if b is None else a - b for a, b in zip(f, s)]
    sig = ema(line, signal)
    return [None if s is None else (m, s, m - s) for m, s in zip(line, sig)]


@pytest.mark.parametrize("fast, slow, signal", [(12, 26, 9), (2, 3, 1), (1, 2, 2)])
def test_macd_against_a_naive_reference(fast, slow, signal):
    closes = random_walk(11, 200)
    indicator = Indicator("MacdIndicator", [fast, slow, signal])
    want = macd(closes, fast, slow, signal)
    first = slow + signal - 1
    assert indicator.warmup_period == first
    for i, (x, expected) in enumerate(zip(closes, want), 1):
        answer = indicator.update(x)
        assert (answer is None) == (i < first) == (expected is None)
        if answer is None:
            assert indicator.outputs() == []
            continue
        (n1, m), (n2, s), (n3, h) = indicator.outputs()
        assert (n1, n2, n3) == ("macd", "signal", "histogram")
        assert answer == m and h == m - s
        assert (m, s, h) == pytest.approx(expected, rel=1e-9, abs=1e-12)


def test_macd_alias_builds_the_same_indicator():
    closes = random_walk(12, 60)
    assert run("Macd", [5, 9, 4], closes) == run("MacdIndicator", [5, 9, 4], closes)


def test_macd_first_value_on_input_34_with_the_classic_periods():
    answers = run("MacdIndicator", [12, 26, 9], random_walk(13, 40))
    assert [i for i, a in enumerate(answers, 1) if a is not None][0] == 34


@pytest.mark.parametrize(
    "name, params, message",
    [
        # The factory's integer reader refuses 0 before the member sees it.
        ("MacdIndicator", [12, 0, 9], "parameter #1 must be a positive integer, got 0"),
        ("MacdIndicator", [26, 26, 9], "invalid period: fast period must be strictly less than slow period"),
        ("MacdIndicator", [12, 2**24 + 1, 9],
         "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("MacdIndicator", [12, 26, 2**24 + 1],
         "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("Macd", [26, 12, 9], "invalid period: fast period must be strictly less than slow period"),
    ],
)
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"MacdIndicator: {message}"


def test_largest_periods_build():
    assert Indicator("MacdIndicator", [2**24 - 1, 2**24, 2**24]).warmup_period == 2**25 - 1
