"""Replay a recorded market-data log and see the market at any moment."""

from __future__ import annotations

import os
from pathlib import Path

from _zentak_core import input_kind
from _zentak_timemachine import TimeMachine, __version__, version

from .indicators import Indicator, IndicatorInfo, Parameter, compute, indicator_info, indicator_names
from .replay import Replay, open_log
from .sources import LogReadError

__all__ = ["TimeMachine", "version", "__version__", "Indicator", "IndicatorInfo", "Parameter", "compute",
           "indicator_info", "input_kind", "indicator_names", "open_log", "Replay", "LogReadError", "read_log",
           "SAMPLE_LOG"]

# Three symbols, a few thousand records of every kind the generator writes. Made with
#   python bench/generate_log.py --records 3000 --symbols 3 --seed 1 --snapshot-every 25
SAMPLE_LOG: Path = Path(__file__).parent / "data" / "sample.jsonl"


def read_log(path: str | os.PathLike[str]) -> str:
    """The text of a JSON-lines log file, line ends kept as they are."""
    # Bytes, then UTF-8: text mode would turn a lone carriage return into a line break.
    with open(path, "rb") as f:
        return f.read().decode("utf-8")
