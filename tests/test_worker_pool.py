"""The worker pool: it goes on with the threads the system lets it start, and ZENTAK_THREADS is
held to 1..256."""

import os
import subprocess
import sys
import textwrap

import pytest

from cpp_drivers import driver_path


@pytest.mark.parametrize("starts, threads", [(0, 1), (3, 4), (100, 16)])
def test_pool_goes_on_with_the_threads_it_could_start(starts, threads):
    # The system refuses every thread after the first `starts`; the loop must still run every
    # item (a pool that waited for its missing threads would never return).
    result = subprocess.run([driver_path("worker_pool_driver"), str(starts), "1000"], capture_output=True,
                            text=True, timeout=60, env=dict(os.environ, ZENTAK_THREADS="16"))
    assert result.stdout == f"threads {threads} items 1000\n", result.stderr


def test_thread_count_outside_its_range_is_refused():
    # The pool is built on the first query that finds a valid setting, so one process can try
    # every refused value first.
    script = textwrap.dedent("""
        import os, sys
        sys.path.insert(0, sys.argv[1])
        from _zentak_timemachine import TimeMachine
        from market_log import load, run, trade
        handle = TimeMachine("{}")
        load(handle, [trade(1, "1", symbol=s) for s in "AB"])
        for value in ["0", "257", "100000", "-1", "2x", ""]:
            os.environ["ZENTAK_THREADS"] = value
            try:
                run(handle, cmd="seek", ts=1)
                print("answered")
            except RuntimeError as error:
                print(error)
        os.environ["ZENTAK_THREADS"] = "256"
        print(sorted(__import__("json").loads(run(handle, cmd="seek", ts=1))["symbols"]))
    """)
    env = {k: v for k, v in os.environ.items() if k != "ZENTAK_THREADS"}
    out = subprocess.run([sys.executable, "-c", script, os.path.dirname(__file__)], check=True,
                         capture_output=True, text=True, timeout=120, env=env).stdout.splitlines()
    assert out == [f'bad spec: ZENTAK_THREADS must be a whole number from 1 to 256, not "{value}"'
                   for value in ["0", "257", "100000", "-1", "2x", ""]] + ["['A', 'B']"]
