"""The registry's names and kinds, and the factory's parameter readers and messages."""

import math

import pytest

from _zentak_core import Indicator, indicator_names, input_kind


def refusal(name, params):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    return str(error.value)


def test_names_are_the_497_sorted_by_byte():
    names = indicator_names()
    assert len(names) == 497 == len(set(names))
    assert names == sorted(names, key=lambda n: n.encode())
    assert all(2 <= len(n) <= 26 and n.isalnum() and n[0].isupper() for n in names)


def test_kind_counts():
    kinds = [input_kind(n) for n in indicator_names()]
    assert {k: kinds.count(k) for k in set(kinds)} == {0: 446, 1: 8, 2: 7, 3: 3, 4: 16, 5: 15, None: 2}


@pytest.mark.parametrize(
    "name, kind",
    [
        ("Sma", 0),
        ("Beta", 0),  # reads the reference series but is still a single-series name
        ("EstimatedLeverageRatio", 0),
        ("Vpin", 1),
        ("OrderFlowImbalance", 2),
        ("KylesLambda", 3),
        ("FundingRate", 4),
        ("OIWeighted", 4),
        ("Trin", 5),
        ("Bollinger", None),
        ("Macd", None),
        ("sma", None),
        ("SMA", None),
        ("Sma ", None),
        (" Sma", None),
        ("S", None),
        ("", None),
        ("A" * 27, None),
        ("Sma\x00", None),
        ("Smá", None),
        ("\udc80", None),
    ],
)
def test_input_kind(name, kind):
    assert input_kind(name) == kind


# "Sma" reads one int; "Alma" int, float, float; "Jma" int, float, u32.
MESSAGES = [
    ("Sma", [], "Sma: missing parameter #0"),
    ("Alma", [9, 0.85], "Alma: missing parameter #2"),
    ("Sma", [14.5], "Sma: parameter #0 must be a positive integer, got 14.5"),
    ("Sma", [0], "Sma: parameter #0 must be a positive integer, got 0"),
    ("Sma", [-3], "Sma: parameter #0 must be a positive integer, got -3"),
    ("Sma", [-0.0], "Sma: parameter #0 must be a positive integer, got -0"),
    ("Sma", [3.0000000000000004], "Sma: parameter #0 must be a positive integer, got 3.0000000000000004"),
    ("Sma", [0.1], "Sma: parameter #0 must be a positive integer, got 0.1"),
    ("Sma", [-1e21], "Sma: parameter #0 must be a positive integer, got -1" + "0" * 21),
    ("Sma", [math.nan], "Sma: parameter #0 must be finite"),
    ("Sma", [math.inf], "Sma: parameter #0 must be finite"),
    ("Sma", [-(10**400)], "Sma: parameter #0 must be finite"),
    ("Alma", [9, -math.inf, 6], "Alma: parameter #1 must be finite"),
    ("Jma", [7, 0, -1], "Jma: parameter #2 must be a u32, got -1"),
    ("Jma", [7, 0, 4294967296], "Jma: parameter #2 must be a u32, got 4294967296"),
    ("Jma", [7, 0, 2.5], "Jma: parameter #2 must be a u32, got 2.5"),
    ("Jma", [7, 0, 1e21], "Jma: parameter #2 must be a u32, got 1" + "0" * 21),
    ("Jma", [7, 0, -5e-324], "Jma: parameter #2 must be a u32, got -0." + "0" * 323 + "5"),
    ("Jma", [7, math.nan, 2], "Jma: parameter #1 must be finite"),
    # Readers accept; the indicator's own limits refuse.
    ("Jma", [7, 0, -0.0], "Jma: invalid period: JMA power must be in 1..=4"),
    ("Jma", [7, 0, 5], "Jma: invalid period: JMA power must be in 1..=4"),
    ("Sma", [1e-300], "Sma: period must be greater than zero"),  # within 2^-52 of 0
    ("Sma", [16777217], "Sma: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Sma", [2.0**64 + 2.0**12], "Sma: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Sma", [10**20], "Sma: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Ema", [1e300], "Ema: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Alma", [1e-300, 2, -1], "Alma: period must be greater than zero"),
    ("Alma", [9, 1.5, 6], "Alma: invalid period: ALMA offset must be a finite value in [0, 1]"),
    ("Alma", [9, -0.1, 6], "Alma: invalid period: ALMA offset must be a finite value in [0, 1]"),
    ("Alma", [9, 0.5, 0], "Alma: invalid period: ALMA sigma must be a finite positive value"),
    ("T3", [5, 1.01], "T3: invalid period: T3 volume factor must be a finite value in [0.0, 1.0]"),
    ("GeneralizedDema", [5, -0.5], "GeneralizedDema: invalid period: GD volume factor must be a finite value in [0.0, 1.0]"),
    ("Frama", [1], "Frama: invalid period: FRAMA period must be at least 2"),
    ("Frama", [3], "Frama: invalid period: FRAMA period must be even"),
    ("Frama", [16777218], "Frama: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Kama", [10, 30, 30], "Kama: invalid period: KAMA fast period must be strictly less than slow"),
    ("Kama", [16777217, 2, 30], "Kama: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("Vidya", [9, 16777217], "Vidya: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
    ("HoltWinters", [0, 0.5], "HoltWinters: invalid period: HoltWinters alpha must be in (0.0, 1.0]"),
    ("HoltWinters", [1, 1.5], "HoltWinters: invalid period: HoltWinters beta must be in (0.0, 1.0]"),
    ("Vpin", [0.5], "Vpin: missing parameter #1"),
    ("Vpin", [0.5, 2.5], "Vpin: parameter #1 must be a positive integer, got 2.5"),
    ("Vpin", [0.5, 2], "Vpin: needs the trades of each bar, an input this library does not provide yet"),
    ("Beta", [20], "Beta: needs a paired reference series, an input this library does not provide yet"),
    ("Sma ", [3], "unknown indicator: Sma "),
    ("sma", [3], "unknown indicator: sma"),
    ("", [], "unknown indicator: "),
]


@pytest.mark.parametrize("name, params, message", MESSAGES, ids=[m[2][:60] for m in MESSAGES])
def test_factory_messages(name, params, message):
    assert refusal(name, params) == message


@pytest.mark.parametrize(
    "name, params, warmup",
    [
        ("Sma", [14, 99], 14),  # values past the layout are ignored
        ("Sma", [1.0000000000000002], 1),  # within 2^-52 of an integer
        ("Sma", [16777216], 16777216),
        ("Kama", [10, 2, 2**64], 11),  # fast and slow only set factors
        ("Vidya", [2.0**70, 5], 6),  # the period only sets the factor
        ("Jma", [7, 1e300, 4], 1),
        ("EstimatedLeverageRatio", [1, 2, 3], 1),
    ],
)
def test_accepted_parameter_lists(name, params, warmup):
    assert Indicator(name, params).warmup_period == warmup


def test_kama_refuses_a_zero_period_in_any_position():
    # A positive number within 2^-52 of zero is the only way to pass a zero period.
    for params in ([1e-300, 2, 30], [10, 1e-300, 30], [10, 2, 1e-300]):
        assert refusal("Kama", params) == "Kama: period must be greater than zero"


def test_every_name_without_kind_zero_is_refused_after_its_parameters_are_read():
    for name in indicator_names():
        kind = input_kind(name)
        if kind in (None, 0):
            continue
        assert refusal(name, [2] * 9).startswith(f"{name}: needs ")
        empty = refusal(name, [])
        assert empty == f"{name}: missing parameter #0" or empty.startswith(f"{name}: needs ")
