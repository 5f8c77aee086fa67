"""Replay a recorded market-data log and see the market at any moment."""

from _zentak_timemachine import TimeMachine, __version__, version

__all__ = ["TimeMachine", "version", "__version__"]
