"""One driver over every built name of the registry.

For each built indicator, on seeded random series: the first value comes on the input its
warmup_period names and every later input answers; non-finite inputs are answered with None
and change nothing; two instances never share state; bad parameter grids give the factory's
errors and never crash.
"""

import math
import random

import pytest

from _zentak_core import Indicator, indicator_names, input_kind

from walks import random_walk

# Valid parameters for every name whose indicator is built. A newly built name must be
# added here (test_every_name_is_driven_or_refused says so).
BUILT = {
    "Alma": (9, 0.85, 6),
    "Cmo": (5,),
    "Dema": (4,),
    "Ehma": (9,),
    "Ema": (5,),
    "EstimatedLeverageRatio": (),
    "Frama": (8,),
    "GeneralizedDema": (4, 0.7),
    "GeometricMa": (5,),
    "Hma": (9,),
    "HoltWinters": (0.5, 0.3),
    "Jma": (7, 50, 2),
    "Kama": (5, 2, 30),
    "McGinleyDynamic": (5,),
    "MedianMa": (4,),
    "MidPoint": (5,),
    "SineWeightedMa": (5,),
    "Sma": (5,),
    "Smma": (5,),
    "T3": (3, 0.7),
    "Tema": (3,),
    "Trima": (6,),
    "Vidya": (9, 5),
    "Wma": (5,),
    "Zlema": (6,),
}

# Built names that read the reference series as well as the close.
READS_REFERENCE = {"EstimatedLeverageRatio"}

# Names whose first value does not come on their declared warm-up, with the reason.
WARMUP_EXCEPTIONS = {}

NOT_FINITE = [math.nan, math.inf, -math.inf]


def feed(indicator, close, reference):
    return indicator.update_bar(close, close, close, close, reference=reference)


def series(seed, count):
    rng = random.Random(seed + 1)
    return [(x, rng.uniform(0.5, 2.0)) for x in random_walk(seed, count)]


def refused_kinds():
    """Names the factory knows but refuses because their input is not provided."""
    return {n for n in indicator_names() if input_kind(n) not in (0, None)}


@pytest.mark.parametrize("name", sorted(BUILT))
def test_first_value_on_declared_warmup_and_every_input_after(name):
    indicator = Indicator(name, BUILT[name])
    warmup = indicator.warmup_period
    answers = [feed(indicator, x, r) for x, r in series(1, 3 * warmup + 40)]
    first = next(i for i, a in enumerate(answers, 1) if a is not None)
    assert first == WARMUP_EXCEPTIONS.get(name, warmup)
    assert all(a is not None and math.isfinite(a) for a in answers[first - 1 :])
    assert indicator.outputs() == []


@pytest.mark.parametrize("name", sorted(BUILT))
def test_non_finite_inputs_change_nothing_and_instances_are_independent(name):
    clean, dirty = Indicator(name, BUILT[name]), Indicator(name, BUILT[name])
    reads_reference = name in READS_REFERENCE
    rng = random.Random(3)
    for x, r in series(2, 200):
        # Interleaved on purpose: the two instances must not share anything.
        while rng.random() < 0.2:
            assert feed(dirty, rng.choice(NOT_FINITE), r) is None
            if reads_reference:
                assert feed(dirty, x, rng.choice(NOT_FINITE)) is None
                assert feed(dirty, x, None) is None
        assert feed(clean, x, r) == feed(dirty, x, r)


def reference_free_answers(name, closes):
    indicator = Indicator(name, BUILT[name])
    return [indicator.update(x) for x in closes]


@pytest.mark.parametrize("name", sorted(set(BUILT) - READS_REFERENCE))
def test_update_reads_the_close_alone(name):
    closes = random_walk(4, 80)
    by_bar = Indicator(name, BUILT[name])
    assert reference_free_answers(name, closes) == [
        by_bar.update_bar(x + 1.0, x + 2.0, x - 2.0, x, 1000.0, 1_700_000_000_000) for x in closes
    ]


@pytest.mark.parametrize("name", sorted(BUILT))
@pytest.mark.parametrize("scale", [1e-300, 1e150, 1e300, -1e300])
def test_extreme_magnitudes_never_fail(name, scale):
    indicator = Indicator(name, BUILT[name])
    for x in random_walk(5, 60):
        answer = feed(indicator, x * scale, 1.0)
        assert answer is None or isinstance(answer, float)


BAD_VALUES = [math.nan, math.inf, -math.inf, -1.0, -0.0, 0.0, 0.5, 1.5, 1e-300, 1e300, 2.0**64 + 4096, 10**400]


@pytest.mark.parametrize("name", sorted(BUILT) + sorted(refused_kinds()))
def test_bad_parameter_grids_give_factory_errors(name):
    base = list(BUILT.get(name, [2.0] * 9))
    grids = [[]] + [base[:i] + [bad] + base[i + 1 :] for i in range(len(base) + 1) for bad in BAD_VALUES]
    for params in grids:
        try:
            indicator = Indicator(name, params)
        except ValueError as error:
            assert str(error).startswith(f"{name}: "), (params, str(error))
        else:
            for x in (1.0, 2.0, 3.0):
                answer = feed(indicator, x, 1.0)
                assert answer is None or isinstance(answer, float)


def test_every_name_is_driven_or_refused():
    for name in indicator_names():
        if name in BUILT:
            continue
        try:
            Indicator(name, [2.0] * 9)
        except ValueError as error:
            message = str(error)
        else:
            pytest.fail(f"{name} builds but the driver does not cover it")
        assert message == f"unknown indicator: {name}" or message.endswith(
            "an input this library does not provide yet"
        ), message
