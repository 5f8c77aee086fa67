"""Price transforms, candle measures, range volatility and the calendar members, against one
bar worked out by hand, each range estimator on two known bars, and naive implementations
written here (calendar days from Python's integer division and datetime, returns by hour in
dictionaries).

References that follow a member's formula in its own order of operations compare exactly
(math.log is the C library's log; fused multiply-adds are computed exactly with fractions).
The sample variances are taken from the statistics module, which computes them exactly, and
the averages of daily ranges from math.fsum: those compare with a relative tolerance.
"""

import datetime
import math
import random
import statistics
from fractions import Fraction

import pytest

from _zentak_core import Indicator

from naive import MAX_PERIOD, TOO_LONG, refusal, windows
from naive import run_bars as run
from walks import random_bars

DAY_MS = 86_400_000
HOUR_MS = 3_600_000
NOV_14_2023 = 1_699_920_000_000


def single(values):
    return [None if v is None else (v,) for v in values]


def fma(a, b, c):
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def near(got, expected, rel=1e-9, abs_=0.0):
    assert len(got) == len(expected)
    for g, e in zip(got, expected):
        assert (g is None) == (e is None), (got, expected)
        if g is not None:
            assert all(math.isclose(x, y, rel_tol=rel, abs_tol=abs_) for x, y in zip(g, e)), (g, e)


BARS = random_bars(51, 300)


def gapped_bars(seed, count):
    """Bars that open away from the close before them."""
    rng = random.Random(seed)
    bars = []
    for o, h, l, c, v, t in random_bars(seed, count):
        o *= 1 + rng.uniform(-0.01, 0.01)
        bars.append((o, max(h, o), min(l, o), c, v, t))
    return bars


# ---- one bar -------------------------------------------------------------------------------------------

ONE_BAR = [
    # name, (open, high, low, close), expected
    ("AvgPrice", (10.0, 12.0, 9.0, 11.0), 10.5),
    ("MedianPrice", (10.0, 12.0, 9.0, 11.0), 10.5),
    ("TypicalPrice", (10.0, 12.0, 9.0, 11.0), 32.0 / 3),
    ("WeightedClose", (10.0, 12.0, 9.0, 11.0), 10.75),
    ("HighLowRange", (10.0, 12.0, 9.0, 11.0), 3.0 / 11),
    ("CloseVsOpen", (10.0, 12.0, 9.0, 11.0), 0.1),
    ("BodySizePct", (10.0, 12.0, 9.0, 11.0), 1.0 / 3),
    ("ShadowRatio", (10.0, 12.0, 9.0, 11.0), 0.0),  # equal wicks
    ("ShadowRatio", (10.5, 14.0, 10.0, 10.0), 0.875),  # no lower wick: upper wick/range
    ("ShadowRatio", (13.0, 14.0, 10.0, 14.0), -0.75),  # no upper wick
    ("HighLowRange", (0.0, 1.0, 0.0, 0.0), 0.0),  # close 0
    ("CloseVsOpen", (0.0, 1.0, 0.0, 1.0), 0.0),  # open 0
    ("BodySizePct", (5.0, 5.0, 5.0, 5.0), 0.0),  # no range
    ("ShadowRatio", (5.0, 5.0, 5.0, 5.0), 0.0),
    ("MedianPrice", (1.5e308, 1.7e308, 1.5e308, 1.6e308), 1.6e308),
    # Sums beyond the largest double: the averages still answer.
    ("AvgPrice", (1.5e308, 1.5e308, 1.5e308, 1.5e308), 1.5e308),
    ("TypicalPrice", (1.2e308, 1.5e308, 1.2e308, 1.5e308), 1.4e308),
    ("WeightedClose", (1.5e308, 1.5e308, 1.5e308, 1.5e308), 1.5e308),
    # A range beyond the largest double: the ratios still answer.
    ("BodySizePct", (-1e308, 1e308, -1e308, 1e308), 1.0),
    ("ShadowRatio", (-1e308, 1e308, -1e308, -1e308), 1.0),
    ("HighLowRange", (1e308, 1e308, -1e308, 1e308), 2.0),
    ("CloseVsOpen", (-1e308, 1e308, -1e308, 1e308), -2.0),
]


@pytest.mark.parametrize("name, prices, expected", ONE_BAR, ids=[f"{n}{p}" for n, p, _ in ONE_BAR])
def test_one_bar_measures(name, prices, expected):
    assert run(name, (), [(*prices, 1.0, 0)]) == [(expected,)]


def test_one_bar_measures_follow_their_formulas_bit_for_bit():
    formulas = {
        "AvgPrice": lambda o, h, l, c: (((o + h) + l) + c) * 0.25,
        "TypicalPrice": lambda o, h, l, c: ((h + l) + c) / 3,
        "WeightedClose": lambda o, h, l, c: (2 * c + (h + l)) * 0.25,
        "MedianPrice": lambda o, h, l, c: (h + l) * 0.5,
        "HighLowRange": lambda o, h, l, c: (h - l) / c,
        "CloseVsOpen": lambda o, h, l, c: (c - o) / o,
        "BodySizePct": lambda o, h, l, c: abs(c - o) / (h - l),
        "ShadowRatio": lambda o, h, l, c: ((h - max(o, c)) - (min(o, c) - l)) / (h - l),
    }
    for name, formula in formulas.items():
        assert run(name, (), BARS) == [(formula(*b[:4]),) for b in BARS], name


def test_mid_price_is_the_midpoint_of_the_window_extremes():
    expected = [None if w is None else ((max(b[1] for b in w) + min(b[2] for b in w)) * 0.5,) for w in windows(BARS, 7)]
    assert run("MidPrice", (7,), BARS) == expected


# ---- range estimators ------------------------------------------------------------------------------------

TWO_BARS = [(100.0, 104.0, 98.0, 102.0, 1.0, 0), (102.0, 103.0, 99.0, 100.0, 1.0, 0)]


def garman_klass(o, h, l, c):
    range_, body = math.log(h / l), math.log(c / o)
    return 0.5 * (range_ * range_) - 0.3862943611198906 * (body * body)


def parkinson(o, h, l, c):
    range_ = math.log(h / l)
    return range_ * range_


def rogers_satchell(o, h, l, c):
    return fma(math.log(h / c), math.log(h / o), math.log(l / c) * math.log(l / o))


def annualised(variance, a):
    return math.sqrt(a) * math.sqrt(max(variance, 0.0)) * 100


@pytest.mark.parametrize("name, term, scale", [
    ("GarmanKlassVolatility", garman_klass, 1.0),
    ("ParkinsonVolatility", parkinson, 0.3606737602222412),
    ("RogersSatchellVolatility", rogers_satchell, 1.0),
])
def test_range_estimators_on_two_known_bars(name, term, scale):
    terms = [term(*b[:4]) for b in TWO_BARS]
    expected = annualised((terms[0] + terms[1]) * scale / 2, 252)
    assert run(name, (2, 252), TWO_BARS) == [None, (expected,)]
    # Over a longer walk against a fresh sum of each window.
    got = run(name, (10, 365), BARS)
    reference = [None if w is None else (annualised(math.fsum(term(*b[:4]) for b in w) * scale / 10, 365),)
                 for w in windows(BARS, 10)]
    near(got, reference, rel=1e-12)


def test_garman_klass_of_bars_without_range_or_body_is_zero():
    assert run("GarmanKlassVolatility", (1, 1), [(5.0, 5.0, 5.0, 5.0, 1.0, 0)]) == [(0.0,)]


def yang_zhang(n, a, bars):
    k = 0.34 / ((1 + n) / (n - 1) + 1.34)
    out = [None]
    triples = [(math.log(o / p[3]), math.log(c / o), rogers_satchell(o, h, l, c))
               for p, (o, h, l, c, *_) in zip(bars, bars[1:])]
    for w in windows(triples, n):
        if w is None:
            out.append(None)
            continue
        overnight = statistics.variance(t[0] for t in w)
        open_close = statistics.variance(t[1] for t in w)
        rs = max(math.fsum(t[2] for t in w) / n, 0.0)
        out.append((annualised(max(overnight + k * open_close + (1 - k) * rs, 0.0), a),))
    return out


@pytest.mark.parametrize("n", [2, 5, 20])
def test_yang_zhang_against_exact_sample_variances(n):
    bars = gapped_bars(52, 300)
    near(run("YangZhangVolatility", (n, 252), bars), yang_zhang(n, 252, bars))


def test_yang_zhang_with_two_bars_blends_with_k_of_a_window_of_two():
    # Three bars: two overnight returns, two open-to-close returns and two RS terms.
    bars = TWO_BARS + [(101.0, 105.0, 100.0, 104.0, 1.0, 0)]
    overnight = [math.log(102 / 102), math.log(101 / 100)]
    body = [math.log(100 / 102), math.log(104 / 101)]
    rs = [rogers_satchell(*b[:4]) for b in bars[1:]]
    k = 0.34 / (3 + 1.34)
    variance = statistics.variance(overnight) + k * statistics.variance(body) + (1 - k) * (rs[0] + rs[1]) / 2
    [first, second, third] = run("YangZhangVolatility", (2, 1), bars)
    assert first is None and second is None
    assert math.isclose(third[0], math.sqrt(variance) * 100, rel_tol=1e-12)


def ema(values, n):
    """SMA seed on the n-th value, then fma(alpha, x, (1 - alpha)·value)."""
    alpha = 2 / (n + 1)
    out, seed, value = [], [], None
    for x in values:
        if value is None:
            seed.append(x)
            if len(seed) == n:
                value = sum(seed) / n
        else:
            value = fma(alpha, x, (1 - alpha) * value)
        out.append(value)
    return out


def chaikin_volatility(e, m, bars):
    averages = ema([b[1] - b[2] for b in bars], e)
    out, seen = [], []
    for value in averages:
        if value is not None:
            seen.append(value)
        if value is None or len(seen) <= m:
            out.append(None)
        else:
            earlier = seen[-1 - m]
            out.append((0.0 if earlier == 0 else 100 * (value - earlier) / earlier,))
    return out


@pytest.mark.parametrize("e, m", [(1, 1), (5, 3), (10, 10)])
def test_chaikin_volatility(e, m):
    assert run("ChaikinVolatility", (e, m), BARS) == chaikin_volatility(e, m, BARS)


def test_chaikin_volatility_against_a_range_average_of_zero_is_zero():
    flat = [(5.0, 5.0, 5.0, 5.0, 1.0, 0)] * 3 + [(5.0, 6.0, 4.0, 5.0, 1.0, 0)]
    assert run("ChaikinVolatility", (2, 1), flat) == [None, None, (0.0,), (0.0,)]


def volatility_ratio(n, bars):
    alpha = 2 / (n + 1)
    out, seed, average = [None], [], None
    for p, (_, h, l, *_) in zip(bars, bars[1:]):
        pc = p[3]
        tr = max(h - l, abs(h - pc), abs(l - pc))
        if average is None:
            seed.append(tr)
            out.append(None)
            if len(seed) == n:
                average = sum(seed) / n
            continue
        out.append((0.0 if average <= 0 else tr / average,))
        average = average * (1 - alpha) + tr * alpha
    return out


def test_volatility_ratio_answers_from_bar_n_plus_2():
    got = run("VolatilityRatio", (3,), BARS)
    assert got[:4] == [None] * 4 and got[4] is not None
    assert got == volatility_ratio(3, BARS)
    assert run("VolatilityRatio", (14,), BARS) == volatility_ratio(14, BARS)


def volatility_cone(w, lookback, bars):
    out, closes, deviations, last = [], [], [], None
    for b in bars:
        c = b[3]
        if c <= 0:
            out.append(last)
            continue
        closes.append(c)
        returns = [math.log(y / x) for x, y in zip(closes, closes[1:])][-w:]
        if len(returns) < w:
            out.append(None)
            continue
        deviations = (deviations + [statistics.stdev(returns)])[-lookback:]
        if len(deviations) < lookback:
            out.append(None)
            continue
        current = deviations[-1]
        last = (current, min(deviations), statistics.median(deviations), max(deviations),
                100 * sum(d <= current for d in deviations) / lookback)
        out.append(last)
    return out


@pytest.mark.parametrize("w, lookback", [(2, 2), (5, 8), (10, 5)])
def test_volatility_cone(w, lookback):
    got = run("VolatilityCone", (w, lookback), BARS)
    expected = volatility_cone(w, lookback, BARS)
    near(got, expected)
    assert [g and g[4] for g in got] == [e and e[4] for e in expected]


def test_volatility_cone_of_constant_returns_is_flat_at_zero():
    doubling = [(2.0**i, 2.0**i, 2.0**i, 2.0**i, 1.0, 0) for i in range(12)]
    assert run("VolatilityCone", (3, 4), doubling)[-1] == (0.0, 0.0, 0.0, 0.0, 100.0)


def test_volatility_cone_repeats_its_answer_for_a_close_without_a_logarithm():
    zero = (0.0, 1.0, 0.0, 0.0, 1.0, 0)
    with_zeros = BARS[:3] + [zero] + BARS[3:20] + [zero] + BARS[20:40]
    got = run("VolatilityCone", (3, 4), with_zeros)
    assert got[3] is None and got[21] == got[20] is not None
    assert [g for i, g in enumerate(got) if i not in (3, 21)] == run("VolatilityCone", (3, 4), BARS[:40])


# ---- calendar members -----------------------------------------------------------------------------------


def day_key(t, offset):
    return (t // 1000 + offset * 60) // 86400


def spaced_bars(seed, count, start_ms, step_ms):
    """Valid bars at random times: gaps of up to `step_ms` between bars, so some days have
    many bars, some one, some none."""
    rng = random.Random(seed)
    bars, t = [], start_ms
    for o, h, l, c, v, _ in gapped_bars(seed, count):
        bars.append((o, h, l, c, v, t))
        t += rng.randrange(1, step_ms)
    return bars


HOURLY = spaced_bars(61, 400, NOV_14_2023, 3 * HOUR_MS)
DAILY = spaced_bars(62, 400, NOV_14_2023, 2 * DAY_MS)


def average_daily_range(n, offset, bars):
    out, ranges, day = [], [], None
    for _, h, l, _, _, t in bars:
        key = day_key(t, offset)
        if key != day:
            if day is not None:
                ranges = (ranges + [high - low])[-n:]
            day, high, low = key, h, l
        else:
            high, low = max(high, h), min(low, l)
        out.append((math.fsum(ranges) / len(ranges),) if ranges else None)
    return out


@pytest.mark.parametrize("n, offset", [(1, 0), (5, 0), (3, -300), (20, 600)])
def test_average_daily_range(n, offset):
    near(run("AverageDailyRange", (n, offset), HOURLY), average_daily_range(n, offset, HOURLY), rel=1e-12)


def test_an_offset_of_an_hour_moves_a_bar_at_half_past_eleven_into_the_next_day():
    bars = [(1.0, 2.0, 1.0, 1.5, 1.0, NOV_14_2023 + 12 * HOUR_MS),
            (1.0, 5.0, 1.0, 1.5, 1.0, NOV_14_2023 + 23 * HOUR_MS + 30 * 60_000),
            (1.0, 1.5, 1.0, 1.5, 1.0, NOV_14_2023 + DAY_MS + 12 * HOUR_MS)]
    assert run("AverageDailyRange", (5, 0), bars) == [None, None, (4.0,)]
    assert run("AverageDailyRange", (5, 60), bars) == [None, (1.0,), (1.0,)]


def overnight(offset, bars):
    out, day, previous, gap, day_open = [], None, None, None, None
    for o, _, _, c, _, t in bars:
        key = day_key(t, offset)
        if key != day:
            day, day_open = key, o
            if previous is not None:
                gap = 0.0 if previous == 0 else o / previous - 1
        previous = c
        out.append(None if gap is None else (gap, 0.0 if day_open == 0 else c / day_open - 1))
    return out


@pytest.mark.parametrize("offset", [0, -90, 720])
def test_overnight_gap_and_intraday_return(offset):
    expected = overnight(offset, HOURLY)
    assert run("OvernightIntradayReturn", (offset,), HOURLY) == expected
    assert run("OvernightGap", (offset,), HOURLY) == [e and e[:1] for e in expected]


def test_overnight_gap_repeats_through_the_day_and_changes_on_the_next():
    day = NOV_14_2023
    bars = [(10.0, 10.0, 10.0, 10.0, 1.0, day), (11.0, 11.0, 11.0, 11.0, 1.0, day + DAY_MS),
            (12.0, 12.0, 12.0, 12.0, 1.0, day + DAY_MS + HOUR_MS), (9.0, 9.0, 9.0, 9.0, 1.0, day + 2 * DAY_MS),
            (0.0, 1.0, 0.0, 0.0, 1.0, day + 2 * DAY_MS + 1), (3.0, 3.0, 3.0, 3.0, 1.0, day + 3 * DAY_MS)]
    gap = 11 / 10 - 1
    assert run("OvernightGap", (0,), bars) == [None, (gap,), (gap,), (-0.25,), (-0.25,), (0.0,)]
    assert run("OvernightIntradayReturn", (0,), bars)[1:3] == [(gap, 0.0), (gap, 12 / 11 - 1)]


def day_of_month(key):
    """The calendar repeats every 400 years (146,097 days): reduce into datetime's range."""
    return datetime.date.fromordinal(719_163 + key % 146_097)


def turn_of_month(first, last, offset, bars):
    out, day, close, reference, total, count = [], None, None, None, 0.0, 0
    for *_, c, _, t in bars:
        key = day_key(t, offset)
        if day is not None and key != day:
            if reference is not None:
                date = day_of_month(day)
                length = (date.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) - datetime.timedelta(days=1)
                if date.day <= first or date.day > max(length.day - last, 0):
                    total += 0.0 if reference == 0 else close / reference - 1
                    count += 1
            reference = close
        if key != day:
            day = key
        close = c
        out.append((total / count,) if count else None)
    return out


@pytest.mark.parametrize("first, last, offset", [(1, 0, 0), (0, 1, 0), (3, 2, -600), (31, 0, 0), (0, 40, 30)])
def test_turn_of_month(first, last, offset):
    assert run("TurnOfMonth", (first, last, offset), DAILY) == turn_of_month(first, last, offset, DAILY)


def test_turn_of_month_counts_the_first_day_of_each_month_only():
    # One bar a day from 2024-01-29 to 2024-03-02 (a leap year), closes 1, 2, 3, ...
    start = 1_706_486_400_000
    bars = [(float(i + 1),) * 4 + (1.0, start + i * DAY_MS) for i in range(34)]
    got = run("TurnOfMonth", (1, 0, 0), bars)
    # Feb 1 (close 4, day before 3) is counted when Feb 2 begins; Mar 1 (close 33) when Mar 2 does.
    assert got[:4] == [None] * 4
    assert got[4:33] == [(4 / 3 - 1,)] * 29
    assert got[33] == (((4 / 3 - 1) + (33 / 32 - 1)) / 2,)


def seasonal_z_score(offset, bars):
    out, buckets, previous = [], {}, None
    for *_, c, _, t in bars:
        if previous is None:
            previous = c
            out.append(None)
            continue
        r = 0.0 if previous == 0 else c / previous - 1
        hour = ((t // 1000 + offset * 60) % 86400) // 3600
        count, mean, m2 = buckets.get(hour, (0, 0.0, 0.0))
        if count >= 2:
            variance = m2 / (count - 1)
            out.append(((r - mean) / math.sqrt(variance) if variance > 0 else 0.0,))
        else:
            out.append(None)
        count += 1
        new_mean = mean + (r - mean) / count
        buckets[hour] = (count, new_mean, m2 + (r - new_mean) * (r - mean))
        previous = c
    return out


@pytest.mark.parametrize("offset", [0, 45, -1_000_000])
def test_seasonal_z_score(offset):
    assert run("SeasonalZScore", (offset,), HOURLY) == seasonal_z_score(offset, HOURLY)


def test_seasonal_z_score_waits_for_two_returns_in_each_hour():
    bars = [(c, c, c, c, 1.0, NOV_14_2023 + i * 20 * 60_000) for i, c in enumerate([10.0, 11.0, 12.1, 13.31, 13.31])]
    # Hour 0 holds the bars at 00:00, 00:20 and 00:40; 01:00 opens hour 1.
    assert run("SeasonalZScore", (0,), bars) == [None, None, None, None, None]
    constant = [(c, c, c, c, 1.0, NOV_14_2023 + i * 10 * 60_000) for i, c in enumerate([1.0, 2.0, 4.0, 8.0])]
    assert run("SeasonalZScore", (0,), constant) == [None, None, None, (0.0,)]  # no spread: 0


FAR_TIMES = [-(2**63), -(2**63) + 1, -DAY_MS - 1, -1, 0, 2**63 - 1 - DAY_MS, 2**63 - 2, 2**63 - 1]


@pytest.mark.parametrize("offset", [0, 2**31 - 1, -(2**31)])
def test_calendar_members_at_the_ends_of_the_timestamp_range(offset):
    bars = [(float(i + 1), float(i + 2), float(i + 1), float(i + 1.5), 1.0, t) for i, t in enumerate(FAR_TIMES)]
    assert run("OvernightIntradayReturn", (offset,), bars) == overnight(offset, bars)
    near(run("AverageDailyRange", (3, offset), bars), average_daily_range(3, offset, bars), rel=1e-12)
    assert run("TurnOfMonth", (31, 0, offset), bars) == turn_of_month(31, 0, offset, bars)
    assert run("SeasonalZScore", (offset,), bars) == seasonal_z_score(offset, bars)


# ---- construction ---------------------------------------------------------------------------------------


@pytest.mark.parametrize("name, params, message", [
    ("MidPrice", (MAX_PERIOD + 1,), TOO_LONG),
    ("YangZhangVolatility", (1, 252), "invalid period: Yang-Zhang period must be >= 2"),
    ("YangZhangVolatility", (MAX_PERIOD + 1, 252), TOO_LONG),
    ("ChaikinVolatility", (MAX_PERIOD + 1, 10), TOO_LONG),
    ("ChaikinVolatility", (10, MAX_PERIOD + 1), TOO_LONG),
    ("VolatilityRatio", (MAX_PERIOD + 1,), TOO_LONG),
    ("VolatilityCone", (1, 5), "invalid period: volatility cone window and lookback must both be >= 2"),
    ("VolatilityCone", (5, 1), "invalid period: volatility cone window and lookback must both be >= 2"),
    ("VolatilityCone", (MAX_PERIOD + 1, 1), "invalid period: volatility cone window and lookback must both be >= 2"),
    ("VolatilityCone", (MAX_PERIOD + 1, 5), TOO_LONG),
    ("VolatilityCone", (5, MAX_PERIOD + 1), TOO_LONG),
    ("AverageDailyRange", (MAX_PERIOD + 1, 0), TOO_LONG),
    ("TurnOfMonth", (0, 0, 0), "period must be greater than zero"),
])
def test_construction_errors(name, params, message):
    assert refusal(name, params) == f"{name}: {message}"


@pytest.mark.parametrize("name, params", [
    # These check only that their windows are not empty: a longer window grows as bars arrive.
    ("GarmanKlassVolatility", (2**40, 1)),
    ("ParkinsonVolatility", (MAX_PERIOD + 1, 2**40)),
    ("RogersSatchellVolatility", (2.0**64, 252)),
    ("TurnOfMonth", (0, 1, 0)),
    ("TurnOfMonth", (2**32 - 1, 2**32 - 1, -(2**31))),
])
def test_members_without_an_upper_limit_build_and_wait(name, params):
    indicator = Indicator(name, params)
    assert [indicator.update_bar(*b) for b in BARS[:3]] == [None] * 3
