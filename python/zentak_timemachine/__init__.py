"""Replay a recorded market-data log and see the market at any moment."""

from _zentak_core import Indicator, compute, indicator_names, input_kind
from _zentak_timemachine import TimeMachine, __version__, version

__all__ = ["TimeMachine", "version", "__version__", "Indicator", "input_kind", "indicator_names"]
