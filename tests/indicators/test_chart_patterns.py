"""Chart patterns, pivots and Fibonacci tools against hand-worked bars and small naive
implementations written here.

The naive references follow each member's formula in its own order of operations (the pivot
levels, the swing rules and the Fibonacci levels drawn from them, the fractal pivots and the
pitchfork, the close patterns), so they compare exactly. The patterns are checked on hand-made
zig-zags: flat bars at the pivot prices, each a move of more than 5 % from the one before, and a
last bar that confirms the newest pivot; one clean instance and one near miss each.
"""

import math
import random
from collections import deque

import pytest

from _zentak_core import Indicator

from walks import random_bars

MAX = 2**24
TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"
TINY = 2.2250738585072014e-308


def flat(price):
    return (price, price, price, price, 0.0, 0)


def run(name, params, bars):
    """Per bar: None, or the tuple of components (outputs() of a multi-output member)."""
    indicator = Indicator(name, params)
    out = []
    for b in bars:
        answer = indicator.update_bar(*b)
        outputs = indicator.outputs()
        if answer is None:
            out.append(None)
        elif outputs:
            assert answer == outputs[0][1]  # update answers the first component
            out.append(tuple(v for _, v in outputs))
        else:
            out.append((answer,))
    return out


def swing_bars(seed, count):
    """Bars on a walk of 3 % steps, so that 5 % swings are confirmed every few bars."""
    rng = random.Random(seed)
    bars, close = [], 100.0
    for _ in range(count):
        open_, close = close, close * math.exp(rng.gauss(0.0, 0.03))
        high = max(open_, close) * (1 + 0.01 * rng.random())
        low = min(open_, close) * (1 - 0.01 * rng.random())
        bars.append((open_, high, low, close, 1.0, 0))
    return bars


def stepped_bars(seed, count):
    """Bars on a coarse grid with flat runs: equal highs, lows and closes are common, so the
    strict comparisons and the first of equal extremes are exercised."""
    rng = random.Random(seed)
    bars, close = [], 20.0
    for _ in range(count):
        open_, close = close, max(1.0, close + rng.choice([-1.0, -0.5, 0.0, 0.5, 1.0]))
        high = max(open_, close) + rng.choice([0.0, 0.5])
        low = min(open_, close) - rng.choice([0.0, 0.5])
        bars.append((open_, high, low, close, 1.0, 0))
    return bars


BAR_SETS = {"walk": random_bars(31, 400), "swings": swing_bars(32, 400), "grid": stepped_bars(33, 400)}


def near(a, b, f):
    return abs(a - b) <= f * max(abs(a), abs(b), TINY)


# ---- floor pivots ------------------------------------------------------------------------------


def classic(o, h, l, c):
    pp = (h + l + c) / 3
    return (pp, 2 * pp - l, pp + (h - l), h + 2 * (pp - l), 2 * pp - h, pp - (h - l), l - 2 * (h - pp))


def camarilla(o, h, l, c):
    r = 1.1 * (h - l)
    return ((h + l + c) / 3, c + r / 12, c + r / 6, c + r / 4, c + r / 2,
            c - r / 12, c - r / 6, c - r / 4, c - r / 2)


def woodie(o, h, l, c):
    pp = (h + l + 2 * c) / 4
    return (pp, 2 * pp - l, pp + (h - l), 2 * pp - h, pp - (h - l))


def demark(o, h, l, c):
    x = h + 2 * l + c if c < o else 2 * h + l + c if c > o else h + l + 2 * c
    return (x / 4, x / 2 - l, x / 2 - h)


def fibonacci(o, h, l, c):
    pp, r = (h + l + c) / 3, h - l
    return (pp, pp + 0.382 * r, pp + 0.618 * r, pp + r, pp - 0.382 * r, pp - 0.618 * r, pp - r)


def central(o, h, l, c):
    pivot, b = (h + l + c) / 3, (h + l) * 0.5
    t = 2 * pivot - b
    return (pivot, max(t, b), min(t, b))


FLOOR = {"ClassicPivots": classic, "Camarilla": camarilla, "WoodiePivots": woodie,
         "DemarkPivots": demark, "FibonacciPivots": fibonacci, "CentralPivotRange": central}


@pytest.mark.parametrize(
    "name, bar, want",
    [
        # H 110, L 98, C 107: typical price 105, range 12.
        ("ClassicPivots", (101, 110, 98, 107), (105, 112, 117, 124, 100, 93, 88)),
        ("WoodiePivots", (101, 110, 98, 107), (105.5, 113, 117.5, 101, 93.5)),
        ("DemarkPivots", (101, 110, 98, 107), (106.25, 114.5, 102.5)),  # up bar: X = 2H + L + C
        ("DemarkPivots", (108, 110, 98, 107), (103.25, 108.5, 96.5)),  # down bar: X = H + 2L + C
        ("DemarkPivots", (107, 110, 98, 107), (105.5, 113, 101)),  # level bar: X = H + L + 2C
        ("CentralPivotRange", (101, 110, 98, 107), (105, 106, 104)),
        # A close near the low puts the reflection below the mid-range.
        ("CentralPivotRange", (101, 110, 98, 99), (307 / 3, 104, 2 * (307 / 3) - 104)),
        ("FibonacciPivots", (101, 110, 98, 107),
         (105, 105 + 0.382 * 12, 105 + 0.618 * 12, 117, 105 - 0.382 * 12, 105 - 0.618 * 12, 93)),
        ("Camarilla", (101, 110, 98, 107), (105,) + tuple(107 + s * 1.1 * 12 / d for s in (1, -1)
                                                           for d in (12, 6, 4, 2))),
    ],
)
def test_floor_pivots_of_one_known_bar(name, bar, want):
    assert run(name, (), [bar + (1.0, 0)]) == [tuple(float(w) for w in want)]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name", FLOOR)
def test_floor_pivots_answer_every_bar_exactly(name, bars):
    assert run(name, (), bars) == [FLOOR[name](*b[:4]) for b in bars]


def murrey(bars, n):
    out, window = [], deque(maxlen=n)
    for _, h, l, *_ in bars:
        window.append((h, l))
        if len(window) < n:
            out.append(None)
            continue
        hh, ll = max(w[0] for w in window), min(w[1] for w in window)
        v = (hh - ll) * 0.125
        out.append(tuple(k * v + ll for k in range(8, -1, -1)))
    return out


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("n", [1, 5, 32])
def test_murrey_math_lines_cut_the_window_range_into_eighths(n, bars):
    assert run("MurreyMathLines", (n,), bars) == murrey(bars, n)


def test_murrey_math_lines_on_a_known_range():
    bars = [(5, 12, 4, 6, 1.0, 0), (6, 8, 2, 7, 1.0, 0), (7, 10, 6, 9, 1.0, 0)]
    # Highest high 12, lowest low 2: eighths of 1.25 from 12 down to 2.
    assert run("MurreyMathLines", (3,), bars) == [None, None, tuple(2 + 1.25 * k for k in range(8, -1, -1))]


# ---- swings and the Fibonacci tools -----------------------------------------------------------


def swings(bars, r=0.05):
    """Per bar: the pivot (price, kind, index) it confirms, or None."""
    out, rising, extreme, at = [], True, None, 0
    for i, (_, h, l, *_) in enumerate(bars):
        confirmed = None
        if i == 0:
            extreme = h
        elif rising:
            if h > extreme:
                extreme, at = h, i
            elif l <= (1 - r) * extreme:
                confirmed, rising, extreme, at = (extreme, 1.0, at), False, l, i
        else:
            if l < extreme:
                extreme, at = l, i
            elif h >= (1 + r) * extreme:
                confirmed, rising, extreme, at = (extreme, -1.0, at), True, h, i
        out.append(confirmed)
    return out


def swing_tool(kept, needed, levels):
    """A reference that answers levels(pivots, i) once `needed` of the last `kept` pivots exist."""

    def reference(bars):
        out, pivots = [], []
        for i, confirmed in enumerate(swings(bars)):
            if confirmed:
                pivots = (pivots + [confirmed])[-kept:]
            out.append(tuple(levels(pivots, i)) if len(pivots) >= needed else None)
        return out

    return reference


def retracement(a, b):
    return [b + x * (a - b) for x in (0, 0.236, 0.382, 0.5, 0.618, 0.786, 1)]


def arcs(p, i):
    (a, _, ia), (b, _, ib) = p
    u = (i - ib) / (ib - ia)
    f = math.sqrt(max(1 - u * u, 0))
    return [b + x * (a - b) * f for x in (0.382, 0.5, 0.618)]


def fan(p, i):
    (a, _, ia), (b, _, ib) = p
    u = (i - ia) / (ib - ia)
    return [a + x * (b - a) * u for x in (0.618, 0.5, 0.382)]


def channel(p, i):
    (a, _, ia), (b, _, ib), (c, _, ic) = p
    slope = (c - a) / (ic - ia)
    base = a + slope * (i - ia)
    t = b - (a + slope * (ib - ia))
    return [base, base + 0.618 * t, base + t, base + 1.618 * t]


def time_zones(p, i):
    g = i - p[-1][2]
    if g == 0:
        return [0.0, 1.0]
    terms = [1, 2]
    while terms[-1] <= g:
        terms.append(terms[-1] + terms[-2])
    return [1.0 if g in terms else 0.0, float(terms[-1] - g)]


def golden_pocket(p, i):
    (a, *_), (b, *_) = p
    p1, p2 = b + 0.618 * (a - b), b + 0.65 * (a - b)
    return [min(p1, p2), (p1 + p2) * 0.5, max(p1, p2)]


def auto_fib(p, i):
    legs = [(p[k - 1][0], p[k][0]) for k in range(1, len(p))]
    longest = legs[0]
    for leg in legs[1:]:
        if abs(leg[1] - leg[0]) >= abs(longest[1] - longest[0]):  # a later leg wins ties
            longest = leg
    return retracement(*longest)


def confluence(p, i):
    candidates = [p[k][0] + x * (p[k - 1][0] - p[k][0]) for k in range(1, len(p)) for x in (0.382, 0.5, 0.618)]
    best = []
    for c in candidates:
        cluster = [y for y in candidates if near(c, y, 0.03)]
        if len(cluster) >= len(best):
            best = cluster
    return [sum(best) / len(best), float(len(best))]


FIB_TOOLS = {
    "FibRetracement": swing_tool(2, 2, lambda p, i: retracement(p[0][0], p[1][0])),
    "FibExtension": swing_tool(2, 2, lambda p, i: [p[0][0] + x * (p[1][0] - p[0][0])
                                                   for x in (1.272, 1.414, 1.618, 2.0, 2.618)]),
    "FibProjection": swing_tool(3, 3, lambda p, i: [p[2][0] + x * (p[1][0] - p[0][0])
                                                    for x in (0.618, 1.0, 1.618, 2.618)]),
    "FibArcs": swing_tool(2, 2, arcs),
    "FibFan": swing_tool(2, 2, fan),
    "FibChannel": swing_tool(3, 3, channel),
    "FibTimeZones": swing_tool(2, 1, time_zones),
    "GoldenPocket": swing_tool(2, 2, golden_pocket),
    "AutoFib": swing_tool(6, 2, auto_fib),
    "FibConfluence": swing_tool(6, 3, confluence),
}


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name", FIB_TOOLS)
def test_fibonacci_tools_against_a_naive_swing_list(name, bars):
    want = FIB_TOOLS[name](bars)
    assert any(w is not None for w in want)
    assert run(name, (), bars) == want


def zig_zag(bars, r):
    return [None if p is None else p[:2] for p in swings(bars, r)]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("r", [0.05, 0.02, 0.3])
def test_zig_zag_answers_each_confirmed_swing(r, bars):
    assert run("ZigZag", (r,), bars) == zig_zag(bars, r)


# Up 10 %, down 10 %, up again: the high of 110 is confirmed on the third bar, the low of 99 on
# the fourth.
UP_DOWN_UP = [flat(100), flat(110), flat(99), flat(109)]


def test_a_known_turn():
    assert run("ZigZag", (0.05,), UP_DOWN_UP) == [None, None, (110, 1.0), (99, -1.0)]
    assert run("ZigZag", (0.2,), UP_DOWN_UP) == [None] * 4  # moves of 10 % confirm nothing
    # The retracement runs from the newer pivot (level 0) back to the older (level 1).
    levels = tuple(99 + x * 11 for x in (0, 0.236, 0.382, 0.5, 0.618, 0.786, 1))
    assert levels[0] == 99 and levels[-1] == 110
    assert run("FibRetracement", (), UP_DOWN_UP) == [None, None, None, levels]


def test_a_bar_that_extends_a_swing_never_confirms_it():
    # The second bar's high extends the swing to 105 and its low is 10 % below 105: it only
    # extends. The third bar, 5.7 % below 105, confirms the high of 105 made on bar 2.
    bars = [flat(100), (100, 105, 94, 95, 0.0, 0), flat(99)]
    assert run("ZigZag", (0.05,), bars) == [None, None, (105, 1.0)]


def test_a_steady_rise_never_confirms_a_pivot():
    bars = [flat(100 * 1.01**i) for i in range(200)]
    for name in list(FIB_TOOLS) + list(PATTERNS):
        assert run(name, (), bars) == [None] * 200, name
    assert run("ZigZag", (0.05,), bars) == [None] * 200


def test_fib_time_zones_count_bars_since_the_newest_pivot():
    # The high of 100 (bar 0) is confirmed on bar 1; then bars 1 … 6 after it.
    got = run("FibTimeZones", (), [flat(100)] + [flat(90)] * 6)
    assert got == [None, (1.0, 1.0), (1.0, 1.0), (1.0, 2.0), (0.0, 1.0), (1.0, 3.0), (0.0, 2.0)]


# ---- chart and harmonic patterns ---------------------------------------------------------------


def zigzag(*pivots):
    """Flat bars through the pivots, then a bar 10 % back from the last that confirms it. A first
    pivot that is a low gets a higher bar ahead of it, which the detector confirms as a high."""
    prices = list(pivots)
    prices.append(prices[-1] * (1.1 if prices[-1] < prices[-2] else 0.9))
    if prices[0] < prices[1]:
        prices.insert(0, prices[0] * 1.2)
    return [flat(p) for p in prices]


PATTERNS = {
    # name: [(case, pivots oldest first, value on the bar that confirms the last)]
    "HeadAndShoulders": [
        ("top", (100, 90, 110, 90.5, 101), -1.0),
        ("inverse", (100, 110, 90, 110.5, 99), 1.0),
        ("right shoulder 4 % high", (100, 90, 110, 90.5, 104), 0.0),
        ("inverse troughs 4.5 % apart", (100, 110, 90, 115, 99), 0.0),
    ],
    "DoubleTopBottom": [
        ("tops 2 % apart", (100, 90, 102), -1.0),
        ("bottoms 1 % apart", (100, 110, 99), 1.0),
        ("tops 4 % apart", (100, 90, 104), 0.0),
    ],
    "TripleTopBottom": [
        ("top", (100, 90, 101, 90, 99.5), -1.0),
        ("bottom", (100, 110, 101, 112, 99), 1.0),
        ("third top 3.5 % low", (100, 90, 101, 90, 97.5), 0.0),
    ],
    "Wedge": [
        ("rising", (100, 90, 104, 98), -1.0),  # highs +4, lows +8
        ("falling", (100, 80, 90, 76), 1.0),  # highs -10, lows -4
        ("rising channel", (100, 90, 104, 93), 0.0),  # lows rise less than the highs
    ],
    "Triangle": [
        ("ascending", (100, 80, 101, 88), 1.0),
        ("descending", (100, 80, 90, 80.5), -1.0),
        ("symmetrical to a low", (100, 80, 92, 85), 1.0),
        ("symmetrical to a high", (80, 100, 85, 92), -1.0),
        ("rising highs", (100, 80, 106, 88), 0.0),
    ],
    "RectangleRange": [
        ("ending on a low", (100, 90, 101, 90.5), 1.0),
        ("ending on a high", (90, 100, 91, 101), -1.0),
        ("lows 4.4 % apart", (100, 90, 101, 86), 0.0),
    ],
    "FlagPennant": [
        ("rising pole", (80, 100, 92), 1.0),
        ("falling pole", (100, 80, 88), -1.0),
        ("pullback of 60 %", (80, 100, 88), 0.0),
    ],
    "CupAndHandle": [
        ("cup", (100, 80, 101, 92), 1.0),
        ("inverted cup", (80, 100, 81, 88), -1.0),
        ("rims 5 % apart", (80, 100, 84, 90), 0.0),
    ],
    "ThreeDrives": [
        ("drives down", (100, 110, 96, 106, 92, 102, 88), 1.0),  # corrections 10, drives 14
        ("drives up", (110, 100, 114, 104, 118, 108, 122), -1.0),
        ("last drive too long", (100, 110, 96, 106, 92, 102, 82), 0.0),
    ],
    # Harmonic rows are X, A, B, C, D; beside each clean instance, its ratios in table order.
    "Gartley": [
        ("bullish", (100, 200, 138.2, 180, 121.4), 1.0),  # 0.618, 0.676, 1.402, 0.786
        ("bearish", (200, 100, 161.8, 120, 178.6), -1.0),
        ("AB/XA exactly 0.55", (100, 200, 145, 180, 125), 1.0),
        ("AB/XA exactly 0.7", (100, 200, 130, 175, 122), 1.0),
        ("AB/XA 0.545", (100, 200, 145.5, 180, 125), 0.0),
        ("AD/XA 0.85", (100, 200, 138.2, 180, 115), 0.0),
    ],
    "Bat": [
        ("bullish", (100, 200, 155, 185, 113), 1.0),  # 0.45, 0.667, 2.4, 0.87
        ("AB/XA 0.52", (100, 200, 148, 185, 113), 0.0),
    ],
    "Butterfly": [
        ("bullish", (100, 200, 121.4, 170, 70), 1.0),  # 0.786, 0.618, 2.06, 1.3
        ("AD/XA 1.2", (100, 200, 121.4, 170, 80), 0.0),
    ],
    "Crab": [
        ("bullish", (100, 200, 140, 185, 40), 1.0),  # 0.6, 0.75, 3.22, 1.6
        ("AD/XA 1.5", (100, 200, 140, 185, 50), 0.0),
    ],
    "Shark": [
        ("bullish", (100, 150, 85, 208.5, 101), 1.0),  # 1.3, 1.9, 0.87, 0.98
        ("CD/BC 0.91", (100, 150, 85, 208.5, 96), 0.0),
    ],
    "Cypher": [
        ("bullish", (100, 150, 125, 166, 114), 1.0),  # AB/XA 0.5, XC/XA 1.32, CD/XC 0.788
        ("CD/XC 0.88", (100, 150, 125, 166, 108), 0.0),
    ],
    "Abcd": [
        ("bearish", (100, 150, 120, 170), -1.0),  # BC/AB 0.6, CD/BC 1.67, AB = CD
        ("CD 16 % longer", (100, 150, 120, 178), 0.0),
    ],
}

PATTERN_CASES = [(name, case, pivots, want) for name, cases in PATTERNS.items() for case, pivots, want in cases]


@pytest.mark.parametrize("name, case, pivots, want", PATTERN_CASES,
                         ids=[f"{name}-{case}" for name, case, _, _ in PATTERN_CASES])
def test_patterns_on_hand_made_zig_zags(name, case, pivots, want):
    bars = zigzag(*pivots)
    # The zig-zag confirms every pivot as intended: one per bar from the second.
    assert [p and p[0] for p in swings(bars)] == [None] + [b[1] for b in bars[:-1]]
    got = run(name, (), bars)
    first = Indicator(name, ()).warmup_period - 1  # pivots needed: first value on its confirmation
    assert got[:first] == [None] * first
    assert got[-1] == (want,)


def test_a_pattern_answers_zero_between_confirmations():
    # Highs of 120 and 110 are no double top; the bars of 104 confirm nothing; the low of 103,
    # confirmed by 108.2, makes a double bottom with the low of 100.
    bars = [flat(p) for p in (120, 100, 110, 103, 104, 104, 108.2)]
    assert run("DoubleTopBottom", (), bars) == [None, None, None, (0.0,), (0.0,), (0.0,), (1.0,)]


ZERO_LEGS = ["FlagPennant", "ThreeDrives", "Abcd", "Gartley", "Bat", "Butterfly", "Crab", "Shark", "Cypher"]


@pytest.mark.parametrize("name", ZERO_LEGS)
def test_zero_legs_match_no_pattern(name):
    # At a price of 0 every bar from the second confirms a pivot of 0: every pole and leg is 0,
    # every ratio NaN.
    warmup = Indicator(name, ()).warmup_period
    assert run(name, (), [flat(0.0)] * 12) == [None] * (warmup - 1) + [(0.0,)] * (13 - warmup)


# ---- fractal pivots --------------------------------------------------------------------------


def fractals(bars, before, after):
    """Per bar: None until the window is full, then (high, low, pivot high, pivot low) of its
    candidate, by a scan of the window."""
    out, window = [], deque(maxlen=before + after + 1)
    for b in bars:
        window.append(b)
        if len(window) < window.maxlen:
            out.append(None)
            continue
        c = window[before]
        others = [w for k, w in enumerate(window) if k != before]
        out.append((c[1], c[2], all(c[1] > w[1] for w in others), all(c[2] < w[2] for w in others)))
    return out


def pitchfork(bars, n):
    out, pivots = [], []
    for count, f in enumerate(fractals(bars, n, n), 1):
        if f and f[2] != f[3]:
            kind = 1 if f[2] else -1
            price, index = (f[0] if f[2] else f[1]), float(count - n - 1)
            if not pivots or pivots[-1][2] != kind:
                pivots = (pivots + [(index, price, kind)])[-3:]
            elif (price > pivots[-1][1]) if kind == 1 else (price < pivots[-1][1]):
                pivots[-1] = (index, price, kind)
        if len(pivots) < 3:
            out.append(None)
            continue
        (t0, p0, _), (t1, p1, _), (t2, p2, _) = pivots
        slope = ((p1 + p2) * 0.5 - p0) / ((t1 + t2) * 0.5 - t0)
        median = (count - 1 - t0) * slope + p0
        o1, o2 = p1 - ((t1 - t0) * slope + p0), p2 - ((t2 - t0) * slope + p0)
        out.append((median, median + max(o1, o2), median + min(o1, o2)))
    return out


# The grid's equal highs and lows seldom leave a strict extreme in a long window, so only the
# other sets are held to show pivots there.
def shows_pivots(key, window):
    return key != "grid" or window <= 11


@pytest.mark.parametrize("key", BAR_SETS)
@pytest.mark.parametrize("n", [1, 2, 5, 16])  # a window of 33 bars keeps running extremes
def test_andrews_pitchfork_against_a_scan_of_its_window(n, key):
    bars = BAR_SETS[key]
    want = pitchfork(bars, n)
    assert any(w is not None for w in want) or not shows_pivots(key, 2 * n + 1)
    assert run("AndrewsPitchfork", (n,), bars) == want


def test_andrews_pitchfork_with_only_pivot_highs_never_answers():
    # Equal lows are never a pivot low; each pivot high is higher and replaces the one before.
    bars = [(10, h, 10, 10, 1.0, 0) for h in (11, 13, 12, 14, 13, 15, 14, 16, 15)]
    assert run("AndrewsPitchfork", (1,), bars) == [None] * 9


def pivot_reversal(bars, a, b):
    out, high, low, previous = [], None, None, None
    for bar, f in zip(bars, fractals(bars, a, b)):
        close = bar[3]
        if f is not None:
            high = f[0] if f[2] else high
            low = f[1] if f[3] else low
            value = 0.0
            if high is not None and previous <= high < close:
                value = 1.0
            if low is not None and previous >= low > close:
                value = -1.0
            out.append((value,))
        else:
            out.append(None)
        previous = close
    return out


@pytest.mark.parametrize("key", BAR_SETS)
@pytest.mark.parametrize("a, b", [(1, 1), (2, 3), (4, 1), (24, 9), (3, 40)])
def test_pivot_reversal_against_a_scan_of_its_window(a, b, key):
    bars = BAR_SETS[key]
    want = pivot_reversal(bars, a, b)
    assert {(1.0,), (-1.0,)} <= set(want) or not shows_pivots(key, a + b + 1)
    assert run("PivotReversal", (a, b), bars) == want


def test_pivot_reversal_crosses_a_pivot_high_after_finding_it():
    bars = [(9.5, 10, 9, 9.5, 1.0, 0), (10, 12, 10, 11, 1.0, 0), (11, 11, 10, 10.5, 1.0, 0),
            (10.5, 12.5, 10.4, 12.2, 1.0, 0)]
    # The high of 12 is found on the third bar (0.0); the fourth closes above it from 10.5.
    assert run("PivotReversal", (1, 1), bars) == [None, None, (0.0,), (1.0,)]


# ---- close patterns --------------------------------------------------------------------------


def rounded(bars, n, top):
    out, window = [], deque(maxlen=n)
    for b in bars:
        window.append(b[3])
        if len(window) < n:
            out.append(None)
            continue
        o, c, q = window[0], window[-1], n // 4
        extreme = max(window) if top else min(window)
        t = list(window).index(extreme)
        turned = (c < o and c < extreme) if top else (c > o and c > extreme)
        out.append(((-1.0 if top else 1.0) if turned and q <= t < n - q else 0.0,))
    return out


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, top", [("DumplingTop", True), ("FryPanBottom", False)])
@pytest.mark.parametrize("n", [5, 8, 13])
def test_rounded_turns_against_a_scan(name, top, n, bars):
    assert run(name, (n,), bars) == rounded(bars, n, top)


@pytest.mark.parametrize(
    "name, closes, want",
    [
        ("DumplingTop", (10, 11, 13, 12, 11, 10.5, 10, 9), -1.0),  # maximum at position 2
        ("DumplingTop", (10, 10.5, 11, 11.5, 12, 13, 10, 9), -1.0),  # at position 5
        ("DumplingTop", (10, 13, 12, 11.5, 11, 10.5, 10, 9), 0.0),  # at position 1
        ("DumplingTop", (10, 10.5, 11, 11.5, 12, 12.5, 13, 9), 0.0),  # at position 6
        ("DumplingTop", (10, 13, 12, 13, 11, 10.5, 10, 9), 0.0),  # first of two maxima at 1
        ("DumplingTop", (10, 11, 13, 12, 11, 10.5, 10, 10), 0.0),  # close not below the oldest
        ("FryPanBottom", (10, 9, 7, 8, 9, 9.5, 10, 11), 1.0),
        ("FryPanBottom", (10, 7, 8, 7, 9, 9.5, 10, 11), 0.0),  # first of two minima at 1
    ],
)
def test_rounded_turn_needs_its_extreme_in_the_middle_half(name, closes, want):
    assert run(name, (8,), [flat(c) for c in closes])[-1] == (want,)


def new_price_lines(bars, n):
    out, up, down, previous = [], 0, 0, None
    for b in bars:
        c = b[3]
        if previous is not None:
            up, down = (up + 1 if c > previous else 0), (down + 1 if c < previous else 0)
        out.append(None if previous is None else (-1.0 if up >= n else 1.0 if down >= n else 0.0,))
        previous = c
    return out


def three_line_break(bars, n):
    out, lines, direction = [], deque(maxlen=n), 0
    for b in bars:
        c = b[3]
        if not lines:
            lines.append(c)
            out.append(None)
            continue
        if direction >= 0:
            if c > lines[-1]:
                lines.append(c)
                direction = 1
            elif c < min(lines):
                lines.append(c)
                direction = -1
        elif c < lines[-1]:
            lines.append(c)
        elif c > max(lines):
            lines.append(c)
            direction = 1
        out.append(None if direction == 0 else (float(direction),))
    return out


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("n", [1, 2, 3, 10])
def test_line_counts_against_naive_references(n, bars):
    assert run("ThreeLineBreak", (n,), bars) == three_line_break(bars, n)
    if n >= 2:
        assert run("NewPriceLines", (n,), bars) == new_price_lines(bars, n)


def test_three_line_break_reverses_only_beyond_every_line_kept():
    closes = [10, 11, 12, 10.5, 9.9]
    # Three lines: 10.5 stays above the lowest line (10); 9.9 breaks it.
    assert run("ThreeLineBreak", (3,), [flat(c) for c in closes]) == [None, (1.0,), (1.0,), (1.0,), (-1.0,)]
    # Two lines kept (11 and 12): 10.5 already breaks them.
    assert run("ThreeLineBreak", (2,), [flat(c) for c in closes])[3] == (-1.0,)
    # A level first close sets no direction.
    assert run("ThreeLineBreak", (3,), [flat(10), flat(10), flat(11)]) == [None, None, (1.0,)]


def test_new_price_lines_count_runs_of_closes():
    closes = [1, 2, 3, 4, 4, 3, 2, 1]
    assert run("NewPriceLines", (3,), [flat(c) for c in closes]) == [
        None, (0.0,), (0.0,), (-1.0,), (0.0,), (0.0,), (0.0,), (1.0,)]


# ---- construction ----------------------------------------------------------------------------

ZIG_ZAG_TEXT = "invalid period: ZigZag threshold must be a finite fraction in (0, 1)"

ERRORS = [(name, [MAX + 1], TOO_LONG) for name in
          ("MurreyMathLines", "AndrewsPitchfork", "ThreeLineBreak", "DumplingTop", "FryPanBottom",
           "NewPriceLines")] + [
    ("DumplingTop", [4], "invalid period: dumpling top needs period >= 5"),
    ("FryPanBottom", [4], "invalid period: frying pan bottom needs period >= 5"),
    ("NewPriceLines", [1], "invalid period: new price lines count must be >= 2"),
    # Each count is held to the longest window; the left count is checked first.
    ("PivotReversal", [MAX + 1, 1], TOO_LONG),
    ("PivotReversal", [1, MAX + 1], TOO_LONG),
    ("PivotReversal", [1], "missing parameter #1"),
    # The factory's integer reader refuses 0 before a member sees it.
    ("PivotReversal", [0, 1], "parameter #0 must be a positive integer, got 0"),
    ("ZigZag", [0.0], ZIG_ZAG_TEXT),
    ("ZigZag", [1.0], ZIG_ZAG_TEXT),
    ("ZigZag", [-0.05], ZIG_ZAG_TEXT),
    ("ZigZag", [1e300], ZIG_ZAG_TEXT),
    ("ZigZag", [math.nan], "parameter #0 must be finite"),
    ("ZigZag", [], "missing parameter #0"),
]


@pytest.mark.parametrize("name, params, message", ERRORS, ids=[f"{n}{p}" for n, p, _ in ERRORS])
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("MurreyMathLines", [MAX], MAX),
        ("AndrewsPitchfork", [MAX], 2 * MAX + 1),
        ("PivotReversal", [MAX, MAX], 2 * MAX + 1),
        ("DumplingTop", [MAX], MAX),
        ("FryPanBottom", [MAX], MAX),
    ],
    ids=lambda v: v if isinstance(v, str) else None,
)
def test_the_longest_windows_build_and_stay_silent_before_their_warmup(name, params, warmup):
    # The windows grow with the bars: these instances would need gigabytes otherwise.
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert all(indicator.update_bar(*b) is None for b in random_bars(9, 50))


def test_the_longest_line_lists_answer_from_the_second_bar():
    for name in ("ThreeLineBreak", "NewPriceLines"):
        got = run(name, (MAX,), random_bars(9, 50))
        assert got[0] is None and all(g is not None for g in got[1:])
