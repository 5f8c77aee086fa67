"""Seeded input series shared by the indicator tests."""

import math
import random
import struct


def random_walk(seed, count, start=100.0):
    """A positive random walk: every member accepts it, GeometricMa included."""
    rng = random.Random(seed)
    values, x = [], start
    for _ in range(count):
        x = max(1e-3, x + rng.gauss(0.0, 1.0))
        values.append(x)
    return values


def random_bars(seed, count, start=100.0, step_ms=900_000):
    """Valid bars on a positive random walk: (open, high, low, close, volume, timestamp),
    one every 15 minutes from 2023-11-14 00:00 UTC, so session and calendar members see
    several days."""
    rng = random.Random(seed)
    bars, close = [], start
    for i in range(count):
        open_ = close
        close = max(1e-3, open_ + rng.gauss(0.0, 1.0))
        high = max(open_, close) + rng.random()
        low = max(1e-4, min(open_, close) - rng.random())
        bars.append((open_, high, low, close, rng.uniform(0.0, 1000.0), 1_699_920_000_000 + step_ms * i))
    return bars


def bar_columns_with_faults(seed, count):
    """Valid OHLCV bars on a random walk, with refused rows sprinkled in: non-finite
    prices, a high below the low, a negative volume, and gaps in the reference."""
    rng = random.Random(seed)
    columns = {key: [] for key in ("open", "high", "low", "close", "volume", "timestamp", "reference")}
    x = 100.0
    for i in range(count):
        o, x = x, max(1e-3, x + rng.gauss(0.0, 1.0))
        high = max(o, x) + rng.random()
        low = max(1e-4, min(o, x) - rng.random())
        row = {"open": o, "high": high, "low": low, "close": x, "volume": rng.uniform(0.0, 5.0),
               "timestamp": 1_700_000_000_000 + 60_000 * i, "reference": rng.uniform(0.5, 2.0)}
        fault = rng.random()
        if fault < 0.02:
            row["close"] = rng.choice([math.nan, math.inf, -math.inf])
        elif fault < 0.03:
            row["high"], row["low"] = row["low"], row["high"] + 1.0
        elif fault < 0.04:
            row["volume"] = -1.0
        elif fault < 0.05:
            row["reference"] = math.nan
        for key, value in row.items():
            columns[key].append(value)
    return columns


def same_bits(streamed, batch):
    """None is NaN in a batch; anything else must be the identical double (so -0.0 != 0.0)."""
    if streamed is None or math.isnan(streamed):
        return math.isnan(batch)
    return struct.pack("<d", streamed) == struct.pack("<d", batch)


def mismatches(streamed, batch):
    return [i for i, (s, b) in enumerate(zip(streamed, batch)) if not same_bits(s, b)]


def flat(price):
    return (price, price, price, price, 0.0, 0)


def bar(high, low, close=None):
    close = low if close is None else close
    return (close, high, low, close, 0.0, 0)


def stepped_bars(seed, count):
    """Bars on a coarse price grid with flat runs: equal highs and lows, equal up and down
    moves and zero ranges are common, so ties and guards are exercised."""
    rng = random.Random(seed)
    bars, close = [], 50.0
    for _ in range(count):
        if rng.random() < 0.15:
            bars.append(flat(close))
            continue
        open_ = close
        close = max(1.0, open_ + rng.choice([-1.0, -0.5, 0.0, 0.5, 1.0]))
        high = max(open_, close) + rng.choice([0.0, 0.5])
        low = min(open_, close) - rng.choice([0.0, 0.5])
        bars.append((open_, high, low, close, 1.0, 0))
    return bars


def sawtooth_bars(count):
    """Runs of steadily falling and rising bars, longer and shorter than the windows: the
    oldest bar of a window keeps holding the extreme that leaves it next."""
    bars, price, step, run_length, left = [], 100.0, -0.75, 3, 3
    for _ in range(count):
        if left == 0:
            step, run_length = -step, run_length % 40 + 7
            left = run_length
        left -= 1
        price += step
        bars.append((price - step / 5, price + 0.25, price - 0.25, price, 1.0, 0))
    return bars
