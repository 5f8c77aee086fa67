"""The window primitives through their C++ driver: the sorted window against a plain sorted
vector, and every allocating primitive under injected allocation failures."""

import subprocess

import pytest

from cpp_drivers import driver_path


def run_driver(*args):
    result = subprocess.run([driver_path("primitives_driver"), *map(str, args)], capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    return result.stdout.splitlines()


# Window lengths around the leaf and node sizes of the tree, with few distinct values (long runs of
# equal values straddling nodes) and with many.
@pytest.mark.parametrize("n, distinct, count", [
    (1, 3, 200), (2, 1, 200), (5, 2, 500), (63, 4, 3000), (64, 40, 3000), (65, 1000, 3000), (257, 3, 5000),
    (1000, 500, 8000), (20000, 7, 60000), (20000, 10**6, 60000),
])
def test_sorted_window_matches_a_sorted_vector(n, distinct, count):
    assert run_driver("sorted", n, distinct, count) == [f"ok sorted {n}"]


def test_failed_allocation_leaves_every_primitive_as_it_was():
    lines = run_driver("faults")
    assert lines and all(line.startswith("ok ") for line in lines), lines
