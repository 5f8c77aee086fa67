"""Time from Ctrl-C (SIGINT from another process) to the KeyboardInterrupt of a long load and a
long play, and how long the same commands take when left alone.

    python bench/interrupt_latency.py [--records N]
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time


from _zentak_timemachine import TimeMachine  # noqa: E402


def log_text(records):
    line = ('{"ts": 0, "symbol": "S", "feed": {"kind": "market", "type": "trade", "symbol": ["B", "Q"], '
            '"price": "100.5", "quantity": "1.25", "aggressor": "Buy", "timestamp": 0}}')
    return "\n".join(line.replace('"ts": 0', f'"ts": {t}').replace('"S"', f'"{"ABCDEFGH"[t % 8]}"')
                     for t in range(records))


def interrupted(handle, command, delay):
    """Seconds from the signal to the KeyboardInterrupt."""
    def handler(signum, frame):
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGINT, handler)
    try:
        start = time.perf_counter()
        subprocess.Popen(["sh", "-c", f"sleep {delay}; kill -INT {os.getpid()}"])
        try:
            handle.command(command)
            return None
        except KeyboardInterrupt:
            # The signal left the other process `delay` after the start, give or take its start-up.
            return time.perf_counter() - start - delay
    finally:
        signal.signal(signal.SIGINT, previous)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--records", type=int, default=1_000_000)
    args = parser.parse_args()
    load = json.dumps({"cmd": "load", "data": log_text(args.records)})
    play = json.dumps({"cmd": "play", "from": 0, "to": args.records, "step": 50})
    handle = TimeMachine('{"indicators":[["Sma",[20]]]}')
    start = time.perf_counter()
    handle.command(load)
    print(f"load of {args.records} records alone: {time.perf_counter() - start:.2f} s")
    print(f"load interrupted after 0.5 s: KeyboardInterrupt {interrupted(handle, load, 0.5) * 1000:.0f} ms later")
    start = time.perf_counter()
    handle.command(play)
    print(f"play of {args.records // 50 + 1} times alone: {time.perf_counter() - start:.2f} s")
    print(f"play interrupted after 0.5 s: KeyboardInterrupt {interrupted(handle, play, 0.5) * 1000:.0f} ms later")
    return 0


if __name__ == "__main__":
    sys.exit(main())
