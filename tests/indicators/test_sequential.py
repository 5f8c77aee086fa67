"""Sequential counts against hand-worked bars and small naive implementations written here.

The naive references follow each member's rules in their own order of operations (the setup and
countdown counts with Python integers, so no count can wrap; the run extremes of the lines and
risk levels; the fractal scan of the wave labeller; the oldest-first sums of the oscillators), so
they compare exactly, except the moving average, whose reference takes each mean afresh while
the member keeps a running sum (compared within a relative tolerance).
"""

import math
import random

import pytest

from _zentak_core import Indicator

from naive import MAX_PERIOD, TOO_LONG, refusal, total, true_ranges, windows
from walks import flat, random_bars, sawtooth_bars, stepped_bars

NAN = math.nan


def trending_bars(seed, count):
    """A walk whose drift flips every 10 to 40 bars: long runs of closes below (above) the
    closes a few bars earlier, so setups complete and countdowns run to their end."""
    rng = random.Random(seed)
    bars, close, drift, left = [], 100.0, 0.5, 0
    for _ in range(count):
        if left == 0:
            drift, left = -drift, rng.randint(10, 40)
        left -= 1
        open_, close = close, max(1.0, close + drift + rng.gauss(0.0, 0.6))
        high = max(open_, close) + rng.random() * 0.5
        low = min(open_, close) - rng.random() * 0.5
        bars.append((open_, high, low, close, rng.uniform(0.0, 10.0), 0))
    return bars


BAR_SETS = {
    "trend": trending_bars(1, 800),
    "sawtooth": sawtooth_bars(800),
    "grid": stepped_bars(2, 800),  # equal closes, highs and lows
    "walk": random_bars(3, 400),
}


def run_bars(name, params, bars):
    """Per bar: None, or the tuple of the answer's components (a one-tuple for a single output).
    update answers the first component, which may be an undefined level (NaN)."""
    indicator = Indicator(name, params)
    out = []
    for bar in bars:
        answer = indicator.update_bar(*bar)
        outputs = tuple(v for _, v in indicator.outputs())
        if answer is not None and outputs:
            assert outputs[0] == answer or (math.isnan(answer) and math.isnan(outputs[0]))
        out.append(None if answer is None else outputs or (answer,))
    return out


def same(got, want):
    """Per bar equality where NaN equals NaN (an undefined level)."""
    assert len(got) == len(want)
    for i, (g, w) in enumerate(zip(got, want)):
        if g is None or w is None:
            assert g is None and w is None, (i, g, w)
        else:
            assert len(g) == len(w) and all(a == b or (a != a and b != b) for a, b in zip(g, w)), (i, g, w)


# ---- setup, countdown and combo ----------------------------------------------------------------


def naive_counts(bars, a, length, b, m, combo=False):
    """(setup, countdown, direction) per bar from bar max(a, b) + 1."""
    out, seen = [], []
    buy = sell = direction = down = up = 0
    reference = None
    for bar in bars:
        _, h, l, c = bar[:4]
        if len(seen) < max(a, b):
            seen.append(bar)
            out.append(None)
            continue
        earlier = seen[-a][3]
        if c < earlier:
            buy, sell = min(length, buy + 1), 0
        elif c > earlier:
            buy, sell = 0, min(length, sell + 1)
        else:
            buy = sell = 0
        for count, side in ((buy, 1), (sell, -1)):
            if count == length:
                if direction != side:
                    direction, down, up, reference = side, 0, 0, None
                break
        _, ph, pl, pc = seen[-1][:4]
        _, bh, bl, _ = seen[-b][:4]
        if direction == 1 and down < m:
            if combo:
                down += c < pc and c <= bl and l <= pl
            elif c <= bl and (down + 1 < m or reference is None or l <= reference):
                down += 1
                reference = c if down == m - 5 else reference
        if direction == -1 and up < m:
            if combo:
                up += c > pc and c >= bh and h >= ph
            elif c >= bh and (up + 1 < m or reference is None or h >= reference):
                up += 1
                reference = c if up == m - 5 else reference
        seen.append(bar)
        out.append((float(buy - sell), float(down - up), float(direction)))
    return out


COUNT_PARAMS = [
    (4, 9, 2, 13),
    (2, 5, 4, 6),  # countdown lookback beyond the setup's; reference at count 1
    (1, 1, 1, 1),
    (3, 4, 1, 3),  # M below 5: no reference is ever taken
    (2, 3, 3, 5),  # M = 5: count 0 is never reached by a counted bar
]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("params", COUNT_PARAMS, ids=str)
def test_counts_follow_the_naive_rules_exactly(params, bars):
    want = naive_counts(bars, *params)
    same(run_bars("TdSequential", params, bars), want)
    same(run_bars("TdCountdown", params, bars), [w and (w[1],) for w in want])
    # TdSequential starts counting once its ring of max(a, b) bars is full, TdSetup once it
    # holds a closes: the same setup as a sequence whose countdown looks back a bars.
    a, length, _, m = params
    same(run_bars("TdSetup", (a, length), bars), [w and (w[0],) for w in naive_counts(bars, a, length, a, m)])
    same(run_bars("TdCombo", params, bars), [w and (w[1],) for w in naive_counts(bars, *params, combo=True)])


def test_the_trend_fixture_runs_both_countdowns_to_their_end():
    # Guards the exact comparison above: it must see completed countdowns both ways.
    counts = {w[1] for w in naive_counts(BAR_SETS["trend"], 4, 9, 2, 13) if w}
    assert {13.0, -13.0} <= counts


def test_setup_counts_a_falling_series_and_restarts_on_an_equal_close():
    closes = [100.0 - i for i in range(16)]
    closes += [closes[-4], 84.0, 83.0]  # 88: equal to the close four bars earlier
    got = [a and a[0] for a in run_bars("TdSetup", (4, 9), [flat(c) for c in closes])]
    assert got == [None] * 4 + [1.0, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 0.0, 1.0, 2.0]
    # A rising series counts the sell setup the same way, negated.
    got = [a and a[0] for a in run_bars("TdSetup", (4, 9), [flat(100.0 + i) for i in range(15)])]
    assert got == [None] * 4 + [-1.0, -2, -3, -4, -5, -6, -7, -8, -9, -9, -9]


def sequential_story():
    """(bars, expected (setup, countdown, direction)) for TdSequential (4, 9, 2, 13), worked by
    hand on flat bars (open = high = low = close)."""
    closes, want = [], []
    # Bars 1-12 fall by 1 from 100: setup 1 to 8 from bar 5, no countdown yet.
    closes += [101.0 - i for i in range(1, 13)]
    want += [None] * 4 + [(float(k), 0.0, 0.0) for k in range(1, 9)]
    # Bar 13 completes the buy setup and, closing below the low two bars earlier, is already
    # countdown bar 1; bars 14-19 keep falling (2 to 7), bar 20 drops to 60 as bar 8: the
    # reference close.
    closes += [88.0, 87, 86, 85, 84, 83, 82, 60]
    want += [(9.0, float(k), 1.0) for k in range(1, 9)]
    # Bars 21-22 jump back to 100 (a sell run begins, no countdown bar); 23-26 close below the
    # low two bars back: 9 to 12 (the sell run turns back to a buy run at bar 25).
    closes += [100.0, 100, 95, 94, 93, 92]
    want += [(-1.0, 8.0, 1.0), (-2.0, 8.0, 1.0), (-3.0, 9.0, 1.0), (-4.0, 10.0, 1.0),
             (1.0, 11.0, 1.0), (2.0, 12.0, 1.0)]
    # Bar 27 qualifies, but its low 91 is above the reference 60: still 12. Bar 28 closes at 59,
    # below both: 13.
    closes += [91.0, 59]
    want += [(3.0, 12.0, 1.0), (4.0, 13.0, 1.0)]
    # Bars 29-33 complete a second buy setup: the countdown stays at 13.
    closes += [58.0, 57, 56, 55, 54]
    want += [(float(k), 13.0, 1.0) for k in range(5, 10)]
    # Bars 34-42 rise from 70: a sell setup, which at bar 42 turns the direction, restarts the
    # counts, and is itself sell countdown bar 1 (78 is above the high two bars back).
    closes += [70.0 + i for i in range(9)]
    want += [(-float(k), 13.0, 1.0) for k in range(1, 9)] + [(-9.0, -1.0, -1.0)]
    return [flat(c) for c in closes], want


def test_sequential_story_worked_by_hand():
    bars, want = sequential_story()
    assert run_bars("TdSequential", (4, 9, 2, 13), bars) == want
    assert run_bars("TdCountdown", (4, 9, 2, 13), bars) == [w and (w[1],) for w in want]


def test_combo_on_the_same_story_has_no_reference_close():
    bars, want = sequential_story()
    got = [a and a[0] for a in run_bars("TdCombo", (4, 9, 2, 13), bars)]
    # The same bars count up to 12 (each also closes below the previous close and makes a lower
    # low), but bar 27 already counts 13: there is no reference to reach.
    assert got[:26] == [w and w[1] for w in want[:26]]
    assert got[26:33] == [13.0] * 7
    assert got[41] == -1.0


def test_a_huge_length_counts_without_wrapping():
    # The factory reads 2^64 as the largest size: a count that cannot reach it just keeps going.
    bars = [flat(100.0 - i) for i in range(12)]
    assert [a and a[0] for a in run_bars("TdSetup", (1, 2.0**64), bars)] == [None] + [float(k) for k in range(1, 12)]
    got = run_bars("TdSequential", (1, 2.0**64, 1, 2.0**64), bars)
    assert got[-1] == (11.0, 0.0, 0.0)  # the setup never completes, so no countdown starts


# ---- lines and risk levels ---------------------------------------------------------------------


def naive_lines(bars, a, length):
    out, closes = [], []
    buy = sell = 0
    run_high, run_low, resistance, support = -math.inf, math.inf, NAN, NAN
    for _, h, l, c, *_ in bars:
        closes.append(c)
        if len(closes) <= a:
            out.append(None)
            continue
        earlier = closes[-1 - a]
        if c < earlier:
            run_high = h if buy == 0 else max(run_high, h)
            buy, sell, run_low = min(length, buy + 1), 0, math.inf
        elif c > earlier:
            run_low = l if sell == 0 else min(run_low, l)
            sell, buy, run_high = min(length, sell + 1), 0, -math.inf
        else:
            buy = sell = 0
            run_high, run_low = -math.inf, math.inf
        if buy == length:
            resistance = run_high
        elif sell == length:
            support = run_low
        out.append(None if math.isnan(resistance) and math.isnan(support) else (resistance, support))
    return out


def naive_risk_levels(bars, a, length):
    out, closes = [], []
    buy = sell = 0
    lowest = highest = None  # (price, true range) of the running buy and sell runs
    buy_risk = sell_risk = NAN
    for (_, h, l, c, *_), tr in zip(bars, true_ranges(bars)):
        closes.append(c)
        if len(closes) <= a:
            out.append(None)
            continue
        earlier = closes[-1 - a]
        if c < earlier:
            if buy == 0 or l < lowest[0]:
                lowest = (l, tr)
            buy, sell = min(length, buy + 1), 0
        elif c > earlier:
            if sell == 0 or h > highest[0]:
                highest = (h, tr)
            sell, buy = min(length, sell + 1), 0
        else:
            buy = sell = 0
        if buy == length:
            buy_risk = lowest[0] - lowest[1]
        elif sell == length:
            sell_risk = highest[0] + highest[1]
        defined = not (math.isnan(buy_risk) and math.isnan(sell_risk))
        out.append((buy_risk, sell_risk) if defined else None)
    return out


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("params", [(4, 9), (2, 3), (1, 1)], ids=str)
def test_lines_and_risk_levels_follow_the_naive_rules_exactly(params, bars):
    same(run_bars("TdLines", params, bars), naive_lines(bars, *params))
    same(run_bars("TdRiskLevel", params, bars), naive_risk_levels(bars, *params))


def test_lines_worked_by_hand():
    # (high, low, close) with lookback 1 and setup length 3.
    bars = [(h, l, c) for h, l, c in [
        (10, 9, 9.5),
        (11, 8, 9), (12, 7, 8), (9, 6, 7),  # buy 1-3: resistance = the run's highest high, 12
        (13, 6, 6.5),  # the run goes on and raises it to 13
        (14, 7, 13),  # a sell bar: the levels stay
        (14, 12, 13),  # an equal close
        (15, 11, 14), (16, 10, 15), (17, 12, 16),  # sell 1-3: support = the run's lowest low, 10
    ]]
    got = run_bars("TdLines", (1, 3), [(c, h, l, c, 1.0, 0) for h, l, c in bars])
    assert got[:3] == [None] * 3  # nothing before a setup reaches its length
    same(got[3:], [(12.0, NAN), (13.0, NAN), (13.0, NAN), (13.0, NAN), (13.0, NAN), (13.0, NAN), (13.0, 10.0)])


def test_risk_level_of_equal_lows_uses_the_earlier_true_range():
    bars = [(c, h, l, c, 1.0, 0) for h, l, c in [
        (10, 9, 9.5),
        (10, 8, 9),  # buy 1: lowest low 8, true range max(2, 0.5, 1.5) = 2
        (9.5, 8, 8.5),  # buy 2: an equal low (its own true range is 1.5) does not take over
        (9, 8.2, 8.4),  # buy 3: buy_risk = 8 - 2
        (12, 8.4, 11.9),  # sell 1: highest high 12, true range 3.6
        (12, 11, 11.95),  # sell 2: an equal high
        (12.5, 11.9, 12),  # sell 3: a higher high with true range 12.5 - 11.9
    ]]
    got = run_bars("TdRiskLevel", (1, 3), bars)
    same(got, [None] * 3 + [(6.0, NAN)] * 3 + [(6.0, 12.5 + (12.5 - 11.9))])


# ---- qualifiers --------------------------------------------------------------------------------


def ohlc(o, h, l, c):
    return (o, h, l, c, 1.0, 0)


P = ohlc(10, 12, 9, 11)  # the previous bar of the two-bar cases

QUALIFIER_CASES = [
    ("TdCamouflage", [P, ohlc(9.5, 11, 8.5, 10)], 1.0),  # lower close, up bar, lower low
    ("TdCamouflage", [P, ohlc(12, 13, 10.5, 11.5)], -1.0),  # higher close, down bar, higher high
    ("TdCamouflage", [P, ohlc(10, 11, 9.5, 10.5)], 0.0),  # no lower low
    ("TdClop", [P, ohlc(9.5, 12, 9, 11.5)], 1.0),
    ("TdClop", [P, ohlc(11.5, 12, 9, 9.5)], -1.0),
    ("TdClop", [P, ohlc(10.5, 12, 9, 11.5)], 0.0),  # opens between the previous open and close
    ("TdClopwin", [P, ohlc(10, 11, 10, 11)], 1.0),  # the previous open and close exactly
    ("TdClopwin", [P, ohlc(10.8, 11, 10, 10.2)], -1.0),
    ("TdClopwin", [P, ohlc(9.5, 11, 9, 10.5)], 0.0),  # opens below the previous body
    ("TdOpen", [P, ohlc(8.5, 10, 8, 9.5)], 1.0),  # opens below the previous low, trades above it
    ("TdOpen", [P, ohlc(12.5, 13, 11, 11.5)], -1.0),
    ("TdOpen", [P, ohlc(8.5, 9, 8, 8.5)], 0.0),  # the high only reaches the previous low
    ("TdPropulsion", [P, ohlc(11, 13, 11, 12.5)], 1.0),  # opens at the previous close
    ("TdPropulsion", [P, ohlc(10, 10, 8, 8.5)], -1.0),
    ("TdPropulsion", [P, ohlc(11, 12.5, 10, 12)], 0.0),  # closes at the previous high
    # q (high 12, low 8) holds p (11, 9); the next close breaks out of p.
    ("TdTrap", [ohlc(10, 12, 8, 11), ohlc(10, 11, 9, 10), ohlc(10, 12, 9.5, 11.5)], 1.0),
    ("TdTrap", [ohlc(10, 12, 8, 11), ohlc(10, 11, 9, 10), ohlc(10, 10.5, 8, 8.5)], -1.0),
    ("TdTrap", [ohlc(10, 12, 8, 11), ohlc(10, 12, 9, 10), ohlc(10, 13, 9.5, 12.5)], 0.0),  # equal highs
    # Closes 11 > 10 > 9.5; BP 1 > BP(p) 0.5 and SP 0.5 < SP(p) 1.
    ("TdDifferential", [ohlc(11, 12, 9, 11), ohlc(10.5, 10.8, 9.5, 10), ohlc(9.8, 10, 8.5, 9.5)], 1.0),
    # Closes 9 < 10 < 11; BP 1 < BP(p) 1.2 and SP 0.8 > SP(p) 0.5.
    ("TdDifferential", [ohlc(9, 9.5, 8.5, 9), ohlc(9.5, 10.5, 8.8, 10), ohlc(10.5, 11.8, 10.2, 11)], -1.0),
    # As the first, but SP 1.4 is not below SP(p).
    ("TdDifferential", [ohlc(11, 12, 9, 11), ohlc(10.5, 10.8, 9.5, 10), ohlc(9.8, 10.9, 8.5, 9.5)], 0.0),
]


@pytest.mark.parametrize("name, bars, want", QUALIFIER_CASES, ids=lambda v: v if isinstance(v, str) else None)
def test_qualifiers_on_known_bars(name, bars, want):
    # Every bar before the last is only remembered.
    assert run_bars(name, (), bars) == [None] * (len(bars) - 1) + [(want,)]


# ---- oscillators -------------------------------------------------------------------------------


def naive_de_marker(bars, n):
    moves = [(max(h - ph, 0.0), max(pl - l, 0.0)) for (_, ph, pl, *_), (_, h, l, *_) in zip(bars, bars[1:])]
    out = [None]
    for w in windows(moves, n):
        if w is None:
            out.append(None)
            continue
        up, down = total(m[0] for m in w) / n, total(m[1] for m in w) / n
        out.append((0.5 if up + down == 0.0 else up / (up + down),))
    return out


def naive_pressure(bars, n):
    terms = [((c - o) / (h - l) * v if h - l > 0 else 0.0, v) for o, h, l, c, v, _ in bars]
    out = []
    for w in windows(terms, n):
        if w is None:
            out.append(None)
            continue
        mean_volume = total(t[1] for t in w) / n
        out.append((0.0 if mean_volume == 0.0 else total(t[0] for t in w) / n * 100.0 / mean_volume,))
    return out


def naive_rei(bars, n):
    terms = []
    for i in range(8, len(bars)):
        _, h, l, _ = bars[i][:4]
        back = lambda k: bars[i - k][1:4]  # (high, low, close) k bars earlier
        h2, l2, _ = back(2)
        c1 = (h >= back(5)[1] or h >= back(6)[1]) and (l <= back(5)[0] or l <= back(6)[0])
        c2 = (h2 >= back(7)[2] or h2 >= back(8)[2]) and (l2 <= back(7)[2] or l2 <= back(8)[2])
        terms.append(((h - h2) + (l - l2) if c1 or c2 else 0.0, abs(h - h2) + abs(l - l2)))
    out = [None] * 8
    for w in windows(terms, n):
        if w is None:
            out.append(None)
            continue
        v, s = total(t[0] for t in w), total(t[1] for t in w)
        out.append((0.0 if s == 0.0 else min(100.0, max(-100.0, 100.0 * v / s)),))
    return out


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("n", [1, 5, 14])
def test_oscillators_follow_the_naive_sums_exactly(n, bars):
    assert run_bars("TdDeMarker", (n,), bars) == naive_de_marker(bars, n)
    assert run_bars("TdPressure", (n,), bars) == naive_pressure(bars, n)
    assert run_bars("TdRei", (n,), bars) == naive_rei(bars, n)


def test_flat_markets_answer_the_fallbacks():
    bars = [flat(7.0)] * 20  # no moves, no range, no volume
    assert run_bars("TdDeMarker", (5,), bars)[5:] == [(0.5,)] * 15
    assert run_bars("TdPressure", (5,), bars)[4:] == [(0.0,)] * 16
    assert run_bars("TdRei", (5,), bars)[12:] == [(0.0,)] * 8
    assert run_bars("TdRei", (5,), bars)[11] is None  # first value on bar n + 8


# ---- wave labeller, moving average, range projection ---------------------------------------------


def naive_d_wave(bars, n):
    out, last, price, wave = [], None, None, 0
    for i in range(len(bars)):
        if i >= 2 * n:
            window = bars[i - 2 * n : i + 1]
            _, h, l, *_ = window[n]
            others = window[:n] + window[n + 1 :]
            is_high = all(h > b[1] for b in others)
            is_low = all(l < b[2] for b in others)
            if is_high != is_low:
                kind, p = ("high", h) if is_high else ("low", l)
                if kind != last:
                    last, price, wave = kind, p, wave % 8 + 1
                elif (p > price) if kind == "high" else (p < price):
                    price = p
        out.append((float(wave),) if wave else None)
    return out


def test_d_wave_numbers_an_alternating_zigzag_one_to_eight_and_round_again():
    bars = [flat(20.0 if i % 2 else 10.0) for i in range(12)]
    got = [a and a[0] for a in run_bars("TdDWave", (1,), bars)]
    # The first pivot (bar 2) is confirmed on bar 3; every bar after confirms the next one.
    assert got == [None, None, 1.0, 2, 3, 4, 5, 6, 7, 8, 1.0, 2.0]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("n", [1, 2, 5, 20])  # 20: a window long enough to slide, not scan
def test_d_wave_follows_the_naive_fractal_scan(n, bars):
    assert run_bars("TdDWave", (n,), bars) == naive_d_wave(bars, n)


def test_moving_average_of_midpoints():
    bars = BAR_SETS["walk"]
    mids = [(h + l) * 0.5 for _, h, l, *_ in bars]
    got = run_bars("TdMovingAverage", (3, 8), bars)
    assert got[:7] == [None] * 7
    # The reference takes each mean afresh; the member keeps a running sum.
    for (st1, st2), w1, w2 in zip(got[7:], list(windows(mids, 3))[7:], list(windows(mids, 8))[7:]):
        assert st1 == pytest.approx(sum(w1) / 3, rel=1e-13)
        assert st2 == pytest.approx(sum(w2) / 8, rel=1e-13)


@pytest.mark.parametrize(
    "bar, want",
    [
        (ohlc(11, 12, 9, 10), (11.0, 8.0)),  # down bar: X = 12 + 2·9 + 10 = 40
        (ohlc(10, 12, 9, 11), (13.0, 10.0)),  # up bar: X = 2·12 + 9 + 11 = 44
        (ohlc(10.5, 12, 9, 10.5), (12.0, 9.0)),  # level bar: X = 12 + 9 + 2·10.5 = 42
    ],
)
def test_range_projection_of_one_bar(bar, want):
    assert run_bars("TdRangeProjection", (), [bar]) == [want]


# ---- construction ------------------------------------------------------------------------------

TOO_BIG = MAX_PERIOD + 1
ST1_TEXT = "invalid period: TD moving average ST1 period must be strictly less than ST2"


@pytest.mark.parametrize(
    "name, params, message",
    [
        ("TdSetup", [TOO_BIG, 9], TOO_LONG),
        ("TdLines", [TOO_BIG, 9], TOO_LONG),
        ("TdRiskLevel", [TOO_BIG, 9], TOO_LONG),
        *[(name, params, TOO_LONG) for name in ("TdSequential", "TdCountdown", "TdCombo")
          for params in ([TOO_BIG, 9, 2, 13], [4, 9, TOO_BIG, 13], [2.0**64, 9, 2, 13])],
        *[(name, [TOO_BIG], TOO_LONG) for name in ("TdDeMarker", "TdPressure", "TdRei", "TdDWave")],
        ("TdMovingAverage", [5, 5], ST1_TEXT),
        ("TdMovingAverage", [6, 5], ST1_TEXT),
        ("TdMovingAverage", [TOO_BIG + 1, TOO_BIG], ST1_TEXT),  # the order is tested first
        ("TdMovingAverage", [5, TOO_BIG], TOO_LONG),
        ("TdSetup", [0, 9], "parameter #0 must be a positive integer, got 0"),  # the factory's
    ],
    ids=lambda v: v if isinstance(v, str) and not v.startswith(("invalid", "parameter")) else None,
)
def test_construction_errors(name, params, message):
    assert refusal(name, params) == f"{name}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("TdSetup", [MAX_PERIOD, 9], MAX_PERIOD + 1),
        ("TdSequential", [MAX_PERIOD, 9, MAX_PERIOD, 13], MAX_PERIOD + 1),
        ("TdCombo", [2, 9, MAX_PERIOD, 13], MAX_PERIOD + 1),
        ("TdLines", [MAX_PERIOD, 2.0**64], MAX_PERIOD + 1),
        ("TdRiskLevel", [MAX_PERIOD, 9], MAX_PERIOD + 1),
        ("TdDeMarker", [MAX_PERIOD], MAX_PERIOD + 1),
        ("TdPressure", [MAX_PERIOD], MAX_PERIOD),
        ("TdRei", [MAX_PERIOD], MAX_PERIOD + 8),
        ("TdDWave", [MAX_PERIOD], 2 * MAX_PERIOD + 1),
        ("TdMovingAverage", [MAX_PERIOD - 1, MAX_PERIOD], MAX_PERIOD),
    ],
    ids=lambda v: v if isinstance(v, str) else None,
)
def test_the_longest_windows_build_and_stay_silent_before_their_warmup(name, params, warmup):
    # The rings grow with the bars: these instances would need gigabytes otherwise.
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert all(indicator.update_bar(*b) is None for b in random_bars(9, 50))
