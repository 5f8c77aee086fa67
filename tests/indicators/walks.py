"""Seeded input series shared by the indicator tests."""

import random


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
