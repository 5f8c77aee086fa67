"""Market and volume profiles and the day-range members, against a small profile worked out
by hand, naive implementations written here (a histogram rebuilt from a list of bars, a
list of naked prices scanned in order, calendar days from Python's own integer division),
and the windows whose range a bin index cannot divide.

The naive profiles follow the members' formulas in the same order of operations and compare
exactly; the volume-weighted averages are summed afresh with math.fsum where the member
keeps running sums, and compare with a relative tolerance.
"""

import math
import random

import pytest

from _zentak_core import Indicator

from naive import MAX_PERIOD, TOO_LONG, refusal, windows
from naive import run_bars as run
from walks import random_bars

DAY_MS = 86_400_000
HOUR_MS = 3_600_000


def grid_bars(seed, count):
    """Bars on a coarse price grid: equal highs and lows, flat bars, zero volumes and equal
    volumes are common, so ties between bins and naked prices are exercised."""
    rng = random.Random(seed)
    bars, close = [], 50.0
    for i in range(count):
        open_ = close
        close = max(1.0, open_ + rng.choice([-2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 2.0]))
        high = max(open_, close) + rng.choice([0.0, 0.5, 1.0])
        low = min(open_, close) - rng.choice([0.0, 0.5])
        if rng.random() < 0.1:
            high = low = open_ = close
        bars.append((open_, high, low, close, rng.choice([0.0, 1.0, 2.0, 3.0, 7.5]), i * 60_000))
    return bars


BAR_SETS = {"walk": random_bars(31, 160), "grid": grid_bars(32, 160)}


# ---- naive profiles ---------------------------------------------------------------------------


class Grid:
    def __init__(self, bars, bins):
        self.lo = min(b[2] for b in bars)
        self.hi = max(b[1] for b in bars)
        self.bins = bins
        self.w = (self.hi - self.lo) / bins

    def bin(self, p):
        if self.hi - self.lo <= 0:
            return 0
        return min(max(math.floor((p - self.lo) / self.w), 0), self.bins - 1)

    def centre(self, i):
        return self.lo + (i + 0.5) * self.w

    def edge(self, i):
        return self.lo + i * self.w


def volume_histogram(bars, bins):
    grid = Grid(bars, bins)
    values = [0.0] * bins
    for _, h, l, _, v, _ in bars:
        if v != 0:
            first, last = grid.bin(l), grid.bin(h)
            for i in range(first, last + 1):
                values[i] += v / (last - first + 1)
    return grid, values


def tpo_histogram(bars, bins):
    grid = Grid(bars, bins)
    counts = [0] * bins
    for _, h, l, *_ in bars:
        for i in range(grid.bin(l), grid.bin(h) + 1):
            counts[i] += 1
    return counts


def poc(values):
    return values.index(max(values))


def value_area(values, pct):
    top = bottom = poc(values)
    accumulated, total = values[top], 0.0
    for v in values:
        total += v
    while total * pct > accumulated:
        above, below = top + 1 < len(values), bottom > 0
        if not above and not below:
            break
        if above and (not below or values[top + 1] >= values[bottom - 1]):
            top += 1
            accumulated += values[top]
        else:
            bottom -= 1
            accumulated += values[bottom]
    return bottom, top


def per_window(figure, n):
    return lambda bars: [None if w is None else figure(w) for w in windows(bars, n)]


def value_area_prices(n, bins, pct, centres):
    def figure(window):
        grid, values = volume_histogram(window, bins)
        bottom, top = value_area(values, pct)
        if centres:
            return grid.centre(poc(values)), grid.centre(top), grid.centre(bottom)
        return grid.centre(poc(values)), grid.edge(top + 1), grid.edge(bottom)

    return per_window(figure, n)


def volume_nodes(n, bins):
    def figure(window):
        grid, values = volume_histogram(window, bins)
        high = poc(values)
        positive = [(v, i) for i, v in enumerate(values) if v > 0]
        low = min(positive)[1] if positive else high
        return grid.centre(high), grid.centre(low)

    return per_window(figure, n)


def profile_shape(n, bins):
    def figure(window):
        b = poc(volume_histogram(window, bins)[1])
        return (1.0 if b >= bins - bins // 3 else -1.0 if b < bins // 3 else 0.0,)

    return per_window(figure, n)


def single_prints(n, bins):
    return per_window(lambda w: (float(tpo_histogram(w, bins).count(1)),), n)


def price_range(n):
    return per_window(lambda w: (min(b[2] for b in w), max(b[1] for b in w)), n)


def naked_poc(n, bins):
    def reference(bars):
        out, stored, block = [], [], []
        for b in bars:
            _, h, l, c, *_ = b
            stored = [p for p in stored if not l <= p <= h]
            block.append(b)
            if len(block) == n:
                grid, values = volume_histogram(block, bins)
                stored.append(grid.centre(poc(values)))
                block = []
                out.append(True)
            else:
                out.append(bool(out) and out[-1] is not None)
            if out[-1]:
                best = None
                for p in stored:
                    if best is None or abs(p - c) < abs(best - c):
                        best = p
                out[-1] = (c if best is None else best,)
            else:
                out[-1] = None
        return out

    return reference


REFERENCES = [
    ("VolumeProfile", (5, 4), price_range(5)),
    ("TpoProfile", (1, 3), price_range(1)),
    ("ValueArea", (6, 5, 0.7), value_area_prices(6, 5, 0.7, centres=False)),
    ("ValueArea", (8, 12, 1.0), value_area_prices(8, 12, 1.0, centres=False)),
    ("CompositeProfile", (6, 5, 0.7), value_area_prices(6, 5, 0.7, centres=True)),
    ("CompositeProfile", (3, 1, 0.25), value_area_prices(3, 1, 0.25, centres=True)),
    ("HighLowVolumeNodes", (7, 6), volume_nodes(7, 6)),
    ("ProfileShape", (6, 7), profile_shape(6, 7)),
    ("SinglePrints", (5, 8), single_prints(5, 8)),
    ("NakedPoc", (3, 4), naked_poc(3, 4)),
    ("NakedPoc", (1, 2), naked_poc(1, 2)),
]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", REFERENCES, ids=[f"{n}{p}" for n, p, _ in REFERENCES])
def test_profiles_equal_a_histogram_rebuilt_from_the_window(name, params, reference, bars):
    assert run(name, params, bars) == reference(bars)


# ---- one small profile worked out by hand -----------------------------------------------------

# Three bars over 0..4 with 4 bins of width 1 (the high 4 falls in the last bin):
#   (0, 4) volume 8 spreads 2 over bins 0-3; (1, 2) volume 6 spreads 3 over bins 1-2;
#   the flat bar at 2.5 puts 5 in bin 2. Volume histogram [2, 5, 10, 2], total 19, POC bin 2.
#   70%: target 13.3; from 10 the lower neighbour (5) beats the upper (2): area bins 1-2, 15.
#   Time at price: [1, 2, 3, 1], two single prints.
HAND = [(1.0, 4.0, 0.0, 3.0, 8.0, 0), (1.5, 2.0, 1.0, 1.5, 6.0, 0), (2.5, 2.5, 2.5, 2.5, 5.0, 0)]


@pytest.mark.parametrize("name, params, expected", [
    ("VolumeProfile", (3, 4), (0.0, 4.0)),
    ("TpoProfile", (3, 4), (0.0, 4.0)),
    ("ValueArea", (3, 4, 0.7), (2.5, 3.0, 1.0)),
    ("ValueArea", (3, 4, 0.5), (2.5, 3.0, 2.0)),
    ("ValueArea", (3, 4, 1.0), (2.5, 4.0, 0.0)),
    ("CompositeProfile", (3, 4, 0.7), (2.5, 2.5, 1.5)),
    ("HighLowVolumeNodes", (3, 4), (2.5, 0.5)),
    ("ProfileShape", (3, 4), (0.0,)),
    ("SinglePrints", (3, 4), (2.0,)),
])
def test_a_hand_worked_profile(name, params, expected):
    assert run(name, params, HAND) == [None, None, expected]


def test_the_lower_of_two_equal_bins_is_the_point_of_control():
    # One bar over bins 0-1 of 0..2: 4 in each.
    assert run("ValueArea", (1, 2, 0.5), [(1.0, 2.0, 0.0, 1.0, 8.0, 0)]) == [(0.5, 1.0, 0.0)]


@pytest.mark.parametrize("price, expected", [(2.0, 1.0), (1.0, 0.0), (0.0, -1.0)])
def test_profile_shape_with_three_bins(price, expected):
    # A bar over 0..3 with volume 1, then a flat bar carrying more volume at the given price.
    bars = [(0.0, 3.0, 0.0, 0.0, 1.0, 0), (price, price, price, price, 9.0, 0)]
    assert run("ProfileShape", (2, 3), bars)[-1] == (expected,)


def test_a_flat_window_is_one_bin_at_its_price():
    flat = [(7.0, 7.0, 7.0, 7.0, v, 0) for v in (1.0, 0.0, 2.0)]
    assert run("VolumeProfile", (3, 5), flat)[-1] == (7.0, 7.0)
    assert run("HighLowVolumeNodes", (3, 5), flat)[-1] == (7.0, 7.0)
    assert run("ValueArea", (3, 5, 0.7), flat)[-1] == (7.0, 7.0, 7.0)
    assert run("CompositeProfile", (3, 5, 0.7), flat)[-1] == (7.0, 7.0, 7.0)
    # Every bar counts in bin 0: one flat bar is a single print, two are not.
    assert run("SinglePrints", (1, 5), flat)[0] == (1.0,)
    assert run("SinglePrints", (2, 5), flat)[1:] == [(0.0,), (0.0,)]
    # No volume at all: the low node falls back to the high node.
    assert run("HighLowVolumeNodes", (2, 4), [(7.0, 8.0, 7.0, 7.0, 0.0, 0)] * 2)[-1] == (7.125, 7.125)


# ---- ranges a bin index cannot divide ------------------------------------------------------------


def test_a_range_beyond_the_largest_double_is_laid_out_in_halves():
    # One bar from -2^1023 to 2^1023 over 4 bins of 2^1022: a quarter of the volume in each.
    top = 2.0**1023
    bar = (0.0, top, -top, 0.0, 4.0, 0)
    assert run("ValueArea", (1, 4, 0.5), [bar]) == [(-0.75 * top, 0.0, -top)]
    assert run("CompositeProfile", (1, 4, 1.0), [bar]) == [(-0.75 * top, 0.75 * top, -0.75 * top)]
    assert run("HighLowVolumeNodes", (1, 4), [bar]) == [(-0.75 * top, -0.75 * top)]
    # A flat bar at the top of that range sits in the last bin.
    assert run("ProfileShape", (2, 4), [bar, (top, top, top, top, 9.0, 0)])[-1] == (1.0,)


def test_a_range_of_a_few_subnormals_places_prices_by_their_share_of_it():
    # The range is 3 of the smallest subnormals: divided by 8 bins the width rounds to 0.
    # The prices 0, 1/3, 2/3 and 3/3 of the way up fall in bins 0, 2, 5 and 7.
    tiny = 5e-324
    bars = [(p, p, p, p, v, 0) for p, v in ((0.0, 1.0), (tiny, 5.0), (2 * tiny, 1.0), (3 * tiny, 1.0))]
    assert run("SinglePrints", (4, 8), bars)[-1] == (4.0,)
    assert run("ProfileShape", (4, 8), bars)[-1] == (0.0,)  # the point of control is bin 2


# ---- naked points of control --------------------------------------------------------------------


def test_naked_pocs_are_left_by_blocks_and_taken_by_revisits():
    bars = [
        (10.5, 11.0, 10.0, 10.5, 1.0, 0),
        (10.5, 11.0, 10.0, 10.8, 1.0, 0),  # block over 10..11: [1, 1], 10.25 left
        (12.5, 13.0, 12.0, 12.5, 1.0, 0),
        (12.8, 13.0, 12.5, 12.8, 3.0, 0),  # block over 12..13: [0.5, 3.5], 12.75 left
        (11.5, 11.6, 11.5, 11.5, 1.0, 0),  # 10.25 and 12.75 equally near: the first left
        (12.0, 13.0, 10.0, 12.0, 0.0, 0),  # takes both; its block over 10..13 leaves 12.25
        (9.5, 12.5, 9.0, 9.5, 1.0, 0),     # takes 12.25: the close
        (9.5, 9.6, 9.4, 9.5, 1.0, 0),      # block over 9..12.5: [1.5, 0.5], 9.875 left
    ]
    assert run("NakedPoc", (2, 2), bars) == [None, (10.25,), (10.25,), (12.75,), (10.25,), (12.25,), (9.5,),
                                             (9.875,)]


def test_of_equally_near_naked_pocs_the_first_left_wins_from_above_too():
    bars = [(12.5, 13.0, 12.0, 12.5, 1.0, 0)] * 2 + [(10.5, 11.0, 10.0, 10.5, 1.0, 0)] * 2 + [
        (11.25, 11.25, 11.25, 11.25, 1.0, 0)]
    assert run("NakedPoc", (2, 2), bars)[-1] == (12.25,)


# ---- volume-weighted support and resistance ------------------------------------------------------


def vw_sr(n, bars):
    out = []
    for w in windows(bars, n):
        if w is None:
            out.append(None)
            continue
        volume = math.fsum(b[4] for b in w)
        if volume <= 0:
            out.append((math.fsum(b[2] for b in w) / n, math.fsum(b[1] for b in w) / n))
        else:
            out.append((math.fsum(b[2] * b[4] for b in w) / volume, math.fsum(b[1] * b[4] for b in w) / volume))
    return out


def close(a, b):
    return (a is None) == (b is None) and (a is None or all(math.isclose(x, y, rel_tol=1e-12) for x, y in zip(a, b)))


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("n", [1, 4, 9])
def test_volume_weighted_sr_against_fresh_sums(n, bars):
    got = run("VolumeWeightedSr", (n,), bars)
    assert all(close(g, e) for g, e in zip(got, vw_sr(n, bars)))


def test_volume_weighted_sr_on_a_window_that_traded_nothing():
    # 3.3 is lost in the rounding of 1e16 + 3.3: once both have left, a running sum keeps a
    # residue of volume, and the window must still count as having traded nothing.
    bars = [(1.0, 3.0, 1.0, 2.0, v, 0) for v in (1e16, 3.3)] + [(2.0, 6.0, 2.0, 4.0, 0.0, 0)] * 4
    assert run("VolumeWeightedSr", (3,), bars)[4:] == [(2.0, 6.0), (2.0, 6.0)]


# ---- opening ranges ----------------------------------------------------------------------------------


def test_initial_balance_and_opening_range_freeze_after_n_bars():
    bars = [(10.0, 11.0, 9.0, 10.5, 1.0, 0), (10.5, 12.0, 9.5, 11.0, 1.0, 0),
            (11.0, 15.0, 8.0, 14.0, 1.0, 0), (14.0, 14.5, 13.0, 13.5, 1.0, 0)]
    assert run("InitialBalance", (2,), bars) == [(11.0, 9.0), (12.0, 9.0), (12.0, 9.0), (12.0, 9.0)]
    assert run("OpeningRange", (2,), bars) == [(11.0, 9.0, 0.5), (12.0, 9.0, 0.5), (12.0, 9.0, 3.5),
                                               (12.0, 9.0, 3.0)]
    # The midpoint of the range does not overflow.
    assert run("OpeningRange", (1,), [(1e308, 1.7e308, 1e308, 1.5e308, 0.0, 0)]) == [
        (1.7e308, 1e308, 1.5e308 - 1.35e308)]


# ---- sessions ---------------------------------------------------------------------------------------------


def session_high_low(offset, bars):
    out, day = [], None
    for _, h, l, _, _, t in bars:
        key = (t // 1000 + offset * 60) // 86400
        if key != day:
            day, high, low = key, h, l
        else:
            high, low = max(high, h), min(low, l)
        out.append((high, low))
    return out


def session_range(offset, bars):
    out, day, blocks = [], None, {}
    for _, h, l, _, _, t in bars:
        seconds = t // 1000 + offset * 60
        if seconds // 86400 != day:
            day, blocks = seconds // 86400, {}
        block = (seconds % 86400) // 3600 // 8
        high, low = blocks.get(block, (h, l))
        blocks[block] = (max(high, h), min(low, l))
        out.append(tuple(blocks[b][0] - blocks[b][1] if b in blocks else 0.0 for b in range(3)))
    return out


def hourly_bars(seed, count, start_ms):
    rng = random.Random(seed)
    bars = []
    for o, h, l, c, v, _ in random_bars(seed, count):
        bars.append((o, h, l, c, v, start_ms + rng.randrange(0, 5 * HOUR_MS)))
        start_ms = bars[-1][5]
    return bars


SESSION_CASES = {
    "2023": (hourly_bars(41, 200, 1_699_920_000_000), [0, 90, -300]),
    "before 1970": (hourly_bars(42, 200, -5 * DAY_MS - 7), [0, 61, -61]),
    "int64 ends": ([(1.0, 2.0, 0.5, 1.5, 1.0, t) for t in (-(2**63), -(2**63) + 1, 2**63 - 1 - DAY_MS, 2**63 - 1)],
                   [0, 2**31 - 1, -(2**31)]),
}


@pytest.mark.parametrize("bars, offsets", SESSION_CASES.values(), ids=SESSION_CASES.keys())
def test_sessions_follow_the_days_and_hours_of_the_offset_clock(bars, offsets):
    for offset in offsets:
        assert run("SessionHighLow", (offset,), bars) == session_high_low(offset, bars)
        assert run("SessionRange", (offset,), bars) == session_range(offset, bars)


def test_session_range_at_the_asian_european_boundary():
    day = 1_699_920_000_000  # 2023-11-14 00:00 UTC
    bars = [(1.0, 3.0, 1.0, 2.0, 1.0, day + 7 * HOUR_MS + 59 * 60_000),
            (2.0, 2.5, 1.5, 2.0, 1.0, day + 8 * HOUR_MS),
            (2.0, 9.0, 1.0, 2.0, 1.0, day + DAY_MS)]
    assert run("SessionRange", (0,), bars) == [(2.0, 0.0, 0.0), (2.0, 1.0, 0.0), (8.0, 0.0, 0.0)]
    # An hour ahead, the 07:59 bar is in the European block.
    assert run("SessionRange", (60,), bars)[:2] == [(0.0, 2.0, 0.0), (0.0, 2.0, 0.0)]


# ---- construction -------------------------------------------------------------------------------------


@pytest.mark.parametrize("name, params, message", [
    ("VolumeProfile", (MAX_PERIOD + 1, 4), TOO_LONG),
    ("VolumeProfile", (5, MAX_PERIOD + 1), TOO_LONG),
    ("TpoProfile", (MAX_PERIOD + 1, 4), TOO_LONG),
    ("TpoProfile", (5, MAX_PERIOD + 1), TOO_LONG),
    ("ValueArea", (MAX_PERIOD + 1, 4, 2.0), TOO_LONG),
    ("ValueArea", (5, MAX_PERIOD + 1, 2.0), TOO_LONG),
    ("ValueArea", (5, 4, 0.0), "invalid period: value_area_pct must be in (0, 1]"),
    ("ValueArea", (5, 4, 1.0000000000000002), "invalid period: value_area_pct must be in (0, 1]"),
    ("CompositeProfile", (MAX_PERIOD + 1, 4, 2.0), TOO_LONG),
    ("CompositeProfile", (5, MAX_PERIOD + 1, -1.0), TOO_LONG),
    ("CompositeProfile", (5, 4, -0.5), "invalid parameter: value_area_pct must be in (0, 1]"),
    ("CompositeProfile", (5, 4, 1.5), "invalid parameter: value_area_pct must be in (0, 1]"),
    ("HighLowVolumeNodes", (MAX_PERIOD + 1, 4), TOO_LONG),
    ("HighLowVolumeNodes", (5, MAX_PERIOD + 1), TOO_LONG),
    ("ProfileShape", (MAX_PERIOD + 1, 2), TOO_LONG),
    ("ProfileShape", (5, 2), "invalid period: profile shape needs bins >= 3"),
    ("ProfileShape", (5, MAX_PERIOD + 1), TOO_LONG),
    ("SinglePrints", (MAX_PERIOD + 1, 4), TOO_LONG),
    ("SinglePrints", (5, MAX_PERIOD + 1), TOO_LONG),
    ("NakedPoc", (MAX_PERIOD + 1, 4), TOO_LONG),
    ("NakedPoc", (5, MAX_PERIOD + 1), TOO_LONG),
    ("VolumeWeightedSr", (MAX_PERIOD + 1,), TOO_LONG),
    ("InitialBalance", (MAX_PERIOD + 1,), TOO_LONG),
    ("OpeningRange", (MAX_PERIOD + 1,), TOO_LONG),
])
def test_construction_errors(name, params, message):
    assert refusal(name, params) == f"{name}: {message}"


def test_the_longest_windows_cost_nothing_until_bars_arrive():
    for name, params in [("ValueArea", (MAX_PERIOD, 3, 1.0)), ("NakedPoc", (MAX_PERIOD, 3)),
                         ("VolumeWeightedSr", (MAX_PERIOD,)), ("ProfileShape", (MAX_PERIOD, MAX_PERIOD)),
                         ("SessionRange", (-(2**31),))]:
        indicator = Indicator(name, params)
        indicator.update_bar(1.0, 2.0, 0.5, 1.5, 1.0, 0)
