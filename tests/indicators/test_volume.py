"""Volume and money-flow bar indicators against small naive implementations written here,
hand-worked bars, session boundaries on the bar timestamp, and the cases where a running sum
must not fake a value.

References that follow a member's formula in its own order of operations compare exactly:
the cumulative lines, the per-bar values, the exponential and Wilder smoothers (the fused
multiply-add of the exponential average is computed exactly with fractions) and the
cumulative VWAPs. References that sum a window afresh with math.fsum where the member keeps
a running sum compare with a relative tolerance.
"""

import math
import random
from datetime import datetime, timezone

import pytest

from _zentak_core import Indicator

from naive import (assert_components_close, ema, ids, MAX_PERIOD, per_window, run_bars as run, running_sum,
                   seeded, SWINGS, TOO_LONG, windows)
from walks import random_bars

# ---- bar sets --------------------------------------------------------------------------------

HOUR_MS = 3_600_000


def grid_bars(seed, count):
    """Bars on a coarse price grid, three hours apart: unchanged closes, bars without range,
    zero volumes and runs of them are common, so every tie and zero guard is exercised."""
    rng = random.Random(seed)
    bars, close, t = [], 50.0, 1_699_990_000_000
    for _ in range(count):
        t += 3 * HOUR_MS
        volume = rng.choice([0.0, 0.0, 1.0, 2.0, 5.0, 1000.0])
        if rng.random() < 0.15:
            bars.append((close, close, close, close, volume, t))
            continue
        open_ = close
        close = max(1.0, open_ + rng.choice([-1.0, -0.5, 0.0, 0.5, 1.0]))
        high = max(open_, close) + rng.choice([0.0, 0.5])
        low = min(open_, close) - rng.choice([0.0, 0.5])
        bars.append((open_, high, low, close, volume, t))
    return bars


BAR_SETS = {"walk": random_bars(31, 300), "grid": grid_bars(32, 300)}


def flat(price, volume=1.0, t=0):
    return (price, price, price, price, volume, t)


# ---- naive references: a bar list in, a list of None or values out -------------------------


def typical(bar):
    _, h, l, c, *_ = bar
    return (h + l + c) / 3


def pairs(bars):
    """(previous bar, bar) from the second bar on."""
    return zip(bars, bars[1:])


def money_flow_volume(bar):
    _, h, l, c, v, _ = bar
    return 0.0 if h == l else ((c - l) - (h - c)) / (h - l) * v


def obv(bars):
    total, out = 0.0, [0.0]
    for p, b in pairs(bars):
        total += b[4] if b[3] > p[3] else -b[4] if b[3] < p[3] else 0.0
        out.append(total)
    return out


def adl(bars):
    total, out = 0.0, []
    for b in bars:
        total += money_flow_volume(b)
        out.append(total)
    return out


def volume_price_trend(bars):
    total, out = 0.0, [0.0]
    for p, b in pairs(bars):
        if p[3] != 0:
            total += b[4] * (b[3] - p[3]) / p[3]
        out.append(total)
    return out


def volume_index(bars, moves):
    index, out = 1000.0, [1000.0]
    for p, b in pairs(bars):
        if p[3] != 0 and moves(b[4], p[4]):
            index = index * (b[3] - p[3]) / p[3] + index
        out.append(index)
    return out


def williams_line(bars):
    total, out = 0.0, [None]
    for p, (_, h, l, c, *_) in pairs(bars):
        pc = p[3]
        total += c - min(l, pc) if c > pc else c - max(h, pc) if c < pc else 0.0
        out.append(total)
    return out


def ad_oscillator(bars):
    line = williams_line(bars)
    out = [None]
    for w in windows(line[1:], 13):
        out.append(None if w is None else w[-1] - math.fsum(w) / 13)
    return out


def intraday_intensity(bars):
    return [v * (2 * c - h - l) / (h - l) if h > l else 0.0 for _, h, l, c, v, _ in bars]


def market_facilitation(bars):
    return [None if v == 0 else (h - l) / v for _, h, l, _, v, _ in bars]


def trade_volume_index(bars, min_tick):
    index, direction, out = 0.0, 0, [None]
    for p, b in pairs(bars):
        d = b[3] - p[3]
        direction = 1 if d > min_tick else -1 if d < -min_tick else direction
        index += b[4] * direction
        out.append(index)
    return out


def fast_less_slow(values, fast, slow):
    return [None if s is None else f - s for f, s in zip(ema(values, fast), ema(values, slow))]


def chaikin_oscillator(bars, fast, slow):
    return fast_less_slow(adl(bars), fast, slow)


def money_flow(w):
    volume = math.fsum(b[4] for b in w)
    return 0.0 if volume == 0 else math.fsum(money_flow_volume(b) for b in w) / volume


def mfi(bars, n):
    flows = [None]
    for p, b in pairs(bars):
        tp, ptp = typical(b), typical(p)
        flows.append((tp * b[4] if tp > ptp else 0.0, tp * b[4] if tp < ptp else 0.0))
    out = [None]
    for w in windows(flows[1:], n):
        if w is None:
            out.append(None)
            continue
        up, down = math.fsum(f[0] for f in w), math.fsum(f[1] for f in w)
        out.append((50.0 if up == 0 else 100.0) if down == 0 else 100 - 100 / (1 + up / down))
    return out


def force_index(bars, n):
    return ema([None] + [b[4] * (b[3] - p[3]) for p, b in pairs(bars)], n)


def ease_of_movement(bars, n):
    eases = []
    for p, b in pairs(bars):
        mid, pmid = (b[1] + b[2]) * 0.5, (p[1] + p[2]) * 0.5
        eases.append(0.0 if b[4] == 0 else (mid - pmid) * (b[1] - b[2]) * 100_000_000 / b[4])
    return [None] + [None if w is None else math.fsum(w) / n for w in windows(eases, n)]


def kvo(bars, fast, slow):
    forces, trend, cm = [None], 0, 0.0
    for p, b in pairs(bars):
        dm, pdm = b[1] - b[2], p[1] - p[2]
        s, ps = b[1] + b[2] + b[3], p[1] + p[2] + p[3]
        new = 1 if s > ps else -1 if s < ps else trend
        cm = (cm if new == trend else pdm) + dm
        trend = new
        forces.append(0.0 if cm == 0 else trend * b[4] * abs(2 * (dm / cm - 1)) * 100)
    return fast_less_slow(forces, fast, slow)


def vzo(bars, n):
    moves = [None] + [(b[4] if b[3] > p[3] else -b[4] if b[3] < p[3] else 0.0) for p, b in pairs(bars)]
    volumes = [None] + [b[4] for b in bars[1:]]
    return [None if v is None else (0.0 if v == 0 else 100 * s / v)
            for s, v in zip(ema(moves, n), ema(volumes, n))]


def tsv(bars, n):
    terms = [b[4] * (b[3] - p[3]) for p, b in pairs(bars)]
    return [None] + [None if w is None else math.fsum(w) for w in windows(terms, n)]


def volume_oscillator(bars, fast, slow):
    volumes = [b[4] for b in bars]
    out = []
    for f, s in zip(windows(volumes, fast), windows(volumes, slow)):
        if s is None:
            out.append(None)
            continue
        fa, sa = math.fsum(f) / fast, math.fsum(s) / slow
        out.append(0.0 if sa == 0 else 100 * (fa - sa) / sa)
    return out


def volume_rsi(bars, n):
    wilder = lambda x, m: ((n - 1) * m + x) / n  # noqa: E731
    ups = seeded([None] + [b[4] if b[3] > p[3] else 0.0 for p, b in pairs(bars)], n, wilder)
    downs = seeded([None] + [b[4] if b[3] < p[3] else 0.0 for p, b in pairs(bars)], n, wilder)
    return [None if u is None else (50.0 if u + d == 0 else 100 * u / (u + d)) for u, d in zip(ups, downs)]


def twiggs_money_flow(bars, n):
    flows = [None]
    for p, (_, h, l, c, v, _) in pairs(bars):
        th, tl = max(h, p[3]), min(l, p[3])
        flows.append((2 * c - th - tl) * v / (th - tl) if th > tl else 0.0)
    step = lambda x, m: m + (x - m) / n  # noqa: E731
    smoothed_flow = seeded(flows, n, step)
    smoothed_volume = seeded([None] + [b[4] for b in bars[1:]], n, step)
    return [None if v is None else (0.0 if v == 0 else f / v) for f, v in zip(smoothed_flow, smoothed_volume)]


def demand_index(bars, n):
    """Pressures from the second bar, against the averages of the up to n volumes and
    two-bar ranges held so far (both windows start on the second bar)."""
    price = [(2 * c + h + l) / 4 for _, h, l, c, *_ in bars]
    volumes, ranges, buying, selling = [], [], [None], [None]
    for i in range(1, len(bars)):
        p, b = bars[i - 1], bars[i]
        volumes = (volumes + [b[4]])[-n:]
        ranges = (ranges + [max(b[1], p[1]) - min(b[2], p[2])])[-n:]
        av, ar = math.fsum(volumes) / len(volumes), math.fsum(ranges) / len(ranges)
        low = min(price[i], price[i - 1])
        if av == 0 or ar == 0 or low == 0:
            buying.append(None)
            selling.append(None)
            continue
        x = 3 * price[i] / ar * abs((price[i] - price[i - 1]) / low)
        e, vn = math.exp(min(x, 88)), b[4] / av
        rose = price[i] > price[i - 1]
        buying.append(vn if rose else vn / e)
        selling.append(vn / e if rose else vn)
    out = []
    for bp, sp in zip(ema(buying, n), ema(selling, n)):
        if bp is None:
            out.append(None)
        else:
            out.append(100 * (1 - sp / bp) if bp > sp else -100 * (1 - bp / sp) if bp < sp else 0.0)
    return out


def better_volume(w):
    """The category of the newest bar of a window against the others."""
    *others, (o, h, l, c, v, _) = w
    if not others:
        return 0.0
    r = h - l
    climax = r * v > max((b[1] - b[2]) * b[4] for b in others)
    churns = [b[4] / (b[1] - b[2]) for b in others if b[1] > b[2]]
    churn = r > 0 and bool(churns) and v / r > max(churns)
    if climax:
        return 4.0 if churn else 3.0 if c >= o else -3.0
    if churn:
        return 2.0
    return 1.0 if v < min(b[4] for b in others) else 0.0


def day_of(t, offset_minutes):
    """The calendar day of a timestamp on the offset clock, by Python's floor division."""
    return (t // 1000 + offset_minutes * 60) // 86400


def session_vwap(bars, offset_minutes):
    out, day, weighted, volume = [], None, 0.0, 0.0
    for b in bars:
        if day_of(b[5], offset_minutes) != day:
            day, weighted, volume = day_of(b[5], offset_minutes), 0.0, 0.0
        weighted += typical(b) * b[4]
        volume += b[4]
        out.append(weighted / volume if volume > 0 else typical(b))
    return out


def vwap(bars):
    out, weighted, volume = [], 0.0, 0.0
    for b in bars:
        weighted += typical(b) * b[4]
        volume += b[4]
        out.append(None if volume == 0 else weighted / volume)
    return out


def vwap_bands(bars, k):
    out, shift, s1, s2, sv = [], typical(bars[0]), 0.0, 0.0, 0.0
    for b in bars:
        d = typical(b) - shift
        s1, s2, sv = s1 + b[4] * d, s2 + b[4] * (d * d), sv + b[4]
        if sv == 0:
            out.append(None)
            continue
        m = s1 / sv
        sigma = math.sqrt(max(s2 / sv - m * m, 0.0))
        out.append((shift + m + k * sigma, shift + m, shift + m - k * sigma, sigma))
    return out


def rolling_vwap(w):
    volume = math.fsum(b[4] for b in w)
    return None if volume == 0 else math.fsum(typical(b) * b[4] for b in w) / volume


def vwma(w):
    volume = math.fsum(b[4] for b in w)
    if volume > 0:
        return math.fsum(b[3] * b[4] for b in w) / volume
    return math.fsum(b[3] for b in w) / len(w)


def evwma(bars, n):
    out, value = [], None
    for w in windows(bars, n):
        if w is None:
            out.append(None)
            continue
        total, (*_, c, v, _) = math.fsum(b[4] for b in w), w[-1]
        previous = c if value is None else value
        value = (v * c + (total - v) * previous) / total if total > 0 else previous
        out.append(value)
    return out


def volume_width(height):
    def figure(w):
        average = math.fsum(b[4] for b in w) / len(w)
        return height(w[-1]), w[-1][4] / average if average > 0 else 0.0
    return figure


def single(values):
    return [None if v is None else (v,) for v in values]


def window_figure(figure, n):
    """A reference answering figure(window of the last n bars) once there are n bars."""
    return lambda bars: single(per_window(figure, n)(bars))


EXACT = [
    ("Obv", (), lambda b: single(obv(b))),
    ("Adl", (), lambda b: single(adl(b))),
    ("VolumePriceTrend", (), lambda b: single(volume_price_trend(b))),
    ("Nvi", (), lambda b: single(volume_index(b, lambda v, pv: v < pv))),
    ("Pvi", (), lambda b: single(volume_index(b, lambda v, pv: v > pv))),
    ("Wad", (), lambda b: single(williams_line(b))),
    ("IntradayIntensity", (), lambda b: single(intraday_intensity(b))),
    ("MarketFacilitationIndex", (), lambda b: single(market_facilitation(b))),
    ("TradeVolumeIndex", (0.0,), lambda b: single(trade_volume_index(b, 0.0))),
    ("TradeVolumeIndex", (0.75,), lambda b: single(trade_volume_index(b, 0.75))),
    ("ChaikinOscillator", (3, 10), lambda b: single(chaikin_oscillator(b, 3, 10))),
    ("ForceIndex", (13,), lambda b: single(force_index(b, 13))),
    ("ForceIndex", (1,), lambda b: single(force_index(b, 1))),
    ("Kvo", (34, 55), lambda b: single(kvo(b, 34, 55))),
    ("Kvo", (1, 2), lambda b: single(kvo(b, 1, 2))),
    ("Vzo", (14,), lambda b: single(vzo(b, 14))),
    ("VolumeRsi", (14,), lambda b: single(volume_rsi(b, 14))),
    ("VolumeRsi", (1,), lambda b: single(volume_rsi(b, 1))),
    ("TwiggsMoneyFlow", (21,), lambda b: single(twiggs_money_flow(b, 21))),
    ("BetterVolume", (20,), window_figure(better_volume, 20)),
    ("BetterVolume", (2,), window_figure(better_volume, 2)),
    ("BetterVolume", (1,), window_figure(better_volume, 1)),
    ("Vwap", (), lambda b: single(vwap(b))),
    ("AnchoredVwap", (), lambda b: single(vwap(b))),
    ("SessionVwap", (0,), lambda b: single(session_vwap(b, 0))),
    ("SessionVwap", (-300,), lambda b: single(session_vwap(b, -300))),
    ("SessionVwap", (345,), lambda b: single(session_vwap(b, 345))),
    ("VwapStdDevBands", (2.0,), lambda b: vwap_bands(b, 2.0)),
]

CLOSE = [
    ("AdOscillator", (), lambda b: single(ad_oscillator(b))),
    ("ChaikinMoneyFlow", (20,), window_figure(money_flow, 20)),
    ("ChaikinMoneyFlow", (1,), window_figure(money_flow, 1)),
    ("Mfi", (14,), lambda b: single(mfi(b, 14))),
    ("Mfi", (1,), lambda b: single(mfi(b, 1))),
    ("EaseOfMovement", (14,), lambda b: single(ease_of_movement(b, 14))),
    ("Tsv", (13,), lambda b: single(tsv(b, 13))),
    ("VolumeOscillator", (5, 10), lambda b: single(volume_oscillator(b, 5, 10))),
    ("DemandIndex", (10,), lambda b: single(demand_index(b, 10))),
    ("DemandIndex", (1,), lambda b: single(demand_index(b, 1))),
    ("RollingVwap", (20,), window_figure(rolling_vwap, 20)),
    ("Vwma", (20,), window_figure(vwma, 20)),
    ("Vwma", (1,), window_figure(vwma, 1)),
    ("Evwma", (20,), lambda b: single(evwma(b, 20))),
    ("CandleVolume", (5,), lambda b: per_window(volume_width(lambda x: x[3] - x[0]), 5)(b)),
    ("Equivolume", (5,), lambda b: per_window(volume_width(lambda x: x[1] - x[2]), 5)(b)),
]


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", EXACT, ids=ids(EXACT))
def test_exact_against_a_naive_reference(name, params, reference, bars):
    assert run(name, params, bars) == reference(bars)


@pytest.mark.parametrize("bars", BAR_SETS.values(), ids=BAR_SETS.keys())
@pytest.mark.parametrize("name, params, reference", CLOSE, ids=ids(CLOSE))
def test_close_to_a_naive_reference(name, params, reference, bars):
    assert_components_close(run(name, params, bars), reference(bars))


# ---- hand-worked bars ------------------------------------------------------------------------

# Close at the top of its range, then at the bottom of the same range, then a bar without
# range: money-flow volumes +2, -3 and 0.
TOP, BOTTOM, NO_RANGE = (9.0, 10.0, 8.0, 10.0, 2.0, 0), (9.0, 10.0, 8.0, 8.0, 3.0, 0), flat(9.0, 4.0)


@pytest.mark.parametrize(
    "name, params, bars, want",
    [
        ("Obv", (), [TOP, BOTTOM, NO_RANGE, NO_RANGE], [0.0, -3.0, 1.0, 1.0]),
        ("Adl", (), [NO_RANGE, TOP, BOTTOM, NO_RANGE], [0.0, 2.0, -1.0, -1.0]),
        ("Nvi", (), [TOP, BOTTOM], [1000.0, 1000.0]),
        # The close falls by a fifth on lower volume: only the negative index moves.
        ("Nvi", (), [flat(10.0, 5.0), flat(8.0, 1.0)], [1000.0, 800.0]),
        ("Pvi", (), [flat(10.0, 5.0), flat(8.0, 1.0)], [1000.0, 1000.0]),
        ("VolumePriceTrend", (), [flat(0.0, 1.0), flat(8.0, 1.0), flat(10.0, 2.0)], [0.0, 0.0, 0.5]),
        ("IntradayIntensity", (), [TOP, BOTTOM, NO_RANGE], [2.0, -3.0, 0.0]),
        ("ChaikinMoneyFlow", (2,), [TOP, BOTTOM, NO_RANGE], [None, -0.2, -3 / 7]),
        ("MarketFacilitationIndex", (), [TOP, flat(9.0, 0.0), (9.0, 10.0, 8.0, 9.0, 0.0, 0)], [1.0, None, None]),
        # Up from 10 to 11 above a low of 9: +2; down to 9 below a high of 12: -3.
        ("Wad", (), [flat(10.0), (9.0, 12.0, 9.0, 11.0, 1.0, 0), (9.0, 12.0, 9.0, 9.0, 1.0, 0)],
         [None, 2.0, -1.0]),
        # Changes of 0.5 within a tick of 1 keep the direction: 0 before any larger move.
        ("TradeVolumeIndex", (1.0,), [flat(10.0, 3.0), flat(10.5, 3.0), flat(12.0, 2.0), flat(11.5, 4.0)],
         [None, 0.0, 2.0, 6.0]),
        ("Vwma", (2,), [flat(3.0, 0.0), flat(6.0, 0.0), flat(10.0, 1.0)], [None, 4.5, 10.0]),
        ("RollingVwap", (2,), [flat(3.0, 0.0), flat(6.0, 0.0), flat(10.0, 1.0)], [None, None, 10.0]),
        ("Vwap", (), [flat(3.0, 0.0), flat(6.0, 1.0), flat(10.0, 3.0)], [None, 6.0, 9.0]),
        ("Evwma", (2,), [flat(3.0, 0.0), flat(6.0, 0.0), flat(10.0, 1.0), flat(4.0, 3.0)], [None, 6.0, 10.0, 5.5]),
        ("BetterVolume", (1,), [TOP, BOTTOM], [0.0, 0.0]),
        # Bar 3 has the largest range times volume and volume per range of the window.
        ("BetterVolume", (3,), [TOP, TOP, (9.0, 10.0, 8.0, 8.0, 9.0, 0), flat(9.0, 1.0)], [None, None, 4.0, 1.0]),
        ("Mfi", (2,), [flat(10.0), flat(10.0), flat(10.0)], [None, None, 50.0]),
        ("VolumeOscillator", (1, 2), [flat(1.0, 0.0), flat(1.0, 0.0), flat(1.0, 3.0)], [None, 0.0, 100.0]),
    ],
)
def test_hand_worked_bars(name, params, bars, want):
    indicator = Indicator(name, params)
    assert [indicator.update_bar(*b) for b in bars] == want


@pytest.mark.parametrize(
    "name, bars, want",
    [
        ("CandleVolume", [TOP, BOTTOM], [("body", -1.0), ("width", 1.2)]),
        ("Equivolume", [TOP, BOTTOM], [("height", 2.0), ("width", 1.2)]),
        ("CandleVolume", [flat(1.0, 0.0), flat(2.0, 0.0)], [("body", 0.0), ("width", 0.0)]),
    ],
)
def test_volume_width_bars(name, bars, want):
    indicator = Indicator(name, [2])
    for b in bars:
        indicator.update_bar(*b)
    assert indicator.outputs() == want


def test_vwap_bands_over_two_prices():
    # Typical prices 10 and 13 with volumes 1 and 2: VWAP 12, variance (4 + 2·1)/3 = 2.
    indicator = Indicator("VwapStdDevBands", [1.5])
    assert indicator.update_bar(*flat(10.0, 1.0)) == 10.0
    indicator.update_bar(*flat(13.0, 2.0))
    sigma = math.sqrt(2.0)
    names, values = zip(*indicator.outputs())
    assert names == ("upper", "middle", "lower", "stddev")
    assert values == pytest.approx((12 + 1.5 * sigma, 12.0, 12 - 1.5 * sigma, sigma))


# ---- sessions on the bar timestamp -----------------------------------------------------------


def ms(*when):
    return int(datetime(*when, tzinfo=timezone.utc).timestamp() * 1000)


@pytest.mark.parametrize(
    "offset, before, after",
    [
        (0, ms(2024, 3, 2) - 1, ms(2024, 3, 2)),
        (-300, ms(2024, 3, 2, 4, 59, 59), ms(2024, 3, 2, 5)),
        (330, ms(2024, 3, 1, 18, 29), ms(2024, 3, 1, 18, 30)),
        # Before 1970: a timestamp of -1 ms is the last millisecond of 1969-12-31.
        (0, -86_400_001, -86_400_000),
        (0, -1, 0),
    ],
)
def test_session_vwap_starts_a_new_day_at_midnight_of_its_clock(offset, before, after):
    indicator = Indicator("SessionVwap", [offset])
    first = [indicator.update_bar(*flat(p, 1.0, t)) for p, t in [(10.0, before - 60_000), (20.0, before)]]
    assert first == [10.0, 15.0]
    assert indicator.update_bar(*flat(40.0, 3.0, after)) == 40.0


def test_session_vwap_answers_the_typical_price_while_the_day_has_no_volume():
    indicator = Indicator("SessionVwap", [0])
    bars = [flat(10.0, 2.0, ms(2024, 1, 1, 12)), (5.0, 9.0, 3.0, 6.0, 0.0, ms(2024, 1, 2, 1)),
            flat(8.0, 0.0, ms(2024, 1, 2, 2)), flat(2.0, 1.0, ms(2024, 1, 2, 3))]
    assert [indicator.update_bar(*b) for b in bars] == [10.0, 6.0, 8.0, 2.0]


def test_session_vwap_treats_a_step_back_to_another_day_as_a_new_session():
    indicator = Indicator("SessionVwap", [0])
    bars = [flat(10.0, 1.0, ms(2024, 1, 2, 1)), flat(20.0, 1.0, ms(2024, 1, 2, 0, 30)),
            flat(30.0, 1.0, ms(2024, 1, 1, 23)), flat(50.0, 1.0, ms(2024, 1, 2, 2))]
    # The step back within the day continues the session; the one into the day before and
    # the return both start a new one.
    assert [indicator.update_bar(*b) for b in bars] == [10.0, 15.0, 30.0, 50.0]


@pytest.mark.parametrize("offset", [-(2**31), 0, 2**31 - 1])
def test_session_vwap_at_the_limits_of_the_timestamp(offset):
    lowest, highest = -(2**63), 2**63 - 1
    indicator = Indicator("SessionVwap", [offset])
    bars = [flat(1.0, 1.0, lowest), flat(3.0, 1.0, lowest + 1), flat(5.0, 1.0, highest),
            flat(7.0, 1.0, highest - 1), flat(9.0, 1.0, 0)]
    want = session_vwap(bars, offset)
    assert [indicator.update_bar(*b) for b in bars] == want
    assert want == [1.0, 2.0, 5.0, 6.0, 9.0]


# ---- sums that must not fake a value ---------------------------------------------------------

def ranged(volume, close=1.5):
    return (1.0, 2.0, 0.0, close, volume, 0)


def falling_then_rising():
    """Typical prices that fall with the swinging volumes, then rise on small ones."""
    prices = [1000.0, 999.0, 998.0, 997.0, 996.0, 997.0, 998.0, 999.0, 1000.0, 1001.0]
    return [flat(p, v) for p, v in zip(prices, [1.0] + SWINGS + [1.0] * 5)]


def rising_then_falling():
    return [flat(2000.0 - b[3], b[4]) for b in falling_then_rising()]


# Closes away from the middle of the range on the swinging volumes, then at the middle on
# small ones: money flow that sums to 0 on a window with volume.
MIDDLE = [ranged(v, c) for v, c in zip(SWINGS, [1.9, 0.3, 1.7, 0.1])] + [ranged(1.0, 1.0)] * 2


def alternating_then_still():
    """Closes and midpoints that swing on the swinging volumes, then stay put."""
    lows = [0.0, 1.0, 0.0, 1.0, 0.0] + [0.0] * 4
    return [(low + 1, low + 2, low, low + 1, v, 0) for low, v in zip(lows, [1.0] + SWINGS + [1.0] * 4)]


def test_fixtures_leave_a_residue_in_a_plain_running_sum():
    # The guards below are really exposed: plain running sums would not see zeros.
    assert running_sum(SWINGS + [0.0, 0.0], 2) != 0
    bars = falling_then_rising()
    down_flows = [typical(b) * b[4] if typical(b) < typical(p) else 0.0 for p, b in pairs(bars)]
    assert running_sum(down_flows, 4) != 0
    bars = rising_then_falling()
    up_flows = [typical(b) * b[4] if typical(b) > typical(p) else 0.0 for p, b in pairs(bars)]
    assert running_sum(up_flows, 4) != 0
    assert running_sum([money_flow_volume(b) for b in MIDDLE], 2) != 0
    bars = alternating_then_still()
    assert running_sum([b[4] * (b[3] - p[3]) for p, b in pairs(bars)], 4) != 0
    assert running_sum(EVWMA_VOLUMES, 2) != 0


@pytest.mark.parametrize("bars", [[ranged(v) for v in SWINGS + [0.0, 0.0]], MIDDLE], ids=["no volume", "no flow"])
def test_chaikin_money_flow_without_money_flow_is_zero(bars):
    assert run("ChaikinMoneyFlow", (2,), bars)[-1] == (0.0,)


@pytest.mark.parametrize("bars, want", [(falling_then_rising(), 100.0), (rising_then_falling(), 0.0)],
                         ids=["up-moves", "down-moves"])
def test_mfi_over_moves_one_way_is_exact(bars, want):
    assert run("Mfi", (4,), bars)[-2:] == [(want,), (want,)]


def test_tsv_over_unchanged_closes_is_exactly_zero():
    assert run("Tsv", (4,), alternating_then_still())[-1] == (0.0,)


@pytest.mark.parametrize(
    "name, params, want",
    [("RollingVwap", (2,), None), ("VolumeOscillator", (1, 2), (0.0,))],
)
def test_windows_of_zero_volume_are_seen_as_such(name, params, want):
    assert run(name, params, [ranged(v) for v in SWINGS + [0.0, 0.0]])[-1] == want


EVWMA_VOLUMES = [100000.1, 200000.3, 0.7, 0.1, 0.0, 0.0, 0.0]


def test_evwma_repeats_its_value_while_the_window_has_no_volume():
    bars = [ranged(v, c) for v, c in zip(EVWMA_VOLUMES, [1.0, 1.0, 0.5, 0.5, 1.5, 1.5, 1.0])]
    got = run("Evwma", (2,), bars)
    # Bar 5 still has volume in its window; bars 6 and 7 have none.
    assert got[-3] == got[-2] == got[-1]


def test_demand_index_answers_nothing_without_volume_and_resumes():
    indicator = Indicator("DemandIndex", [2])
    bars = [(9.0, 10.0, 8.0, 9.0, 0.0, 0)] * 3 + [(9.0, 11.0, 8.0, 10.0, 1.0, 0)] * 2
    answers = [indicator.update_bar(*b) for b in bars]
    # Bar 4: volumes 0, 1 and two-bar ranges 2, 3 in the windows; the price rises from 9 to
    # 9.75, so buying pressure 1/0.5 and selling pressure damped by e^x. Bar 5: price
    # unchanged, both pressures 1/1. Two of each seed the averages.
    x = 3 * 9.75 / 2.5 * abs(0.75 / 9)
    buying, selling = (2 + 1) / 2, (2 / math.exp(x) + 1) / 2
    assert answers[:4] == [None] * 4
    assert answers[4] == pytest.approx(100 * (1 - selling / buying), rel=1e-12)


# ---- construction ----------------------------------------------------------------------------

ONE_PERIOD = ["BetterVolume", "CandleVolume", "ChaikinMoneyFlow", "DemandIndex", "EaseOfMovement",
              "Equivolume", "Evwma", "ForceIndex", "Mfi", "RollingVwap", "Tsv", "TwiggsMoneyFlow",
              "VolumeRsi", "Vwma", "Vzo"]
FAST_SLOW = {"ChaikinOscillator": "Chaikin Oscillator needs fast < slow", "Kvo": "KVO needs fast < slow",
             "VolumeOscillator": "VolumeOscillator needs fast < slow"}

ERRORS = (
    [(name, [MAX_PERIOD + 1], TOO_LONG) for name in ONE_PERIOD]
    + [(name, [5, 5], f"invalid period: {text}") for name, text in FAST_SLOW.items()]
    + [(name, [MAX_PERIOD + 1, 5], TOO_LONG) for name in FAST_SLOW]
    + [(name, [3, MAX_PERIOD + 1], TOO_LONG) for name in FAST_SLOW]
    + [
        # The limits come before the order of the two periods.
        ("Kvo", [MAX_PERIOD + 2, MAX_PERIOD + 1], TOO_LONG),
        ("ChaikinOscillator", [10, 3], "invalid period: Chaikin Oscillator needs fast < slow"),
        ("Kvo", [34], "missing parameter #1"),
        ("Mfi", [0], "parameter #0 must be a positive integer, got 0"),
        ("TradeVolumeIndex", [-0.5],
         "invalid parameter: trade volume index min_tick must be finite and non-negative"),
        ("TradeVolumeIndex", [math.inf], "parameter #0 must be finite"),
        ("TradeVolumeIndex", [], "missing parameter #0"),
        ("SessionVwap", [2**31], "parameter #0 must be an i32, got 2147483648"),
        ("SessionVwap", [1.5], "parameter #0 must be an i32, got 1.5"),
        ("VwapStdDevBands", [math.nan], "parameter #0 must be finite"),
    ]
)


@pytest.mark.parametrize("name, params, message", ERRORS, ids=[f"{n}{p}" for n, p, _ in ERRORS])
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"


@pytest.mark.parametrize("params", [[0.0], [-0.0], [1e300]])
def test_trade_volume_index_accepts_any_non_negative_tick(params):
    assert Indicator("TradeVolumeIndex", params).warmup_period == 2


@pytest.mark.parametrize(
    "name, params, warmup",
    [(name, [MAX_PERIOD], MAX_PERIOD) for name in ["BetterVolume", "CandleVolume", "ChaikinMoneyFlow",
                                                   "Equivolume", "Evwma", "RollingVwap", "Vwma"]]
    + [(name, [MAX_PERIOD], MAX_PERIOD + 1) for name in ["DemandIndex", "EaseOfMovement", "ForceIndex", "Mfi",
                                                         "Tsv", "TwiggsMoneyFlow", "VolumeRsi", "Vzo"]]
    + [
        ("ChaikinOscillator", [MAX_PERIOD - 1, MAX_PERIOD], MAX_PERIOD),
        ("VolumeOscillator", [MAX_PERIOD - 1, MAX_PERIOD], MAX_PERIOD),
        ("Kvo", [MAX_PERIOD - 1, MAX_PERIOD], MAX_PERIOD + 1),
        ("AdOscillator", [], 14),
        ("Wad", [], 2),
        ("TradeVolumeIndex", [0.1], 2),
    ]
    + [(name, [], 1) for name in ["Obv", "Adl", "VolumePriceTrend", "Nvi", "Pvi", "IntradayIntensity",
                                  "MarketFacilitationIndex", "Vwap", "AnchoredVwap"]]
    + [("SessionVwap", [0], 1), ("VwapStdDevBands", [2.0], 1)],
    ids=lambda v: v if isinstance(v, str) else None,
)
def test_declared_warmups_and_the_longest_windows(name, params, warmup):
    # The windows grow with the bars: instances of 2^24 bars would not fit otherwise.
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    if warmup > 50:
        assert all(indicator.update_bar(*b) is None for b in random_bars(9, 50))
