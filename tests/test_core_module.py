"""The _zentak_core Python surface: construction, feeding, attributes, errors, memory."""

import array
import math

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import _zentak_core
from _zentak_core import Indicator, indicator_names, input_kind


def test_package_re_exports_the_library():
    try:
        import zentak_timemachine
    except ImportError as error:
        # The replay module is built on another branch; only its absence may stop this.
        if "_zentak_timemachine" not in str(error):
            raise
        pytest.skip(f"replay module not complete here: {error}")
    assert zentak_timemachine.Indicator is Indicator
    assert zentak_timemachine.input_kind is input_kind
    assert zentak_timemachine.indicator_names() == indicator_names()


def test_attributes_and_outputs():
    sma = Indicator(name="Sma", params=(3, 7))
    assert (sma.name, sma.params, sma.warmup_period) == ("Sma", (3.0, 7.0), 3)
    assert repr(sma) == "Indicator('Sma', (3.0, 7.0))"
    assert [sma.update(x) for x in (1, 2, 3, 4.5)] == [None, None, 2.0, 3.1666666666666665]
    assert sma.outputs() == []
    for attribute in ("name", "params", "warmup_period"):
        with pytest.raises(AttributeError):
            setattr(sma, attribute, 1)


def test_alias_keeps_the_requested_name_in_attributes():
    macd = Indicator("Macd", [12, 26, 9])
    assert (macd.name, macd.params, macd.output_names) == ("Macd", (12.0, 26.0, 9.0), ("macd", "signal", "histogram"))
    bollinger = Indicator("Bollinger", [20, 2])
    assert (bollinger.name, bollinger.output_names) == ("Bollinger", ("upper", "middle", "lower", "stddev"))


def test_update_bar_arguments():
    elr = Indicator("EstimatedLeverageRatio")
    assert elr.update_bar(1, 3, 0.5, 2) is None  # no reference
    assert elr.update_bar(1, 3, 0.5, 2, 10.0, 1_700_000_000_000, reference=4) == 0.5
    assert elr.update_bar(open=1, high=3, low=0.5, close=2, reference=-1.0) == 0.0
    assert elr.update_bar(1, 3, 0.5, 2, reference=None) is None
    assert elr.update(5.0) is None


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda: Indicator(5), TypeError),
        (lambda: Indicator("Sma", 5), TypeError),
        (lambda: Indicator("Sma", None), TypeError),
        (lambda: Indicator("Sma", ["3"]), TypeError),
        (lambda: Indicator("Sma", [3], 1), TypeError),
        (lambda: Indicator(), TypeError),
        (lambda: Indicator("\udc80"), ValueError),
        (lambda: Indicator("Sma", [3]).update("1"), TypeError),
        (lambda: Indicator("Sma", [3]).update(), TypeError),
        (lambda: Indicator("Sma", [3]).update(10**400), OverflowError),
        (lambda: Indicator("Sma", [3]).update_bar(1, 2, 3), TypeError),
        (lambda: Indicator("Sma", [3]).update_bar(1, 2, 3, 4, 5, 6, 7), TypeError),
        (lambda: Indicator("Sma", [3]).update_bar(1, 2, 3, 4, reference="x"), TypeError),
        (lambda: Indicator("Sma", [3]).update_bar(1, 2, 3, 4, colour=1), TypeError),
        (lambda: Indicator("Sma", [3]).update_bar(1, 2, 3, 4, timestamp=2**63), OverflowError),
        (lambda: Indicator("Sma", [3]).update_bar(1, 2, 3, 4, timestamp=1.5), TypeError),
        (lambda: Indicator("Sma", [3]).outputs(1), TypeError),
        (lambda: input_kind(3), TypeError),
        (lambda: input_kind(), TypeError),
        (lambda: indicator_names(1), TypeError),
    ],
)
def test_bad_arguments_raise(call, error):
    with pytest.raises(error):
        call()


def test_params_accept_any_sequence_of_numbers():
    assert Indicator("Alma", iter([9, 0.5, 6])).params == (9.0, 0.5, 6.0)
    assert Indicator("Sma", [True]).warmup_period == 1


def mapped_bytes():
    # Address space, not resident pages: a window reserved but never touched counts too.
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[0]) * 4096


@pytest.mark.parametrize("name", ["Sma", "Wma", "MedianMa", "MidPoint", "Alma", "SineWeightedMa", "GeometricMa"])
def test_longest_windows_cost_memory_only_for_values_seen(name):
    # A window allocated in full would take 128 MiB per instance.
    params = [16777216] if name != "Alma" else [16777216, 0.5, 3]
    before = mapped_bytes()
    kept = [Indicator(name, params) for _ in range(16)]
    for indicator in kept:
        for x in range(1000):
            assert indicator.update(x + 1.0) is None
    assert mapped_bytes() - before < 64 << 20


finite_or_not = st.floats(allow_nan=True, allow_infinity=True)


@settings(max_examples=300, deadline=None)
@given(
    name=st.sampled_from(indicator_names() + ["", "X", "sma"]),
    params=st.lists(st.one_of(finite_or_not, st.integers(-(2**70), 2**70)), max_size=10),
    bars=st.lists(st.tuples(finite_or_not, finite_or_not, finite_or_not, finite_or_not, finite_or_not), max_size=30),
)
def test_nothing_passed_in_breaks_the_interpreter(name, params, bars):
    try:
        indicator = Indicator(name, params)
    except ValueError as error:
        # Refusals of an alias name its target.
        built = {"Bollinger": "BollingerBands", "Macd": "MacdIndicator"}.get(name, name)
        assert str(error) == f"unknown indicator: {name}" or str(error).startswith(f"{built}: ")
        return
    for bar in bars:
        answer = indicator.update_bar(*bar, reference=bar[0])
        assert answer is None or isinstance(answer, float)
    assert isinstance(indicator.outputs(), list)


def test_internal_error_is_not_an_exception():
    assert issubclass(_zentak_core.InternalFault, BaseException)
    assert not issubclass(_zentak_core.InternalFault, Exception)


@pytest.mark.parametrize(
    "args, kwargs, params",
    [
        (("MacdIndicator",), {"fast": 12, "slow": 26, "signal": 9}, (12.0, 26.0, 9.0)),
        (("MacdIndicator", [12]), {"signal": 9, "slow": 26}, (12.0, 26.0, 9.0)),
        (("MacdIndicator", {"slow": 26, "fast": 12, "signal": 9}), {}, (12.0, 26.0, 9.0)),
        (("Macd",), {"fast": 3, "slow": 5, "signal": 2}, (3.0, 5.0, 2.0)),
        (("Kama",), {"er_period": 10, "fast": 2, "slow": 30}, (10.0, 2.0, 30.0)),
        ((), {"name": "Sma", "period": 14}, (14.0,)),
        ((), {"name": "Sma", "params": [14]}, (14.0,)),
    ],
)
def test_parameters_by_name(args, kwargs, params):
    assert Indicator(*args, **kwargs).params == params


@pytest.mark.parametrize(
    "args, kwargs, error, message",
    [
        (("MacdIndicator",), {"fst": 12}, TypeError,
         "MacdIndicator() got an unexpected keyword argument 'fst'; its parameters are fast, slow, signal"),
        (("MacdIndicator", [12]), {"fast": 12}, TypeError, "MacdIndicator() got multiple values for parameter 'fast'"),
        (("MacdIndicator",), {"fast": 12, "signal": 9}, ValueError, "MacdIndicator: missing parameter #1 (slow)"),
        (("MacdIndicator",), {"fast": 12, "slow": 26}, ValueError, "MacdIndicator: missing parameter #2"),
        (("EstimatedLeverageRatio",), {"period": 3}, TypeError,
         "EstimatedLeverageRatio() got an unexpected keyword argument 'period'; it takes no parameters"),
        (("MacdIndicator", {"fast": "12"}), {}, TypeError, "must be real number, not str"),
        (("MacdIndicator", {1: 12}), {}, TypeError, "parameter names must be str, not int"),
        (("Nope",), {"period": 3}, ValueError, "unknown indicator: Nope"),
        (("Sma",), {"period": 0}, ValueError, "Sma: parameter #0 must be a positive integer, got 0"),
    ],
)
def test_parameters_by_name_refused(args, kwargs, error, message):
    with pytest.raises(error) as raised:
        Indicator(*args, **kwargs)
    assert message in str(raised.value)


class Shrinking:
    """A number whose conversion empties the list it sits in."""

    def __init__(self, owner, value):
        self.owner, self.value = owner, value

    def __float__(self):
        self.owner.clear()
        self.owner.extend([object()] * 1000)
        return self.value


CLOSES = array.array("d", [float(x * x % 17) for x in range(30)])


@pytest.mark.parametrize("build", [
    lambda params: Indicator("Alma", params).params,
    lambda params: _zentak_core.compute("Alma", params, CLOSES).tolist()[8:],
], ids=["Indicator", "compute"])
def test_parameters_are_read_from_a_snapshot(build):
    params = []
    params.extend([Shrinking(params, 9.0), 0.5, 6.0])
    assert build(params) == build([9.0, 0.5, 6.0])


def test_indicator_info():
    info = _zentak_core.indicator_info
    assert info("Macd") == {
        "name": "Macd", "kind": None, "family": "momentum oscillators", "reads": "close", "status": "computes",
        "alias_of": "MacdIndicator", "parameters": [("fast", "int"), ("slow", "int"), ("signal", "int")],
        "outputs": ["macd", "signal", "histogram"]}
    assert info("Jma")["parameters"] == [("period", "int"), ("phase", "float"), ("power", "u32")]
    assert info("Sma")["outputs"] == ["sma"] and info("EstimatedLeverageRatio")["reads"] == "close and reference"
    assert info("Vpin")["status"] == "needs an input this library does not provide yet"
    assert info("Vpin")["reads"] == "trades" and info("Vpin")["kind"] == 1
    with pytest.raises(ValueError, match="^unknown indicator: sma$"):
        info("sma")
