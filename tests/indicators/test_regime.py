"""Entropy, complexity and regime members against small naive implementations written here,
and hand-worked cases.

The references add in the members' order, so values compare exactly. RegimeLabel's
reference computes its deviations in two passes instead of from running sums; on a
continuous walk no volatility lies within rounding of a quartile, so its labels compare
exactly too (on prices of a few levels, windows with the same returns tie, and rounding
decides their order).
"""

import math
import random
from collections import deque

import pytest

from _zentak_core import Indicator

from naive import MAX_PERIOD, TOO_LONG, per_window, quantile, refusal, run, total
from walks import random_walk


# ---- references ------------------------------------------------------------------------


def sample_entropy(m, r_factor):
    def figure(w):
        n = len(w)
        mean = total(w) / n
        variance = total((x - mean) * (x - mean) for x in w) / n
        if variance == 0:
            return 0.0
        r = math.sqrt(variance) * r_factor
        a = b = 0
        starts = range(n - m)
        for i in starts:
            for j in starts[i + 1 :]:
                if all(abs(w[i + k] - w[j + k]) <= r for k in range(m)):
                    b += 1
                    a += abs(w[i + m] - w[j + m]) <= r
        if b == 0:
            return 0.0
        return -math.log(a / b) if a > 0 else math.log(b)
    return figure


def shannon_entropy(bins):
    def figure(w):
        hi, lo = max(w), min(w)
        if hi <= lo:
            return 0.0
        width = (hi - lo) / bins
        counts = [0] * bins
        for x in w:
            counts[min(math.floor((x - lo) / width), bins - 1)] += 1
        return -total(c / len(w) * math.log2(c / len(w)) for c in counts if c)
    return figure


def trend_label(w):
    n = len(w)
    mean = total(w) / n
    s = total((i - (n - 1) / 2) * (x - mean) for i, x in enumerate(w))
    return -1.0 if s < 0 else 1.0 if s > 0 else 0.0


def regime_labels(a, b):
    def reference(values):
        out, previous, rets, vols = [], None, deque(maxlen=a), deque(maxlen=b)
        for x in values:
            if not x > 0:
                out.append(None)
                continue
            if previous is None:
                previous = x
                out.append(None)
                continue
            rets.append(math.log(x) - math.log(previous) if x / previous in (0.0, math.inf) else math.log(x / previous))
            previous = x
            if len(rets) < a:
                out.append(None)
                continue
            mean = math.fsum(rets) / a
            sigma = math.sqrt(math.fsum((r - mean) ** 2 for r in rets) / (a - 1))
            vols.append(sigma)
            if len(vols) < b:
                out.append(None)
                continue
            s = sorted(vols)
            out.append(-1.0 if sigma < quantile(s, 0.25) else 1.0 if sigma > quantile(s, 0.75) else 0.0)
        return out
    return reference


def trailing(below, above):
    """A stop below the value while long and above it while short; it only tightens and
    starts again from the value's own level when the value crosses it."""
    def reference(values):
        out, stop, long_ = [], None, True
        for x in values:
            if stop is None:
                stop = below(x)
            elif long_ and x < stop:
                long_, stop = False, above(x)
            elif long_:
                stop = max(stop, below(x))
            elif x > stop:
                long_, stop = True, below(x)
            else:
                stop = min(stop, above(x))
            out.append(stop)
        return out
    return reference


def percentage_stop(p):
    return trailing(lambda x: x - abs(x) * p / 100, lambda x: x + abs(x) * p / 100)


def step_stop(c):
    return trailing(lambda x: math.floor((x - c) / c) * c, lambda x: math.ceil((x + c) / c) * c)


def renko_stop(c):
    def reference(values):
        out, base, up = [], None, True
        for x in values:
            if base is None:
                base = x
                out.append(x - c)
            elif up and x < base - c:
                up, base = False, x
                out.append(x + c)
            elif up:
                base += max(math.floor((x - base) / c), 0) * c
                out.append(base - c)
            elif x > base + c:
                up, base = True, x
                out.append(base - c)
            else:
                base -= max(math.floor((base - x) / c), 0) * c
                out.append(base + c)
        return out
    return reference


def coarse_walk(seed, count, levels=8):
    """A walk over a few price levels, so that template matches and equal values occur."""
    rng = random.Random(seed)
    out, x = [], levels // 2
    for _ in range(count):
        x = min(max(x + rng.choice([-1, 0, 1]), 0), levels)
        out.append(100.0 + x * 0.25)
    return out


CASES = [
    ("SampleEntropy", (20, 2, 0.2), per_window(sample_entropy(2, 0.2), 20), random_walk(1, 150)),
    ("SampleEntropy", (16, 1, 0.5), per_window(sample_entropy(1, 0.5), 16), coarse_walk(2, 150)),
    ("SampleEntropy", (12, 3, 0.35), per_window(sample_entropy(3, 0.35), 12), coarse_walk(3, 150)),
    ("ShannonEntropy", (30, 5), per_window(shannon_entropy(5), 30), random_walk(4, 150)),
    ("ShannonEntropy", (12, 3), per_window(shannon_entropy(3), 12), coarse_walk(5, 150)),
    # more bins than values
    ("ShannonEntropy", (10, 64), per_window(shannon_entropy(64), 10), random_walk(6, 150)),
    ("TrendLabel", (6,), per_window(trend_label, 6), coarse_walk(7, 150)),
    ("TrendLabel", (25,), per_window(trend_label, 25), random_walk(8, 150)),
    ("RegimeLabel", (10, 8), regime_labels(10, 8), random_walk(9, 300)),
    ("RegimeLabel", (3, 5), regime_labels(3, 5), random_walk(10, 300)),
    ("PercentageTrailingStop", (2.5,), percentage_stop(2.5), random_walk(11, 200)),
    ("StepTrailingStop", (0.75,), step_stop(0.75), random_walk(12, 200)),
    ("RenkoTrailingStop", (0.8,), renko_stop(0.8), random_walk(13, 200)),
    # a walk that crosses zero
    ("PercentageTrailingStop", (10.0,), percentage_stop(10.0), random_walk(14, 200, start=0.0)),
    ("StepTrailingStop", (0.3,), step_stop(0.3), [x - 100.0 for x in random_walk(15, 200)]),
]


@pytest.mark.parametrize("name, params, reference, values", CASES, ids=[f"{c[0]}{c[1]}" for c in CASES])
def test_against_a_naive_reference(name, params, reference, values):
    got = run(name, params, values)
    assert got == reference(values)
    assert len({g for g in got if g is not None}) >= 2, "the inputs should move the value"


HAND = [
    ("SampleEntropy", (5, 2, 0.2), [5.0] * 5, 0.0),
    # m = 1: the templates 0, 0.1 and 0.2 match pairwise (B = 3) but none of the values after
    # them (5, 10, 15) do (A = 0), so the value is ln(B)
    ("SampleEntropy", (6, 1, 0.2), [0.0, 5.0, 0.1, 10.0, 0.2, 15.0], math.log(3)),
    ("ShannonEntropy", (4, 3), [2.0] * 4, 0.0),
    ("ShannonEntropy", (4, 2), [1.0, 2.0, 2.0, 1.0], 1.0),
    # the maximum falls in the last bin: counts 2, 1, 1 of 4
    ("ShannonEntropy", (4, 3), [0.0, 0.5, 1.5, 3.0], 1.5),
    ("TrendLabel", (3,), [1.0, 2.0, 3.0], 1.0),
    ("TrendLabel", (3,), [3.0, 2.0, 1.0], -1.0),
    ("TrendLabel", (3,), [1.0, 3.0, 1.0], 0.0),
]


@pytest.mark.parametrize("name, params, values, want", HAND, ids=[f"{h[0]}{h[1]}-{i}" for i, h in enumerate(HAND)])
def test_hand_worked_values(name, params, values, want):
    assert run(name, params, values)[-1] == pytest.approx(want, rel=1e-15)


@pytest.mark.parametrize("name, params, values, want", [
    ("PercentageTrailingStop", (10.0,), [100.0, 110.0, 95.0, 100.0, 106.0], [90.0, 99.0, 104.5, 104.5, 95.4]),
    # up: 10 → base 12 (k = 2); down on 10.5 < 12 - 1; k = 1 moves the base to 9.5; up on 12
    ("RenkoTrailingStop", (1.0,), [10.0, 12.5, 10.5, 9.2, 12.0], [9.0, 11.0, 11.5, 10.5, 11.0]),
    # below(10.3) = 9, below(12.7) = 11; 10.5 < 11 flips to above(10.5) = 12; 13 > 12 flips back
    ("StepTrailingStop", (1.0,), [10.3, 12.7, 10.5, 13.0], [9.0, 11.0, 12.0, 12.0]),
])
def test_stops_on_hand_worked_paths(name, params, values, want):
    assert run(name, params, values) == pytest.approx(want, rel=1e-15)


# ---- sound behaviour where a value cannot be binned, counted or divided -------------------


@pytest.mark.parametrize("name, params, extreme", [
    # more bricks, or grid steps, than a double counts
    ("RenkoTrailingStop", (1e-300,), 1e10),
    ("StepTrailingStop", (1e-300,), 1e10),
    # the offset overflows
    ("PercentageTrailingStop", (1e10,), 1e300),
])
def test_a_stop_that_cannot_be_laid_out_answers_nothing_and_keeps_its_state(name, params, extreme):
    values = [1.0, 2.0, 0.5, 3.0]
    got = run(name, params, values[:2] + [extreme] + values[2:])
    assert got == run(name, params, values[:2]) + [None] + run(name, params, values)[2:]


def test_shannon_entropy_of_a_window_it_cannot_bin_answers_nothing():
    # a range beyond the largest double, then a bin width that underflows to zero
    values = [1.0, -1e308, 1e308, 2.0, 3.0, 0.0, 5e-324, 0.0]
    assert run("ShannonEntropy", (2, 4), values) == [None, 1.0, None, 1.0, 1.0, 1.0, None, None]
    # a bin width of one subnormal step still bins
    assert run("ShannonEntropy", (2, 2), [0.0, 1e-323]) == [None, 1.0]


def test_regime_label_ignores_prices_that_are_not_positive():
    values = random_walk(20, 120)
    dirty = []
    for i, x in enumerate(values):
        dirty.append(x)
        if i % 7 == 3:
            dirty += [0.0, -x]
    got = run("RegimeLabel", (5, 6), dirty)
    assert [g for g, x in zip(got, dirty) if x > 0] == run("RegimeLabel", (5, 6), values)
    assert [g for g, x in zip(got, dirty) if not x > 0] == [None] * (len(dirty) - len(values))
    assert [i for i, g in enumerate(run("RegimeLabel", (5, 6), values), 1) if g is not None][0] == 11


def test_regime_label_on_a_flat_price_is_neither_calm_nor_volatile():
    # Equal log returns have no deviation. The running sums keep residues of the returns
    # that have left, which would rank the flat stretch's volatilities against each other.
    for seed in range(30):
        values = random_walk(seed, 60) + [50.0] * 30
        got = run("RegimeLabel", (9, 4), values)
        assert got == regime_labels(9, 4)(values), seed
        assert got[-10:] == [0.0] * 10


def test_regime_label_across_a_price_ratio_beyond_the_double_range():
    values = [1e-300, 1e-300 * 1.1, 1e10, 1e10 * 0.9, 1e10, 1e10 * 1.2, 1e10 * 1.1, 1e10, 1e10 * 1.3]
    # The ratio of the third price to the second overflows; the return is the difference
    # of their logarithms.
    got = run("RegimeLabel", (2, 3), values)
    assert got == regime_labels(2, 3)(values)
    assert None not in got[4:]


# ---- construction ------------------------------------------------------------------------

ERRORS = [
    # the embedding is held to the window limit before m + 2 is formed (the reader hands over
    # 2**64 as the largest 64-bit value, for which m + 2 would wrap to 1)
    ("SampleEntropy", (10, 2.0**64, 0.2), TOO_LONG),
    ("SampleEntropy", (MAX_PERIOD + 1, 2, 0.2), TOO_LONG),
    ("SampleEntropy", (3, 2, 0.2), "invalid period: sample entropy needs period >= m + 2"),
    ("SampleEntropy", (4, 2, 0.0), "invalid parameter: sample entropy r_factor must be finite and positive"),
    ("SampleEntropy", (4, 2, -1.0), "invalid parameter: sample entropy r_factor must be finite and positive"),
    ("SampleEntropy", (3, 2, -1.0), "invalid period: sample entropy needs period >= m + 2"),
    ("SampleEntropy", (0, 2, 0.2), "parameter #0 must be a positive integer, got 0"),
    ("ShannonEntropy", (10, 1), "invalid period: Shannon entropy needs bins >= 2"),
    ("ShannonEntropy", (10, MAX_PERIOD + 1), TOO_LONG),
    ("ShannonEntropy", (MAX_PERIOD + 1, 1), TOO_LONG),
    ("TrendLabel", (1,), "invalid period: trend label needs period >= 2"),
    ("TrendLabel", (MAX_PERIOD + 1,), TOO_LONG),
    # vol_period, then its upper limit, then lookback
    ("RegimeLabel", (1, 1), "invalid period: regime label needs vol_period >= 2"),
    ("RegimeLabel", (MAX_PERIOD + 1, 1), TOO_LONG),
    ("RegimeLabel", (2, 1), "invalid period: regime label needs lookback >= 2"),
    ("RegimeLabel", (2, MAX_PERIOD + 1), TOO_LONG),
    ("PercentageTrailingStop", (0.0,), "multiplier must be greater than zero"),
    ("RenkoTrailingStop", (-1.0,), "multiplier must be greater than zero"),
    ("StepTrailingStop", (-0.0,), "multiplier must be greater than zero"),
    ("StepTrailingStop", (math.inf,), "parameter #0 must be finite"),
]


@pytest.mark.parametrize("name, params, message", ERRORS, ids=[f"{e[0]}{e[1]}" for e in ERRORS])
def test_construction_errors(name, params, message):
    assert refusal(name, params) == f"{name}: {message}"


@pytest.mark.parametrize("name, params, warmup", [
    ("SampleEntropy", (MAX_PERIOD, MAX_PERIOD - 2, 1e-300), MAX_PERIOD),
    ("ShannonEntropy", (MAX_PERIOD, MAX_PERIOD), MAX_PERIOD),
    ("TrendLabel", (MAX_PERIOD,), MAX_PERIOD),
    ("RegimeLabel", (MAX_PERIOD, MAX_PERIOD), 2 * MAX_PERIOD),
    ("RenkoTrailingStop", (5e-324,), 1),
])
def test_largest_periods_build(name, params, warmup):
    assert Indicator(name, params).warmup_period == warmup
