"""Statistics and regression members against small naive implementations written here, and
hand-worked cases.

The naive references compute each window afresh with math.fsum and plain two-pass formulas,
while the members keep shifted running sums or sum in window order, so streamed values are
compared with a relative tolerance. Hand-worked values, constant windows and the guards on
zero denominators compare exactly.
"""

import itertools
import math
import random
import statistics
from collections import deque

import pytest

from _zentak_core import Indicator

from walks import random_walk


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def assert_close(got, want, rel, abs_=1e-12):
    assert [g is None for g in got] == [w is None for w in want]
    assert [g for g in got if g is not None] == pytest.approx([w for w in want if w is not None], rel=rel, abs=abs_)


def windows(values, n):
    window = deque(maxlen=n)
    for x in values:
        window.append(x)
        yield list(window) if len(window) == n else None


def over_windows(figure, n):
    return lambda values: [None if w is None else figure(w) for w in windows(values, n)]


# ---- naive references ------------------------------------------------------------------------


def mean(w):
    return math.fsum(w) / len(w)


def central(w, k):
    m = mean(w)
    return math.fsum((x - m) ** k for x in w) / len(w)


def z_score(w):
    var = central(w, 2)
    return 0.0 if var == 0 else (w[-1] - mean(w)) / math.sqrt(var)


def skewness(w):
    var = central(w, 2)
    return 0.0 if var == 0 else central(w, 3) / var**1.5


def kurtosis(w):
    var = central(w, 2)
    return 0.0 if var == 0 else central(w, 4) / var**2 - 3


def jarque_bera(w):
    return len(w) / 6 * (skewness(w) ** 2 + kurtosis(w) ** 2 / 4)


def fit(w):
    """Least-squares line through (i, w[i]): slope and the value at abscissa 0."""
    n = len(w)
    xm, ym = (n - 1) / 2, mean(w)
    slope = math.fsum((i - xm) * (y - ym) for i, y in enumerate(w)) / math.fsum((i - xm) ** 2 for i in range(n))
    return slope, ym - slope * xm


def residual_squares(w):
    slope, intercept = fit(w)
    return math.fsum((y - intercept - slope * i) ** 2 for i, y in enumerate(w))


def correlation_with_time(w):
    n = len(w)
    xm, ym = (n - 1) / 2, mean(w)
    sxy = math.fsum((i - xm) * (y - ym) for i, y in enumerate(w))
    sxx = math.fsum((i - xm) ** 2 for i in range(n))
    syy = math.fsum((y - ym) ** 2 for y in w)
    return 0.0 if syy == 0 else sxy / math.sqrt(sxx * syy)


def quantile(w, q):
    s = sorted(w)
    h = (len(s) - 1) * q
    i = math.floor(h)
    return s[-1] if i >= len(s) - 1 else s[i] + (s[i + 1] - s[i]) * (h - i)


def median_absolute_deviation(w):
    m = statistics.median(w)
    return statistics.median(abs(x - m) for x in w)


def percentile_rank(w):
    x = w[-1]
    return 100 * (sum(v < x for v in w) + 0.5 * sum(v == x for v in w)) / len(w)


def min_max(w):
    lo, hi = min(w), max(w)
    return 0.5 if hi == lo else (w[-1] - lo) / (hi - lo)


def autocorrelation(w, k):
    m = mean(w)
    den = math.fsum((x - m) ** 2 for x in w)
    return 0.0 if den == 0 else math.fsum((w[i + k] - m) * (w[i] - m) for i in range(len(w) - k)) / den


def hurst(w, chunks):
    points = []
    for s in range(1, chunks + 1):
        length = len(w) // s
        ratios = []
        for k in range(s):
            segment = w[k * length : (k + 1) * length]
            mu = mean(segment)
            running = list(itertools.accumulate(x - mu for x in segment))
            r = max(running) - min(running)
            sigma = math.sqrt(math.fsum((x - mu) ** 2 for x in segment) / length)
            if sigma > 0 and r > 0:
                ratios.append(r / sigma)
        if ratios:
            points.append((math.log(length), math.log(math.fsum(ratios) / len(ratios))))
    if len(points) < 2:
        return 0.5
    slope, _ = fit_points(points)
    return min(max(slope, 0.0), 1.0)


def fit_points(points):
    xm = math.fsum(x for x, _ in points) / len(points)
    ym = math.fsum(y for _, y in points) / len(points)
    slope = math.fsum((x - xm) * (y - ym) for x, y in points) / math.fsum((x - xm) ** 2 for x, _ in points)
    return slope, ym - slope * xm


def vertical_horizontal(values, n):
    out = []
    for t in range(len(values)):
        if t < n:
            out.append(None)
            continue
        path = math.fsum(abs(values[i] - values[i - 1]) for i in range(t - n + 1, t + 1))
        w = values[t - n + 1 : t + 1]
        out.append(0.0 if path == 0 else (max(w) - min(w)) / path)
    return out


def ema_of(values, n):
    """SMA-seeded exponential average over the values that are not None."""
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


def polarized_fractal_efficiency(values, n, b):
    raws = []
    for t in range(len(values)):
        if t < n:
            raws.append(None)
            continue
        path = math.fsum(math.sqrt((values[i] - values[i - 1]) ** 2 + 1) for i in range(t - n + 1, t + 1))
        l = values[t] - values[t - n]
        raws.append(math.sqrt(l * l + n * n) * math.copysign(100, l) * (l != 0) / path)
    return ema_of(raws, b)


def bands(w, k):
    m, s = mean(w), math.sqrt(central(w, 2))
    return m + k * s, m, m - k * s


def bandwidth(w, k):
    upper, middle, lower = bands(w, k)
    return 0.0 if middle == 0 else (upper - lower) / middle


def percent_b(w, k):
    upper, _, lower = bands(w, k)
    return 0.5 if upper == lower else (w[-1] - lower) / (upper - lower)


REFERENCES = [
    ("StdDev", (7,), over_windows(lambda w: math.sqrt(central(w, 2)), 7)),
    ("Variance", (7,), over_windows(lambda w: central(w, 2), 7)),
    ("ZScore", (7,), over_windows(z_score, 7)),
    ("CoefficientOfVariation", (7,), over_windows(lambda w: math.sqrt(central(w, 2)) / mean(w), 7)),
    ("Skewness", (9,), over_windows(skewness, 9)),
    ("Kurtosis", (9,), over_windows(kurtosis, 9)),
    ("JarqueBera", (9,), over_windows(jarque_bera, 9)),
    ("LinRegSlope", (8,), over_windows(lambda w: fit(w)[0], 8)),
    ("LinRegIntercept", (8,), over_windows(lambda w: fit(w)[1], 8)),
    ("LinRegAngle", (8,), over_windows(lambda w: math.degrees(math.atan(fit(w)[0])), 8)),
    ("Tsf", (8,), over_windows(lambda w: fit(w)[1] + fit(w)[0] * 8, 8)),
    ("LinearRegression", (8,), over_windows(lambda w: fit(w)[1] + fit(w)[0] * 7, 8)),
    ("RSquared", (8,), over_windows(lambda w: correlation_with_time(w) ** 2, 8)),
    ("StandardError", (8,), over_windows(lambda w: math.sqrt(residual_squares(w) / 6), 8)),
    ("DetrendedStdDev", (8,), over_windows(lambda w: math.sqrt(residual_squares(w) / 8), 8)),
    ("RollingQuantile", (7, 0.3), over_windows(lambda w: quantile(w, 0.3), 7)),
    ("RollingIqr", (8,), over_windows(lambda w: quantile(w, 0.75) - quantile(w, 0.25), 8)),
    ("MedianAbsoluteDeviation", (7,), over_windows(median_absolute_deviation, 7)),
    ("MedianAbsoluteDeviation", (8,), over_windows(median_absolute_deviation, 8)),
    ("RollingPercentileRank", (7,), over_windows(percentile_rank, 7)),
    ("RollingMinMaxScaler", (7,), over_windows(min_max, 7)),
    ("Autocorrelation", (12, 3), over_windows(lambda w: autocorrelation(w, 3), 12)),
    ("CorrelationTrendIndicator", (10,), over_windows(correlation_with_time, 10)),
    ("HurstExponent", (40, 5), over_windows(lambda w: hurst(w, 5), 40)),
    ("VerticalHorizontalFilter", (6,), lambda v: vertical_horizontal(v, 6)),
    ("PolarizedFractalEfficiency", (6, 3), lambda v: polarized_fractal_efficiency(v, 6, 3)),
    ("BollingerBandwidth", (7, 2.0), over_windows(lambda w: bandwidth(w, 2.0), 7)),
    ("PercentB", (7, 2.5), over_windows(lambda w: percent_b(w, 2.5), 7)),
]


def noisy_walk(seed, count):
    """A random walk with a little white noise on it: a series whose R/S fit is not pinned
    at the clamp and whose ranks have many neighbours."""
    rng = random.Random(seed)
    return [x + rng.gauss(0.0, 2.0) for x in random_walk(seed, count)]


@pytest.mark.parametrize("name, params, reference", REFERENCES, ids=[f"{r[0]}{r[1]}" for r in REFERENCES])
def test_matches_naive_reference(name, params, reference):
    values = noisy_walk(21, 300)
    assert_close(run(name, params, values), reference(values), rel=1e-8)


SHIFTED = [r for r in REFERENCES if r[0] in ("StdDev", "ZScore", "Skewness", "Kurtosis", "LinRegSlope", "Tsf", "RSquared")]


@pytest.mark.parametrize("name, params, reference", SHIFTED, ids=[r[0] for r in SHIFTED])
def test_moments_stay_accurate_far_from_zero(name, params, reference):
    # Prices near 1e9 with unit steps: plain power sums would have lost every digit (a
    # variance off by hundreds); the shift keeps all but the rounding of the 1e9 itself.
    values = [1e9 + x for x in noisy_walk(22, 400)]
    assert_close(run(name, params, values), reference(values), rel=1e-6, abs_=1e-5)


# ---- hand-worked values ----------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, params, values, expected",
    [
        ("RollingIqr", (4,), [1, 2, 3, 4], 1.5),
        ("RollingIqr", (1,), [7.5], 0.0),
        ("RollingPercentileRank", (4,), [1, 2, 3, 4], 87.5),
        ("RollingPercentileRank", (4,), [3, 1, 3, 3], 62.5),  # one below, three equal
        ("RollingPercentileRank", (3,), [0.0, -0.0, 0.0], 50.0),  # both zeros are one value
        ("RollingPercentileRank", (1,), [42.0], 50.0),
        ("RollingQuantile", (4, 0.0), [3, 1, 4, 2], 1.0),
        ("RollingQuantile", (4, 1.0), [3, 1, 4, 2], 4.0),
        ("RollingQuantile", (4, 0.25), [3, 1, 4, 2], 1.75),
        ("RollingQuantile", (4, 0.5), [3, 1, 4, 2], 2.5),
        ("RollingQuantile", (5, 0.9), [0, 10, 20, 30, 40], 36.0),
        ("RollingQuantile", (1, 0.7), [-2.5], -2.5),
        # Median 3; deviations 2 1 0 1 97.
        ("MedianAbsoluteDeviation", (5,), [1, 2, 3, 4, 100], 1.0),
        # Median 2.5; deviations 1.5 0.5 0.5 1.5 -> 1.0.
        ("MedianAbsoluteDeviation", (4,), [1, 2, 3, 4], 1.0),
        # All on one side of the median but one: deviations 0 0 0 0 1e6.
        ("MedianAbsoluteDeviation", (5,), [5, 5, 5, 5, 5e6 + 5], 0.0),
        ("MedianAbsoluteDeviation", (1,), [3.25], 0.0),
        # Mid-points of extremes never overflow: median 0, deviations 1.7e308 twice.
        ("MedianAbsoluteDeviation", (2,), [1.7e308, -1.7e308], 1.7e308),
        ("LinRegAngle", (5,), [1, 2, 3, 4, 5], 45.0),
        ("LinRegAngle", (3,), [9, 8, 7], -45.0),
        ("Tsf", (4,), [1, 3, 5, 7], 9.0),
        ("LinearRegression", (4,), [1, 3, 5, 7], 7.0),
        ("LinRegIntercept", (4,), [1, 3, 5, 7], 1.0),
        ("LinRegSlope", (4,), [1, 3, 5, 7], 2.0),
        ("RSquared", (4,), [1, 3, 5, 7], 1.0),
        ("CorrelationTrendIndicator", (4,), [1, 3, 5, 7], 1.0),
        ("CorrelationTrendIndicator", (4,), [7, 5, 3, 1], -1.0),
        ("StandardError", (4,), [1, 3, 5, 7], 0.0),
        ("DetrendedStdDev", (4,), [1, 3, 5, 7], 0.0),
        # Residuals of 1 2 1 2 about its line: -0.2 0.6 -0.6 0.2.
        ("DetrendedStdDev", (4,), [1, 2, 1, 2], math.sqrt(0.8 / 4)),
        ("StandardError", (4,), [1, 2, 1, 2], math.sqrt(0.8 / 2)),
        ("StdDev", (8,), [2, 4, 4, 4, 5, 5, 7, 9], 2.0),
        ("Variance", (8,), [2, 4, 4, 4, 5, 5, 7, 9], 4.0),
        ("ZScore", (8,), [2, 4, 4, 4, 5, 5, 7, 9], 2.0),
        ("CoefficientOfVariation", (8,), [2, 4, 4, 4, 5, 5, 7, 9], 0.4),
        ("CoefficientOfVariation", (2,), [-1, -3], -0.5),  # the mean keeps its sign
        # Deviations -1 -1 2: m2 = 2, m3 = 2.
        ("Skewness", (3,), [0, 0, 3], 2 / 2**1.5),
        # Deviations -1 -1 -1 3: m2 = 3, m4 = 21.
        ("Kurtosis", (4,), [0, 0, 0, 4], 21 / 9 - 3),
        # Range of 4 5 3 over the path 3 -> 4 -> 5 -> 3.
        ("VerticalHorizontalFilter", (3,), [1, 2, 3, 4, 5, 3], 2 / 4),
        ("VerticalHorizontalFilter", (2,), [5, 5, 5], 0.0),
        ("Autocorrelation", (4, 1), [1, 2, 3, 4], (-1.5 * -0.5 + -0.5 * 0.5 + 0.5 * 1.5) / 5),
        ("Autocorrelation", (4, 2), [1, -1, 1, -1], 2 / 4),
        ("RollingMinMaxScaler", (3,), [2, 10, 4], 0.25),
        ("RollingMinMaxScaler", (3,), [2, 10, 4, 1], 0.0),
        ("PercentB", (2, 1.0), [1, 3], 1.0),  # mean 2, sigma 1: the newest sits on the upper band
        ("BollingerBandwidth", (2, 1.0), [1, 3], 1.0),
    ],
)
def test_hand_worked_values(name, params, values, expected):
    assert run(name, params, values)[-1] == pytest.approx(expected, rel=1e-14, abs=1e-15)


# ---- windows without spread ------------------------------------------------------------------

SAME = object()  # the constant itself

CONSTANT_CASE = [
    ("StdDev", (5,), 0.0),
    ("Variance", (5,), 0.0),
    ("ZScore", (5,), 0.0),
    ("CoefficientOfVariation", (5,), 0.0),
    ("Skewness", (5,), 0.0),
    ("Kurtosis", (5,), 0.0),
    ("JarqueBera", (10,), 0.0),
    ("LinRegSlope", (5,), 0.0),
    ("LinRegAngle", (5,), 0.0),
    ("LinRegIntercept", (5,), SAME),
    ("Tsf", (5,), SAME),
    ("LinearRegression", (5,), SAME),
    ("RSquared", (5,), 1.0),
    ("StandardError", (5,), 0.0),
    ("DetrendedStdDev", (5,), 0.0),
    ("RollingQuantile", (5, 0.4), SAME),
    ("RollingIqr", (5,), 0.0),
    ("MedianAbsoluteDeviation", (6,), 0.0),
    ("RollingPercentileRank", (5,), 50.0),
    ("RollingMinMaxScaler", (5,), 0.5),
    ("Autocorrelation", (10, 2), 0.0),
    ("CorrelationTrendIndicator", (7,), 0.0),
    ("HurstExponent", (16, 3), 0.5),
    ("VerticalHorizontalFilter", (5,), 0.0),
    ("BollingerBandwidth", (5, 2.0), 0.0),
    ("PercentB", (5, 2.0), 0.5),
]

# Large alternating swings: once they have left the window, shifted running sums still carry
# their rounding unless they are taken afresh.
SWINGS = [(-1) ** i * 1e6 + 0.37 * i for i in range(23)]


def test_the_fixture_means_of_100_7_are_inexact():
    # sum/n of these windows is not 100.7, so deviations from it are one residue repeated:
    # Jarque-Bera would answer n/3, the autocorrelation (n - k)/n, the Hurst fit 1.
    for n in (10, 16, 8):
        assert sum([100.7] * n) / n != 100.7


@pytest.mark.parametrize("lead", ["alone", "after swings"])
@pytest.mark.parametrize("value", [5.0, 100.7, -0.1])
@pytest.mark.parametrize("name, params, expected", CONSTANT_CASE, ids=[c[0] for c in CONSTANT_CASE])
def test_a_window_of_equal_values_gives_the_constant_case(name, params, expected, value, lead):
    prefix = SWINGS if lead == "after swings" else []
    n = params[0]
    got = run(name, params, prefix + [value] * (4 * n + 3))
    # From the first answer whose whole window (and path, for the filter) is the constant.
    settled = got[len(prefix) + n :]
    want = value if expected is SAME else expected
    assert settled == [want] * len(settled)


def test_coefficient_of_variation_and_bandwidth_of_a_window_summing_to_zero_are_0():
    values = [3.0, 1e17, -3.0, -1e17] * 6
    # The shifted-sum mean of the first window (shift 3, the first value) is 3, not 0.
    s1 = 0.0
    for x in values[:4]:
        s1 += x - values[0]
    assert values[0] + s1 / 4 == 3.0
    for name, params in [("CoefficientOfVariation", (4,)), ("BollingerBandwidth", (4, 2.0))]:
        assert run(name, params, values)[3:] == [0.0] * 21


def test_a_mean_near_zero_but_not_zero_still_divides():
    values = [1e-9, -2e-9, 3e-9, 2e-9]
    m = math.fsum(values) / 4
    sd = math.sqrt(math.fsum((x - m) ** 2 for x in values) / 4)
    assert run("CoefficientOfVariation", (4,), values)[-1] == pytest.approx(sd / m, rel=1e-9)


def test_vertical_horizontal_filter_path_sheds_the_rounding_of_large_steps():
    # Steps of 1e15 pass through the running path length; afterwards the steps are near 1 and
    # what the large ones left behind would be a large part of the path.
    values = [0.0, 1e15, 0.0, 1e15, 0.0] + [0.1 * (i % 7) + 0.3 * (i % 3) for i in range(60)]
    assert_close(run("VerticalHorizontalFilter", (5,), values), vertical_horizontal(values, 5), rel=1e-12)


def test_first_answer_positions():
    values = random_walk(23, 20)
    assert [a is not None for a in run("VerticalHorizontalFilter", (4,), values)[:6]] == [False] * 4 + [True] * 2
    assert [a is not None for a in run("PolarizedFractalEfficiency", (4, 3), values)[:8]] == [False] * 6 + [True] * 2


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Autocorrelation", (2**40, 3), 2**40),
        ("Autocorrelation", (1e30, 7), 2**64 - 1),  # the integer reader saturates
        ("HurstExponent", (2**62, 2**24), 2**62),
        ("VerticalHorizontalFilter", (2**24,), 2**24 + 1),
        ("PolarizedFractalEfficiency", (2**24, 2**24), 2**25),
    ],
)
def test_long_windows_cost_nothing_until_filled(name, params, warmup):
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert {indicator.update(x) for x in random_walk(24, 2000)} == {None}


CONSTRUCTION_ERRORS = [
    # (name, params, message): the checks in their order. The factory's integer reader
    # refuses 0 and fractions before a member sees them.
    ("StdDev", (0,), "parameter #0 must be a positive integer, got 0"),
    ("StdDev", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Variance", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("ZScore", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("CoefficientOfVariation", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Skewness", (2,), "invalid period: skewness needs period >= 3"),
    ("Skewness", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Kurtosis", (3,), "invalid period: kurtosis needs period >= 4"),
    ("JarqueBera", (3,), "invalid period: Jarque-Bera needs period >= 4"),
    ("JarqueBera", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("LinRegSlope", (1,), "invalid period: linear regression slope needs period >= 2"),
    ("LinRegIntercept", (1,), "invalid period: linear regression intercept needs period >= 2"),
    ("LinRegAngle", (1,), "invalid period: linear regression slope needs period >= 2"),
    ("Tsf", (1,), "invalid period: time series forecast needs period >= 2"),
    ("LinearRegression", (1,), "invalid period: linear regression needs period >= 2"),
    ("LinearRegression", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("RSquared", (1,), "invalid period: R² needs period >= 2"),
    ("StandardError", (2,), "invalid period: standard error needs period >= 3"),
    ("DetrendedStdDev", (1,), "invalid period: detrended stddev needs period >= 2"),
    ("RollingQuantile", (2**24 + 1, 2.0), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("RollingQuantile", (5, 1.5), "invalid parameter: rolling quantile must be a finite value in [0.0, 1.0]"),
    ("RollingQuantile", (5, -0.0001), "invalid parameter: rolling quantile must be a finite value in [0.0, 1.0]"),
    ("RollingQuantile", (5, math.nan), "parameter #1 must be finite"),
    ("RollingIqr", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("MedianAbsoluteDeviation", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("RollingPercentileRank", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("RollingMinMaxScaler", (1,), "invalid period: min-max scaler needs period >= 2"),
    ("RollingMinMaxScaler", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Autocorrelation", (10, 10), "invalid period: autocorrelation needs period > lag"),
    ("Autocorrelation", (10, 0), "parameter #1 must be a positive integer, got 0"),
    ("CorrelationTrendIndicator", (1,), "invalid period: CTI needs period >= 2"),
    ("HurstExponent", (9, 1), "invalid period: Hurst chunks must be >= 2"),
    ("HurstExponent", (2**26, 2**24 + 1), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("HurstExponent", (9, 5), "invalid period: Hurst period must be >= 2 * chunks"),
    ("VerticalHorizontalFilter", (2**24 + 1,), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("PolarizedFractalEfficiency", (2**24 + 1, 3), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("PolarizedFractalEfficiency", (10, 2**24 + 1), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("BollingerBandwidth", (2**24 + 1, -1.0), "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("BollingerBandwidth", (20, 0.0), "multiplier must be greater than zero"),
    ("PercentB", (20, -2.0), "multiplier must be greater than zero"),
    ("PercentB", (20, math.inf), "parameter #1 must be finite"),
]


@pytest.mark.parametrize("name, params, message", CONSTRUCTION_ERRORS, ids=[f"{c[0]}{c[1]}" for c in CONSTRUCTION_ERRORS])
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"


@pytest.mark.parametrize(
    "name, params",
    [("Skewness", (3,)), ("Kurtosis", (4,)), ("JarqueBera", (4,)), ("StandardError", (3,)), ("RSquared", (2,)),
     ("RollingMinMaxScaler", (2,)), ("CorrelationTrendIndicator", (2,)), ("HurstExponent", (4, 2)),
     ("Autocorrelation", (2, 1)), ("StdDev", (2**24,)), ("RollingQuantile", (2**24, 1.0))],
)
def test_smallest_and_largest_periods_build(name, params):
    assert Indicator(name, params).warmup_period == params[0]
