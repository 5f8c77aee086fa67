"""Cycle and filter members against small naive implementations written here, hand-worked
cases and sine waves of known period.

The references are written over whole lists (x[t - 1], out[t - 2], ...) and follow each
formula term by term in its own order with the same maths functions, so they compare
exactly; only the empirical mode decomposition's reference sums its window differently
(math.fsum) and is compared with a tolerance.
"""

import array
import json
import math
import os
import statistics
import subprocess
import sys

import pytest

from _zentak_core import Indicator, compute

from walks import random_walk

TWO_PI = 2 * math.pi
DEGREE = math.pi / 180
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


def sine(period, count, amplitude=1.0, level=100.0):
    return [level + amplitude * math.sin(TWO_PI * t / period) for t in range(count)]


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


# ---- the Hilbert cycle members -------------------------------------------------------------


def hilbert(xs, fast_limit=0.5, slow_limit=0.05):
    """Every Hilbert member's answer per input, keyed by name (HtPhasor and Mama as pairs)."""
    eps = 2.220446049250313e-16
    smooth, detrender, in_phase, quadrature = [], [], [], []
    i2 = q2 = re = im = period = smooth_period = 0.0
    sine_prev = lead_prev = phase_prev = 0.0
    days, means = 0, [0.0, 0.0, 0.0]
    mama_phase = mama = fama = 0.0
    answers = {name: [] for name in ("HilbertDominantCycle", "HtDcPhase", "SineWave", "HtTrendMode",
                                     "AdaptiveCycle", "HtPhasor", "Mama", "Fama")}
    for t, x in enumerate(xs, 1):
        row = dict.fromkeys(answers)
        if t >= 4:
            smooth.append((4 * x + 3 * xs[t - 2] + 2 * xs[t - 3] + xs[t - 4]) / 10)
        adj = 0.075 * clamp(period, 6.0, 50.0) + 0.54

        def H(h):
            return (0.0962 * h[-1] + 0.5769 * h[-3] - 0.5769 * h[-5] - 0.0962 * h[-7]) * adj

        if len(smooth) >= 7:
            detrender.append(H(smooth))
        if len(detrender) >= 7:
            quadrature.append(H(detrender))
            in_phase.append(detrender[-4])
            I1, Q1 = in_phase[-1], quadrature[-1]
            phase = math.atan(Q1 / I1) * 57.29577951308232 if abs(I1) > eps else mama_phase
            alpha = max(fast_limit / max(mama_phase - phase, 1.0), slow_limit)
            mama_phase = phase
            mama = (1 - alpha) * mama + alpha * x
            fama = (1 - alpha / 2) * fama + (alpha / 2) * mama
            if t >= 33:
                row["Mama"], row["Fama"] = (mama, fama), fama
        if len(quadrature) >= 7:
            jI, jQ = H(in_phase), H(quadrature)
            new_i2 = 0.2 * (in_phase[-1] - jQ) + 0.8 * i2
            new_q2 = 0.2 * (quadrature[-1] + jI) + 0.8 * q2
            re = 0.2 * (new_i2 * i2 + new_q2 * q2) + 0.8 * re
            im = 0.2 * (new_i2 * q2 - new_q2 * i2) + 0.8 * im
            i2, q2 = new_i2, new_q2
            p = TWO_PI / math.atan2(im, re) if abs(re) > eps and abs(im) > eps else period
            p = clamp(clamp(p, 0.67 * period, 1.5 * period), 6.0, 50.0)
            period = 0.2 * p + 0.8 * period
            smooth_period = 0.33 * period + 0.67 * smooth_period
            row["HtPhasor"] = (in_phase[-1], quadrature[-1])

            newest = smooth[::-1][:50]
            k = clamp(math.floor(smooth_period + 0.5), 1, len(newest))
            real = imag = 0.0
            for j in range(k):
                real += math.sin(TWO_PI * j / k) * newest[j]
                imag += math.cos(TWO_PI * j / k) * newest[j]
            if abs(imag) > 0.001:
                phase = math.atan(real / imag) * 57.29577951308232 + 90
            else:
                phase = 0.0 if real < 0 else 180.0
            phase += 360 / smooth_period
            phase += 180 if imag < 0 else 0
            phase -= 360 if phase > 315 else 0

            trend = 1.0
            sine, lead = math.sin(phase * DEGREE), math.sin((phase + 45) * DEGREE)
            if (sine < lead and sine_prev >= lead_prev) or (sine > lead and sine_prev <= lead_prev):
                days, trend = 0, 0.0
            days += 1
            if days < 0.5 * smooth_period:
                trend = 0.0
            if 241.20000000000002 / smooth_period < phase - phase_prev < 540 / smooth_period:
                trend = 0.0
            total = 0.0
            for v in xs[t - k : t][::-1]:
                total += v
            mean = total / k
            trendline = (4 * mean + 3 * means[0] + 2 * means[1] + means[2]) / 10
            means = [mean] + means[:2]
            if trendline != 0 and abs((smooth[-1] - trendline) / trendline) >= 0.015:
                trend = 1.0
            sine_prev, lead_prev, phase_prev = sine, lead, phase

            if t >= 50:
                row.update(HilbertDominantCycle=smooth_period, HtDcPhase=phase, SineWave=sine,
                           HtTrendMode=trend, AdaptiveCycle=clamp(float(round_half_away(0.5 * smooth_period)), 3.0, 25.0))
        for name in answers:
            answers[name].append(row[name])
    return answers


def round_half_away(v):
    return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)


HILBERT_SERIES = {
    "random walk": random_walk(31, 400),
    "noisy cycle": [x + 4 * math.sin(TWO_PI * t / 23) for t, x in enumerate(random_walk(32, 400))],
    "trend then cycle": [100 + 0.5 * t if t < 150 else 175 + 2 * math.sin(TWO_PI * t / 14) for t in range(400)],
}


@pytest.mark.parametrize("series", list(HILBERT_SERIES))
def test_hilbert_members_against_a_naive_reference(series):
    xs = HILBERT_SERIES[series]
    want = hilbert(xs, 0.5, 0.05)
    for name in ("HilbertDominantCycle", "HtDcPhase", "SineWave", "HtTrendMode", "AdaptiveCycle", "Fama"):
        params = (0.5, 0.05) if name == "Fama" else ()
        assert run(name, params, xs) == want[name], name
    for name, params in (("HtPhasor", ()), ("Mama", (0.5, 0.05))):
        indicator, got = Indicator(name, params), []
        for x in xs:
            answer = indicator.update(x)
            pair = tuple(v for _, v in indicator.outputs()) if answer is not None else None
            assert answer is None or answer == pair[0]
            got.append(pair)
        assert got == want[name], name


@pytest.mark.parametrize("period", [10, 20, 36])
def test_a_sine_of_known_period(period):
    xs = sine(period, 400, amplitude=0.5)
    cycle = run("HilbertDominantCycle", (), xs)
    assert cycle[:49] == [None] * 49 and cycle[49] is not None
    assert all(v == pytest.approx(period, rel=0.02) for v in cycle[150:])
    # The phase turns by one cycle per period: 360/period degrees per input.
    phase = run("HtDcPhase", (), xs)
    steps = [(b - a) % 360 for a, b in zip(phase[150:], phase[151:])]
    assert all(step == pytest.approx(360 / period, abs=0.5) for step in steps)
    assert set(run("AdaptiveCycle", (), xs)[150:]) == {clamp(float(round_half_away(period / 2)), 3.0, 25.0)}
    # A pure cycle is cycle mode; a steady climb is trend mode.
    assert set(run("HtTrendMode", (), xs)[150:]) == {0.0}
    assert set(run("HtTrendMode", (), [100 + 0.3 * t for t in range(200)])[49:]) == {1.0}
    # The periodogram resolves a cycle once its lags span a few of them.
    periodogram = run("AutocorrelationPeriodogram", (8, 100), xs)
    assert all(v == pytest.approx(period, rel=0.02) for v in periodogram[150:])


def test_adaptive_cycle_stays_within_3_and_25():
    seen = set()
    for xs in [sine(6, 300), sine(120, 300), random_walk(41, 600), [100.0] * 100]:
        seen |= {v for v in run("AdaptiveCycle", (), xs) if v is not None}
    assert min(seen) == 3.0 and max(seen) == 25.0 and all(v == int(v) for v in seen)


# ---- the periodogram and the decomposition -----------------------------------------------


def autocorrelation_periodogram(xs, a, b):
    c1, c2 = 0.2531948016118099, 1.1580458998309644
    f = super_smoother(one_pole_highpass(xs, b), coefficients=(c1, c2, 1 - c1 - c2))
    power, max_power, out = {P: 0.0 for P in range(a, b + 1)}, 0.0, []
    for t in range(len(f)):
        if t + 1 < b + 3:
            out.append(None)
            continue
        corr = []
        for lag in range(b + 1):
            x = [f[t - j] for j in range(3)]
            y = [f[t - lag - j] for j in range(3)]
            sx = sy = sxx = syy = sxy = 0.0
            for u, v in zip(x, y):
                sx, sy, sxx, syy, sxy = sx + u, sy + v, sxx + u * u, syy + v * v, sxy + u * v
            product = (3 * sxx - sx * sx) * (3 * syy - sy * sy)
            corr.append((3 * sxy - sx * sy) / math.sqrt(product) if product > 0 else 0.0)
        max_power *= 0.995
        for P in range(a, b + 1):
            c = s = 0.0
            for j in range(3, b + 1):
                c += corr[j] * math.cos(TWO_PI * j / P)
                s += corr[j] * math.sin(TWO_PI * j / P)
            power[P] = 0.8 * power[P] + 0.2 * sq(c * c + s * s)
            max_power = max(max_power, power[P])
        qualifying = [(P, power[P] / max_power) for P in power if max_power > 0 and power[P] / max_power >= 0.5]
        weighted = total = 0.0
        for P, v in qualifying:
            weighted += P * v
            total += v
        out.append(clamp(weighted / total, a, b) if qualifying else float(a))
    return out


@pytest.mark.parametrize("a, b", [(8, 30), (4, 12)])
def test_autocorrelation_periodogram_against_a_naive_reference(a, b):
    xs = [x + 2 * math.sin(TWO_PI * t / 11) for t, x in enumerate(random_walk(51, 160))]
    got = run("AutocorrelationPeriodogram", (a, b), xs)
    assert got == autocorrelation_periodogram(xs, a, b)
    assert got[b + 1] is None and got[b + 2] is not None


def test_periodogram_tabled_and_computed_spectra_agree():
    # With max_period 260 the cosines are tabled from min_period 7 on ((260 - 7 + 1)·258 is
    # 65,532) and computed as they go below it; the power of a 100-bar cycle is far from
    # periods 6 and 7, so both answer the same dominant cycle, bit for bit.
    xs = array.array("d", sine(100, 400))
    computed = list(compute("AutocorrelationPeriodogram", [6, 260], xs))
    tabled = list(compute("AutocorrelationPeriodogram", [7, 260], xs))
    assert computed[262:] == tabled[262:]
    assert all(v == pytest.approx(100, rel=0.05) for v in computed[300:])


def test_periodogram_with_the_largest_max_period_costs_nothing_up_front():
    indicator = Indicator("AutocorrelationPeriodogram", [4, MAX_PERIOD])
    assert indicator.warmup_period == MAX_PERIOD + 3
    assert [indicator.update(x) for x in random_walk(52, 1000)] == [None] * 1000


def empirical_mode_decomposition(xs, p):
    bp = bandpass(xs, p, 1.2566370614359172)
    first = max(2 * p, 50)
    return [math.fsum(bp[t + 1 - 2 * p : t + 1]) / (2 * p) if t + 1 >= first else None for t in range(len(xs))]


@pytest.mark.parametrize("period", [10, 40])
def test_empirical_mode_decomposition_is_the_mean_band_pass(period):
    xs = [x + 3 * math.sin(TWO_PI * t / period) for t, x in enumerate(random_walk(61, 400))]
    got = run("EmpiricalModeDecomposition", (period, 0.5), xs)
    want = empirical_mode_decomposition(xs, period)
    assert Indicator("EmpiricalModeDecomposition", (period, 0.5)).warmup_period == max(2 * period, 50)
    # The member keeps a running sum, the reference sums each window exactly.
    assert [g is None for g in got] == [w is None for w in want]
    assert [g for g in got if g is not None] == pytest.approx([w for w in want if w is not None], abs=1e-9)
    # The fraction is checked but does not move the trend value.
    assert run("EmpiricalModeDecomposition", (period, 1.0), xs) == got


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
    ("AutocorrelationPeriodogram", [3, 48],
     "invalid period: autocorrelation periodogram needs AvgLength < min_period < max_period"),
    ("AutocorrelationPeriodogram", [48, 48],
     "invalid period: autocorrelation periodogram needs AvgLength < min_period < max_period"),
    ("AutocorrelationPeriodogram", [MAX_PERIOD + 2, MAX_PERIOD + 1],
     "invalid period: autocorrelation periodogram needs AvgLength < min_period < max_period"),
    ("AutocorrelationPeriodogram", [8, MAX_PERIOD + 1], TOO_LONG),
    ("EmpiricalModeDecomposition", [20, 0], "invalid period: fraction must be in (0, 1]"),
    ("EmpiricalModeDecomposition", [20, 1.5], "invalid period: fraction must be in (0, 1]"),
    ("EmpiricalModeDecomposition", [MAX_PERIOD + 1, 2], TOO_LONG),
    *[(name, params, "invalid period: fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1")
      for name in ("Fama", "Mama") for params in ([0.05, 0.5], [1.5, 0.05], [0.5, 0], [0.5, -0.1])],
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
        ("EmpiricalModeDecomposition", [MAX_PERIOD, 1], 2 * MAX_PERIOD),
        ("Mama", [1, 1], 33),
        ("Fama", [0.5, 0.5], 33),
        ("HtDcPhase", [7, 8, 9], 50),  # no parameters: the list is ignored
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


# ---- the shared phase tables ------------------------------------------------------------------


THREADS_SCRIPT = """
import array, json, math, sys, threading
from _zentak_core import compute
xs = array.array("d", json.loads(sys.stdin.read()))
start, results = threading.Barrier(2), [None, None]

def work(i):
    start.wait()
    # compute releases the interpreter lock, so the two first uses of the tables race.
    results[i] = [None if math.isnan(v) else v for v in compute("HtDcPhase", [], xs)]

threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
for t in threads:
    t.start()
for t in threads:
    t.join()
print(json.dumps(results))
"""


def test_two_threads_build_and_run_ht_dc_phase_at_once_in_a_fresh_process():
    xs = [x + 2 * math.sin(TWO_PI * t / 19) for t, x in enumerate(random_walk(81, 50_000))]
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
    done = subprocess.run([sys.executable, "-c", THREADS_SCRIPT], input=json.dumps(xs), env=env,
                          capture_output=True, text=True, check=True)
    first, second = json.loads(done.stdout)
    alone = [None if math.isnan(v) else v for v in compute("HtDcPhase", [], array.array("d", xs))]
    assert first == alone and second == alone
