"""Indicator lanes inside the fold: admission, labels and reported values."""

import json

import pytest

import _zentak_core
from _zentak_timemachine import TimeMachine
from market_log import funding, load, run, snapshot, ticker, trade

PAIR_SERIES = ["Alpha", "Beta", "BetaNeutralSpread", "Cointegration", "DistanceSsd", "GrangerCausality",
               "HasbrouckInformationShare", "InformationRatio", "KalmanHedgeRatio", "KendallTau",
               "LeadLagCrossCorrelation", "OuHalfLife", "PairSpreadZScore", "PairwiseBeta", "PearsonCorrelation",
               "RelativeStrengthAB", "RollingCorrelation", "RollingCovariance", "SpearmanCorrelation",
               "SpreadAr1Coefficient", "SpreadBollingerBands", "SpreadHurst", "TreynorRatio", "VarianceRatio"]
INPUT_TEXTS = {1: "the individual trades of a bar", 2: "an order-book snapshot", 3: "trades quoted against the book",
               4: "a derivatives tick", 5: "the market cross-section"}


def spec_with(*entries, **fields):
    return json.dumps({**fields, "indicators": [list(e) for e in entries]})


def refusal(name, text):
    return (f"bad spec: {name} reads {text}, which the re-fold does not hand the indicators;"
            f"              it would return nothing on every event")


def names_of_kind(kind):
    return [n for n in _zentak_core.indicator_names() if _zentak_core.input_kind(n) == kind]


@pytest.mark.parametrize(
    "name, message",
    [(n, refusal(n, "a reference series")) for n in PAIR_SERIES]
    + [(names_of_kind(k)[0], refusal(names_of_kind(k)[0], t)) for k, t in INPUT_TEXTS.items()]
    + [("Smaa", "unknown indicator: Smaa"), ("sma", "unknown indicator: sma")],
)
def test_refused_indicators(name, message):
    with pytest.raises(ValueError) as error:
        TimeMachine(spec_with((name, [5])))
    assert str(error.value) == message


def test_every_input_kind_is_refused():
    for kind, text in INPUT_TEXTS.items():
        for name in names_of_kind(kind):
            with pytest.raises(ValueError, match="^bad spec: " + name + " reads " + text):
                TimeMachine(spec_with((name, [])))


@pytest.mark.parametrize("params", [[], [0], [-3], [2.5], [float(2**30)], [1e300]])
def test_factory_refusals_print_the_name(params):
    with pytest.raises(ValueError) as error:
        TimeMachine(spec_with(("Sma", params)))
    assert str(error.value) == "unknown indicator: Sma"


def test_admission_runs_in_spec_order_after_the_fields():
    with pytest.raises(ValueError, match="^bad spec: tape_cap must be > 0$"):
        TimeMachine(spec_with(("Beta", []), tape_cap=0))
    with pytest.raises(ValueError, match="^unknown indicator: Nope$"):
        TimeMachine(spec_with(("Sma", [3]), ("Nope", []), ("Beta", [])))


def seek(handle, ts=10**9):
    return json.loads(run(handle, cmd="seek", ts=ts))["symbols"]


def test_two_symbols_hand_checked():
    handle = TimeMachine(spec_with(("Sma", [2]), ("Ema", [3]), ("Wma", [2]), ("Sma", [2.0])))
    load(handle, [trade(1, "10", symbol="A"), trade(2, "20", symbol="B"), trade(3, "12", symbol="A"),
                  ticker(4, "99", symbol="A"), snapshot(5, [["1", "1"]], [["2", "1"]], symbol="A"),
                  funding(6, 0.1, 1, symbol="A"), trade(7, "14", symbol="A"), trade(8, "16", symbol="A")])
    assert seek(handle, 2)["A"]["indicators"] == {"Ema(3)": None, "Sma(2)": None, "Wma(2)": None}
    # Tickers, books and funding between the trades change nothing.
    assert seek(handle, 6)["A"]["indicators"] == {"Ema(3)": None, "Sma(2)": 11.0, "Wma(2)": 11.33333333}
    # Ema(3) starts from the mean of its first three closes (12), then moves by 2/4 of each gap.
    assert seek(handle)["A"]["indicators"] == {"Ema(3)": 14.0, "Sma(2)": 15.0, "Wma(2)": 15.33333333}
    assert seek(handle)["B"]["indicators"] == {"Ema(3)": None, "Sma(2)": None, "Wma(2)": None}


@pytest.mark.parametrize(
    "params, label",
    [([14], "(14)"), ([14.0, 3], "(14,3)"), ([0.0000001], "(0.0000001)"), ([-0.0], "(-0)"), ([], "()"),
     ([2.5, 1e21], "(2.5,1000000000000000000000)")],
)
def test_labels(params, label):
    # EstimatedLeverageRatio takes no parameters and ignores extra values, so
    # any list shows its label.
    handle = TimeMachine(spec_with(("EstimatedLeverageRatio", params)))
    load(handle, [trade(1, "1")])
    assert seek(handle)["S"]["indicators"] == {"EstimatedLeverageRatio" + label: None}


def test_no_value_replaces_an_earlier_value_and_non_trades_change_nothing():
    handle = TimeMachine(spec_with(("EstimatedLeverageRatio", []), ("Sma", [1])))
    load(handle, [trade(1, "5"), ticker(2, "7"), snapshot(3, [["1", "1"]], [])])
    values = [seek(handle, t)["S"]["indicators"] for t in (1, 2, 3)]
    assert values == [{"EstimatedLeverageRatio()": None, "Sma(1)": 5.0}] * 3
