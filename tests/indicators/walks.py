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
