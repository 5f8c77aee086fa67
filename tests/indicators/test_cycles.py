"""Cycle and filter members against small naive implementations written here and
hand-worked cases.

The references are written over whole lists (x[t - 1], out[t - 2], ...) and follow each
formula term by term in its own order with the same maths functions, so they compare
exactly.
"""

import array
import math
import statistics

import pytest

from _zentak_core import Indicator, compute

from walks import random_walk

TWO_PI = 2 * math.pi
MAX_PERIOD = 2**24
TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def mid(a, b):
    return (a + b) * 0.5


def sq(v):
    return v * v


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


# ---- naive references: one value per input, None before the first ------------------------


def super_smoother(xs, period=None, coefficients=None):
    if coefficients is None:
        a = 4.442882938158366 / period
        e1 = math.exp(-a)
        c2 = 2 * e1 * math.cos(a)
        c3 = -e1 * e1
        coefficients = (1 - c2 - c3, c2, c3)
    c1, c2, c3 = coefficients
    out = []
    for t, v in enumerate(xs):
        out.append(v if t < 2 else c3 * out[t - 2] + (c2 * out[t - 1] + c1 * mid(v, xs[t - 1])))
    return out


def two_pole_highpass(xs, period):
    theta = 4.442212012175967 / period
    alpha = (math.cos(theta) + math.sin(theta) - 1) / math.cos(theta)
    hp = []
    for t, x in enumerate(xs):
        if t < 2:
            hp.append(0.0)
        else:
            hp.append(2 * (1 - alpha) * hp[t - 1] + (x - 2 * xs[t - 1] + xs[t - 2]) * sq(1 - alpha / 2)
                      - sq(1 - alpha) * hp[t - 2])
    return hp


def one_pole_highpass(xs, period=None, alpha=None):
    if alpha is None:
        theta = TWO_PI / period
        alpha = (math.sin(theta) + math.cos(theta) - 1) / math.cos(theta)
    hp = []
    for t, x in enumerate(xs):
        hp.append(0.0 if t == 0 else (1 - alpha) * hp[t - 1] + (x - xs[t - 1]) * (1 - alpha / 2))
    return hp


def bandpass(xs, period, angle):
    beta = math.cos(TWO_PI / period)
    gamma = 1 / math.cos(angle / period)
    alpha = gamma - math.sqrt(gamma * gamma - 1)
    bp = []
    for t, x in enumerate(xs):
        if t < 2:
            bp.append(0.0)
        else:
            bp.append(beta * (1 + alpha) * bp[t - 1] + 0.5 * (1 - alpha) * (x - xs[t - 2]) - alpha * bp[t - 2])
    return bp


def cyber_cycle(xs, n):
    alpha = 2 / (n + 1)
    smooth, cycle = [], []
    for t, x in enumerate(xs):
        smooth.append((x + 2 * xs[t - 1] + 2 * xs[t - 2] + xs[t - 3]) / 6 if t >= 3 else x)
        if t >= 3:
            s = smooth
            cycle.append(sq(1 - alpha / 2) * (s[t] - 2 * s[t - 1] + s[t - 2]) + 2 * (1 - alpha) * cycle[t - 1]
                         - sq(1 - alpha) * cycle[t - 2])
        else:
            x1 = xs[t - 1] if t >= 1 else x
            x2 = xs[t - 2] if t >= 2 else x
            cycle.append((x - 2 * x1 + x2) / 4)
    return cycle


def instantaneous_trendline(xs, n):
    a = 2 / (n + 1)
    it = []
    for t, x in enumerate(xs):
        if t >= 6:
            it.append((a - a * a / 4) * x + 0.5 * (a * a) * xs[t - 1] - (a - 0.75 * (a * a)) * xs[t - 2]
                      + 2 * (1 - a) * it[t - 1] - sq(1 - a) * it[t - 2])
        else:
            x1 = xs[t - 1] if t >= 1 else x
            x2 = xs[t - 2] if t >= 2 else x
            it.append((x + 2 * x1 + x2) / 4)
    return it


def even_better_sinewave(xs, hp_period, smoothing_period):
    a1 = (1 - math.sin(TWO_PI / hp_period)) / math.cos(TWO_PI / hp_period)
    hp = []
    for t, x in enumerate(xs):
        hp.append(0.0 if t == 0 else a1 * hp[t - 1] + (x - xs[t - 1]) * mid(1, a1))
    f = super_smoother(hp, smoothing_period)
    out = [None, None]
    for t in range(2, len(f)):
        wave = (f[t - 2] + (f[t] + f[t - 1])) / 3
        power = (sq(f[t - 2]) + (sq(f[t - 1]) + sq(f[t]))) / 3
        out.append(0.0 if power <= 0 else clamp(wave / math.sqrt(power), -1.0, 1.0))
    return out


def ehlers_stochastic(xs, n):
    f = super_smoother(one_pole_highpass(xs, alpha=0.1230235370072432), 10)
    out, previous = [], None
    for t in range(len(f)):
        if t + 1 < n:
            out.append(None)
            continue
        window = f[t - n + 1 : t + 1]
        hi, lo = max(window), min(window)
        # Doubling is exact, so 2·r − 1 rounds once, as the fused multiply-add does.
        stoch = 2 * ((f[t] - lo) / (hi - lo)) - 1 if hi > lo else 0.0
        out.append(stoch if previous is None else mid(stoch, previous))
        previous = stoch
    return out


def flex(xs, n, reflex):
    f = super_smoother(xs, 0.5 * n)
    out, ms = [], 0.0
    for t in range(len(f)):
        if t < n:
            out.append(None)
            continue
        total = 0.0
        slope = (f[t - n] - f[t]) / n
        for i in range(1, n + 1):
            total += (f[t] + i * slope - f[t - i]) if reflex else (f[t] - f[t - i])
        s = total / n
        ms = 0.96 * ms + 0.04 * (s * s)
        out.append(s / math.sqrt(ms) if ms > 0 else 0.0)
    return out


def adaptive_laguerre(xs, n):
    out, errors, ratios, alpha, output = [], [], [], 1.0, None
    for t, x in enumerate(xs):
        if t == 0:
            L, error = [x] * 4, 0.0
        else:
            error = abs(x - output)
        errors.append(error)
        hh, ll = max(errors[-n:]), min(errors[-n:])
        if hh - ll > 0:
            ratios.append((error - ll) / (hh - ll))
            alpha = statistics.median(ratios[-5:])
        k = 1 - alpha
        l0 = k * L[0] + alpha * x
        l1 = -k * l0 + L[0] + k * L[1]
        l2 = -k * l1 + L[1] + k * L[2]
        l3 = -k * l2 + L[2] + k * L[3]
        L = [l0, l1, l2, l3]
        output = (l0 + 2 * l1 + 2 * l2 + l3) / 6
        out.append(output if t + 1 >= n else None)
    return out


FILTERS = [
    ("SuperSmoother", (10,), lambda xs: super_smoother(xs, 10)),
    ("SuperSmoother", (1,), lambda xs: super_smoother(xs, 1)),
    ("HighpassFilter", (48,), lambda xs: two_pole_highpass(xs, 48)),
    ("Decycler", (20,), lambda xs: [x - h for x, h in zip(xs, two_pole_highpass(xs, 20))]),
    ("DecyclerOscillator", (10, 30), lambda xs: [
        (x - a) - (x - b) for x, a, b in zip(xs, two_pole_highpass(xs, 10), two_pole_highpass(xs, 30))]),
    ("RoofingFilter", (10, 48), lambda xs: super_smoother(one_pole_highpass(xs, 48), 10)),
    ("BandpassFilter", (20, 0.3), lambda xs: bandpass(xs, 20, 4 * math.pi * 0.3)),
    ("CyberneticCycle", (8,), lambda xs: cyber_cycle(xs, 8)),
    ("InstantaneousTrendline", (12,), lambda xs: instantaneous_trendline(xs, 12)),
    ("EvenBetterSinewave", (40, 10), lambda xs: even_better_sinewave(xs, 40, 10)),
    ("EhlersStochastic", (20,), lambda xs: ehlers_stochastic(xs, 20)),
    ("EhlersStochastic", (1,), lambda xs: ehlers_stochastic(xs, 1)),
    ("Reflex", (20,), lambda xs: flex(xs, 20, reflex=True)),
    ("Trendflex", (20,), lambda xs: flex(xs, 20, reflex=False)),
    ("Trendflex", (1,), lambda xs: flex(xs, 1, reflex=False)),
    ("AdaptiveLaguerreFilter", (13,), lambda xs: adaptive_laguerre(xs, 13)),
    ("AdaptiveLaguerreFilter", (1,), lambda xs: adaptive_laguerre(xs, 1)),
]


@pytest.mark.parametrize("name, params, reference", FILTERS, ids=[f"{n}{p}" for n, p, _ in FILTERS])
def test_filters_against_naive_references(name, params, reference):
    # A random walk with a cycle in it, so the band and cycle filters have something to find.
    xs = [x + 3 * math.sin(TWO_PI * t / 17) for t, x in enumerate(random_walk(21, 300))]
    assert run(name, params, xs) == reference(xs)


@pytest.mark.parametrize(
    "name, params, first_two",
    [
        ("SuperSmoother", (10,), lambda x1, x2: [x1, x2]),
        ("HighpassFilter", (10,), lambda x1, x2: [0.0, 0.0]),
        ("BandpassFilter", (10, 0.5), lambda x1, x2: [0.0, 0.0]),
        ("Decycler", (10,), lambda x1, x2: [x1, x2]),
    ],
)
def test_first_two_inputs(name, params, first_two):
    assert run(name, params, [101.5, 99.25, 100.0])[:2] == first_two(101.5, 99.25)


# ---- construction ---------------------------------------------------------------------------


ERRORS = [
    # One period, held to the common limit (0 is refused by the factory's integer reader).
    *[(name, [MAX_PERIOD + 1], TOO_LONG) for name in (
        "SuperSmoother", "HighpassFilter", "Decycler", "CyberneticCycle", "InstantaneousTrendline",
        "EhlersStochastic", "Reflex", "Trendflex", "AdaptiveLaguerreFilter")],
    ("SuperSmoother", [0], "parameter #0 must be a positive integer, got 0"),
    ("DecyclerOscillator", [20, 20], "invalid period: fast period must be strictly less than slow period"),
    ("DecyclerOscillator", [30, 20], "invalid period: fast period must be strictly less than slow period"),
    ("DecyclerOscillator", [10, MAX_PERIOD + 1], TOO_LONG),
    ("RoofingFilter", [10, 10], "invalid period: lp_period must be strictly less than hp_period"),
    ("RoofingFilter", [MAX_PERIOD + 1, MAX_PERIOD + 2], TOO_LONG),
    ("RoofingFilter", [10, MAX_PERIOD + 1], TOO_LONG),  # the high-pass period is held too
    ("BandpassFilter", [20, 1], "invalid parameter: bandpass bandwidth must be in (0, 1)"),
    ("BandpassFilter", [20, 0], "invalid parameter: bandpass bandwidth must be in (0, 1)"),
    ("BandpassFilter", [20, -0.25], "invalid parameter: bandpass bandwidth must be in (0, 1)"),
    ("BandpassFilter", [MAX_PERIOD + 1, 2], TOO_LONG),  # the period first
    ("EvenBetterSinewave", [40, MAX_PERIOD + 1], TOO_LONG),
    ("EvenBetterSinewave", [MAX_PERIOD + 1, 10], TOO_LONG),  # the high-pass period is held too
]


@pytest.mark.parametrize("name, params, message", ERRORS, ids=[f"{n}{p}" for n, p, _ in ERRORS])
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("SuperSmoother", [MAX_PERIOD], 1),
        ("RoofingFilter", [MAX_PERIOD - 1, MAX_PERIOD], 1),
        ("EvenBetterSinewave", [MAX_PERIOD, MAX_PERIOD], 3),
        ("Reflex", [MAX_PERIOD], MAX_PERIOD + 1),
    ],
)
def test_limits_build(name, params, warmup):
    assert Indicator(name, params).warmup_period == warmup


# ---- filters that diverge -------------------------------------------------------------------


@pytest.mark.parametrize("name, params", [("HighpassFilter", (1,)), ("Decycler", (1,)), ("BandpassFilter", (1, 0.2))])
def test_diverging_filters_answer_every_input_and_stay_usable(name, params):
    # These periods are accepted and make the recursion unstable: it computes as written,
    # its values grow past any bound and then stop being finite, and nothing fails.
    xs = random_walk(71, 2000)
    indicator = Indicator(name, params)
    answers = [indicator.update(x) for x in xs[:1000]]
    assert all(isinstance(a, float) for a in answers)
    assert not all(math.isfinite(a) and abs(a) < 1e100 for a in answers)
    duplicate = indicator.copy()
    assert all(isinstance(a, float) for a in (indicator.update(x) for x in xs[1000:]))
    assert all(isinstance(a, float) for a in (duplicate.update(x) for x in xs[1000:]))
    assert len(compute(name, list(params), array.array("d", xs))) == len(xs)
