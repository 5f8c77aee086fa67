"""Ctrl-C during a long command: the command stops between chunks of work, raises what the
signal handler raised, and leaves the handle as it was.

The handler proves it ran inside the command: there the handle is still in use, so a command
on it is refused with "Already borrowed"; run after the command it would be answered."""

import json
import os
import signal
import subprocess

import pytest

from _zentak_timemachine import TimeMachine
from market_log import load, run, trade

SYMBOLS = "ABCDEFGH"


@pytest.fixture
def interrupt_soon():
    """Arms a SIGINT 50 ms ahead, with a handler that notes whether it ran inside the command. The
    signal comes from another process: a thread of this one would wait for the interpreter lock,
    which the command holds."""
    seen = {}
    previous = signal.getsignal(signal.SIGINT)

    def arm(handle):
        def handler(signum, frame):
            try:
                run(handle, cmd="version")
                seen["inside"] = False
            except RuntimeError as error:
                seen["inside"] = str(error) == "Already borrowed"
            raise KeyboardInterrupt

        signal.signal(signal.SIGINT, handler)
        return subprocess.Popen(["sh", "-c", f"sleep 0.05; kill -INT {os.getpid()}"])

    yield arm, seen
    signal.signal(signal.SIGINT, previous)


def big_log(records):
    # One line per record, symbols interleaved; loading takes about a second.
    line = trade(0, "100.5", "1.25", symbol="S")
    return "\n".join(line.replace('"ts": 0', f'"ts": {t}').replace('"S"', f'"{SYMBOLS[t % 8]}"')
                     for t in range(records))


def test_interrupted_load_keeps_the_previous_log(interrupt_soon):
    arm, seen = interrupt_soon
    handle = TimeMachine("{}")
    load(handle, [trade(5, "1", symbol="OLD")])
    command = json.dumps({"cmd": "load", "data": big_log(600_000)})
    sender = arm(handle)
    with pytest.raises(KeyboardInterrupt):
        handle.command(command)
    sender.wait()
    assert seen == {"inside": True}
    assert list(json.loads(run(handle, cmd="seek", ts=10**9))["symbols"]) == ["OLD"]


def test_interrupted_play_leaves_the_handle_usable(interrupt_soon):
    arm, seen = interrupt_soon
    handle = TimeMachine('{"indicators":[["MedianMa",[1000]]]}')
    handle.command(json.dumps({"cmd": "load", "data": big_log(200_000)}))
    command = json.dumps({"cmd": "play", "from": 0, "to": 200_000, "step": 1})
    sender = arm(handle)
    with pytest.raises(KeyboardInterrupt):
        handle.command(command)
    sender.wait()
    assert seen == {"inside": True}
    assert json.loads(run(handle, cmd="seek", ts=7))["symbols"]["H"]["last"] == 100.5
