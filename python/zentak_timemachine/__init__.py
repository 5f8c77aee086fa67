"""Replay a recorded market-data log and see the market at any moment."""

from __future__ import annotations

import json
import os
from pathlib import Path
from typing import Any, Union

from _zentak_core import input_kind
from _zentak_timemachine import TimeMachine, __version__, version

from .indicators import Indicator, IndicatorInfo, Parameter, compute, indicator_info, indicator_names

__all__ = ["TimeMachine", "version", "__version__", "Indicator", "IndicatorInfo", "Parameter", "compute",
           "indicator_info", "input_kind", "indicator_names", "open_log", "read_log", "SAMPLE_LOG"]

# Three symbols, a few thousand records of every kind the generator writes. Made with
#   python bench/generate_log.py --records 3000 --symbols 3 --seed 1 --snapshot-every 25
SAMPLE_LOG: Path = Path(__file__).parent / "data" / "sample.jsonl"

Spec = Union[str, dict[str, Any], list[Any], None]


def read_log(path: str | os.PathLike[str]) -> str:
    """The text of a JSON-lines log file, line ends kept as they are."""
    # Bytes, then UTF-8: text mode would turn a lone carriage return into a line break.
    with open(path, "rb") as f:
        return f.read().decode("utf-8")


def open_log(path: str | os.PathLike[str], spec: Spec = None) -> TimeMachine:
    """A TimeMachine built from `spec` (JSON text, a dict or list, or None for the defaults)
    with the log file at `path` loaded.

    Raises ValueError for a refused spec and RuntimeError for a log that does not load,
    with the engine's message.
    """
    spec_json = spec if isinstance(spec, str) else json.dumps({} if spec is None else spec)
    machine = TimeMachine(spec_json)
    machine.command(json.dumps({"cmd": "load", "data": read_log(path)}, ensure_ascii=False))
    return machine
