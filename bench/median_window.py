"""Time of the rolling median over a long window: MedianMa with period 2^18 over 2^19 values,
through compute(), and the same for a few other periods to show how the cost grows.

    python bench/median_window.py            # prints one line per period
"""

import array
import random
import sys
import time

from _zentak_core import compute


def seconds(period, count, values):
    closes = array.array("d", values[:count])
    start = time.perf_counter()
    compute("MedianMa", [period], closes)
    return time.perf_counter() - start


def main():
    rng = random.Random(1)
    values = [rng.gauss(100.0, 5.0) for _ in range(2**19)]
    for period in (14, 2**10, 2**14, 2**18):
        best = min(seconds(period, len(values), values) for _ in range(3))
        print(f"MedianMa({period}) over {len(values)} values: {best:.3f} s "
              f"({best / len(values) * 1e9:.0f} ns per value)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
