"""Calls a user makes with numpy and pandas inputs: the type checkers must accept them all."""

from __future__ import annotations

import copy

import numpy as np
import pandas as pd

import _zentak_core
import zentak_timemachine as zt
from zentak_timemachine import Indicator, IndicatorInfo, compute, indicator_info

closes = np.linspace(100.0, 110.0, 50)
frame = pd.DataFrame({"open": closes, "high": closes + 1, "low": closes - 1, "close": closes})

sma = compute("Sma", [14], closes)
from_list = compute("Sma", [3], [1.0, 2.0, 3.0])
from_float32 = compute("Ema", (5,), closes.astype(np.float32))
from_ints = compute("Ema", {"period": 5}, np.arange(10))
from_series = compute("Sma", [3], frame["close"])
from_frame = compute("MacdIndicator", data=frame, fast=12, slow=26, signal=9)
with_columns = compute("Sma", [3], close=closes, high=closes + 1, timestamp=np.arange(50, dtype=np.int64))
last: float = float(np.asarray(sma)[-1])

macd = Indicator("MacdIndicator", fast=12, slow=26, signal=9)
positional = Indicator("Sma", [14])
by_mapping = Indicator("Sma", {"period": 14})
value: float | None = macd.update(101.5)
bar_value: float | None = positional.update_bar(1.0, 2.0, 0.5, 1.5, 10.0, 1_700_000_000_000)
components: list[tuple[str, float]] = macd.outputs()
names: tuple[str, ...] = macd.output_names
warmup: int = macd.warmup_period
what_if = macd.copy()
also = copy.copy(macd)
deep = copy.deepcopy(macd)
same_type: Indicator = what_if

info: IndicatorInfo = indicator_info("Macd")
parameter_names: list[str | None] = [p.name for p in info.parameters]
computing: list[str] = zt.indicator_names(computing=True)
kind: int | None = zt.input_kind("Sma")

replay: zt.Replay = zt.open_log(zt.SAMPLE_LOG, {"book_depth": 3}, skip_bad_lines=True)
report: dict[str, object] = replay.seek(np.int64(2710))
reports = [r["ts"] for r in replay.play(1000, 2000, 100)]
texts: list[str] = list(replay.play_json(1000, 2000, 100, progress=lambda phase, done, total: None))
table: pd.DataFrame = replay.to_frame(1000, 2000, 100)
symbols: list[str] = replay.symbols
first: int | None = replay.first_ts
answer: str = replay.machine.load(b"", skip_bad_lines=True, progress=print)
counts = replay.info()["kinds"]

# The extension module itself takes numpy arrays on every Python version.
raw = _zentak_core.compute("Sma", [3], closes)

# Calls the checkers must refuse (an unneeded ignore fails the check).
wrong_name = Indicator(5)  # type: ignore[arg-type]
wrong_update = positional.update("1.0")  # type: ignore[arg-type]
wrong_time = replay.seek("2710")  # type: ignore[arg-type]
