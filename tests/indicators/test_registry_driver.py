"""One driver over every built name of the registry.

For each built indicator, on seeded random bars: the first value comes on the input its
warmup_period names and every later input answers; a multi-output member answers its first
component and lists all of them; refused inputs are answered with None and change nothing;
two instances never share state and a copy is independent; compute equals streaming bit for
bit; what the registry says a member
reads is what it reads; bad parameter grids give the factory's errors and never crash.
"""

import array
import copy
import math
import random

import pytest

from _zentak_core import Indicator, compute, indicator_info, indicator_names

from walks import bar_columns_with_faults, mismatches, random_bars

# Valid parameters for every name whose indicator is built. A newly built name must be
# added here (test_every_name_is_driven_or_refused says so).
BUILT = {
    "AdaptiveCci": (14,),
    "AdaptiveCycle": (),
    "AdaptiveLaguerreFilter": (6,),
    "AdaptiveRsi": (5,),
    "Adx": (5,),
    "Adxr": (4,),
    "Alma": (9, 0.85, 6),
    "AnchoredRsi": (),
    "Apo": (3, 7),
    "Aroon": (5,),
    "AroonOscillator": (5,),
    "Atr": (5,),
    "AutocorrelationPeriodogram": (8, 20),
    "AverageDailyRange": (20, 0),
    "AverageDrawdown": (5,),
    "AvgPrice": (),
    "BandpassFilter": (10, 0.3),
    "BodySizePct": (),
    "BurkeRatio": (5,),
    "CalmarRatio": (5,),
    "Cci": (6,),
    "CenterOfGravity": (5,),
    "Cfo": (5,),
    "ChaikinVolatility": (5, 3),
    "ChoppinessIndex": (5,),
    "CloseVsOpen": (),
    "Cmo": (5,),
    "CommonSenseRatio": (5,),
    "CompositeProfile": (6, 5, 0.7),
    "ConditionalValueAtRisk": (10, 0.9),
    "ConnorsRsi": (3, 2, 6),
    "Coppock": (4, 6, 5),
    "CyberneticCycle": (8,),
    "Decycler": (10,),
    "DecyclerOscillator": (5, 12),
    "Dema": (4,),
    "DerivativeOscillator": (5, 3, 2, 4),
    "DisparityIndex": (5,),
    "Dpo": (6,),
    "Dx": (5,),
    "DynamicMomentumIndex": (14,),
    "EhlersStochastic": (10,),
    "Ehma": (9,),
    "ElderImpulse": (5, 3, 7, 4),
    "Ema": (5,),
    "EmpiricalModeDecomposition": (10, 0.5),
    "EstimatedLeverageRatio": (),
    "EvenBetterSinewave": (20, 5),
    "Expectancy": (5,),
    "Fama": (0.5, 0.05),
    "FisherRsi": (5,),
    "FisherTransform": (6,),
    "Frama": (8,),
    "GainLossRatio": (5,),
    "GainToPainRatio": (5,),
    "GarmanKlassVolatility": (5, 252),
    "GeneralizedDema": (4, 0.7),
    "GeometricMa": (5,),
    "HighLowRange": (),
    "HighLowVolumeNodes": (6, 5),
    "HighpassFilter": (10,),
    "HilbertDominantCycle": (),
    "Hma": (9,),
    "HoltWinters": (0.5, 0.3),
    "HtDcPhase": (),
    "HtPhasor": (),
    "HtTrendMode": (),
    "InitialBalance": (3,),
    "InstantaneousTrendline": (10,),
    "InverseFisherTransform": (0.05,),
    "Jma": (7, 50, 2),
    "KRatio": (5,),
    "Kama": (5, 2, 30),
    "KellyCriterion": (5,),
    "Kst": (2, 3, 4, 5, 3, 3, 3, 4, 3),
    "LaguerreRsi": (0.5,),
    "LogReturn": (3,),
    "M2Measure": (5, 0.0, 0.02),
    "MacdFix": (4,),
    "MacdHistogram": (5, 9, 4),
    "MacdIndicator": (5, 9, 4),
    "Mama": (0.5, 0.05),
    "MartinRatio": (5,),
    "MassIndex": (3, 5),
    "MaxDrawdown": (5,),
    "McGinleyDynamic": (5,),
    "MedianMa": (4,),
    "MedianPrice": (),
    "MidPoint": (5,),
    "MidPrice": (5,),
    "MinusDi": (5,),
    "MinusDm": (5,),
    "Mom": (3,),
    "NakedPoc": (4, 5),
    "Natr": (5,),
    "OmegaRatio": (5, 100.0),
    "OpeningRange": (3,),
    "OvernightGap": (0,),
    "OvernightIntradayReturn": (0,),
    "PainIndex": (5,),
    "ParkinsonVolatility": (5, 252),
    "PercentageTrailingStop": (5.0,),
    "PlusDi": (5,),
    "PlusDm": (5,),
    "Pmo": (5, 3),
    "Ppo": (3, 7),
    "PpoHistogram": (3, 7, 4),
    "ProfileShape": (6, 5),
    "ProfitFactor": (5,),
    "Psar": (0.02, 0.02, 0.2),
    "Qqe": (5, 3, 4.236),
    "RecoveryFactor": (),
    "Reflex": (10,),
    "RegimeLabel": (4, 6),
    "RenkoTrailingStop": (0.5,),
    "Rmi": (5, 3),
    "Roc": (3,),
    "Rocp": (3,),
    "Rocr": (3,),
    "Rocr100": (3,),
    "RogersSatchellVolatility": (5, 252),
    "RoofingFilter": (5, 20),
    "Rsi": (5,),
    "Rsx": (5,),
    "Rwi": (5,),
    "SampleEntropy": (12, 2, 0.2),
    "SarExt": (0, 0.01, 0.02, 0.02, 0.2, 0.03, 0.03, 0.3),
    "SeasonalZScore": (0,),
    "SessionHighLow": (0,),
    "SessionRange": (0,),
    "ShadowRatio": (),
    "ShannonEntropy": (10, 4),
    "SharpeRatio": (5, 0.0),
    "SineWave": (),
    "SineWeightedMa": (5,),
    "SinglePrints": (6, 5),
    "Sma": (5,),
    "Smma": (5,),
    "SortinoRatio": (5, 100.0),
    "Stc": (5, 9, 4, 0.5),
    "StepTrailingStop": (0.5,),
    "SterlingRatio": (5,),
    "StochRsi": (5, 4),
    "Stochastic": (5, 3),
    "SuperSmoother": (6,),
    "SuperTrend": (5, 3.0),
    "T3": (3, 0.7),
    "TailRatio": (5,),
    "Tema": (3,),
    "Tii": (6, 4),
    "TpoProfile": (6, 5),
    "TrendLabel": (5,),
    "TrendStrengthIndex": (5,),
    "Trendflex": (10,),
    "Trima": (6,),
    "Trix": (3,),
    "TrueRange": (),
    "TsfOscillator": (5,),
    "Tsi": (6, 3),
    "TurnOfMonth": (31, 0, 0),
    "TypicalPrice": (),
    "UlcerIndex": (5,),
    "UltimateOscillator": (3, 5, 7),
    "UniversalOscillator": (8,),
    "UpsidePotentialRatio": (5, 100.0),
    "ValueArea": (6, 5, 0.7),
    "ValueAtRisk": (10, 0.95),
    "Vidya": (9, 5),
    "VolatilityCone": (5, 4),
    "VolatilityRatio": (5,),
    "VolumeProfile": (6, 5),
    "VolumeWeightedSr": (5,),
    "Vortex": (5,),
    "WavePm": (4, 3),
    "WeightedClose": (),
    "WilliamsR": (5,),
    "WinRate": (5,),
    "Wma": (5,),
    "YangZhangVolatility": (5, 252),
    "ZeroLagMacd": (4, 8, 3),
    "Zlema": (6,),
}

# Names whose first value does not come on their declared warm-up, with the reason.
WARMUP_EXCEPTIONS = {
    # The driver's bars come every 15 minutes from midnight: the second day begins on bar 97.
    "AverageDailyRange": 97,  # its first finished day ends when the second begins
    "OvernightGap": 97,  # the first gap opens the second day
    "OvernightIntradayReturn": 97,  # likewise
    "SeasonalZScore": 4,  # its third return in one hour: bars 2 to 4 fall in hour 0
    "TurnOfMonth": 193,  # the second day's return is counted when the third begins
}

# Names that may answer None after their first value on the driver's bars, with the reason
# (a guard that answers nothing for a zero denominator, a pattern that is not always there).
GAPS_ALLOWED = {
    "SeasonalZScore": "answers nothing for the first two returns of each hour of the day",
}

# Names whose value is +inf by definition in some windows, with the reason; the driver's closes
# are all positive, so as returns they have gains and never a loss.
INFINITE_ALLOWED = {
    "GainLossRatio": "+inf when the window has gains and no losses",
    "OmegaRatio": "+inf when the window has gains above the threshold and nothing below it",
    "ProfitFactor": "+inf when the window has gains and no losses",
}

NOT_FINITE = [math.nan, math.inf, -math.inf]


def reads(name):
    return indicator_info(name)["reads"]


def feed(indicator, bar, reference):
    o, h, l, c, v, t = bar
    return indicator.update_bar(o, h, l, c, v, t, reference=reference)


def series(seed, count):
    rng = random.Random(seed + 1)
    return [(bar, rng.uniform(0.5, 2.0)) for bar in random_bars(seed, count)]


def refused_bars(bar, rng):
    """Bars a bar member must refuse, made from a valid one."""
    o, h, l, c, v, t = bar
    return [
        (o, rng.choice(NOT_FINITE), l, c, v, t),
        (o, h, l, c, rng.choice(NOT_FINITE), t),
        (o, h, l, c, -1.0, t),
        (o, l - 1.0, l, c, v, t),  # high below the low
        (h + 1.0, h, l, c, v, t),  # open above the high
        (o, h, l, l - 1.0, v, t),  # close below the low
    ]


def refused_inputs(name, bar, reference, rng):
    """(bar, reference) inputs that `name` must answer with None, changing nothing."""
    o, h, l, c, v, t = bar
    bad_close = rng.choice(NOT_FINITE)
    inputs = [((bad_close, bad_close, bad_close, bad_close, v, t), reference)]
    if reads(name) == "bar":
        inputs += [(b, reference) for b in refused_bars(bar, rng)]
    if reads(name) == "close and reference":
        inputs += [(bar, rng.choice(NOT_FINITE)), (bar, None)]
    return inputs


def answers_of(indicator, inputs):
    return [feed(indicator, bar, reference) for bar, reference in inputs]


@pytest.mark.parametrize("name", sorted(BUILT))
def test_first_value_on_declared_warmup_and_every_input_after(name):
    indicator = Indicator(name, BUILT[name])
    warmup = indicator.warmup_period
    answers = answers_of(indicator, series(1, max(3 * warmup, WARMUP_EXCEPTIONS.get(name, 0)) + 40))
    first = next(i for i, a in enumerate(answers, 1) if a is not None)
    assert first == WARMUP_EXCEPTIONS.get(name, warmup)
    later = answers[first - 1 :]
    if name not in GAPS_ALLOWED:
        assert all(a is not None for a in later)
    assert all(math.isfinite(a) or (a == math.inf and name in INFINITE_ALLOWED) for a in later if a is not None)


@pytest.mark.parametrize("name", sorted(BUILT))
def test_outputs_name_every_component_and_update_answers_the_first(name):
    indicator = Indicator(name, BUILT[name])
    info = indicator_info(name)
    assert info["status"] == "computes"
    assert indicator.output_names == tuple(info["outputs"])
    multi = len(info["outputs"]) > 1
    assert indicator.outputs() == []
    for bar, reference in series(6, 3 * indicator.warmup_period + 20):
        answer = feed(indicator, bar, reference)
        outputs = indicator.outputs()
        if not multi:
            assert outputs == []
        elif answer is not None:
            assert [field for field, _ in outputs] == info["outputs"]
            assert outputs[0][1] == answer


@pytest.mark.parametrize("name", sorted(BUILT))
def test_refused_inputs_change_nothing_and_instances_are_independent(name):
    clean, dirty = Indicator(name, BUILT[name]), Indicator(name, BUILT[name])
    rng = random.Random(3)
    for bar, reference in series(2, 200):
        # Interleaved on purpose: the two instances must not share anything.
        while rng.random() < 0.2:
            for bad_bar, bad_reference in refused_inputs(name, bar, reference, rng):
                assert feed(dirty, bad_bar, bad_reference) is None
        assert feed(clean, bar, reference) == feed(dirty, bar, reference)
        assert clean.outputs() == dirty.outputs()


@pytest.mark.parametrize("name", sorted(BUILT))
@pytest.mark.parametrize("make_copy", [Indicator.copy, copy.copy, copy.deepcopy], ids=["copy", "copy.copy", "deepcopy"])
def test_a_copy_continues_alone_from_the_same_state(name, make_copy):
    original = Indicator(name, BUILT[name])
    inputs = series(7, 2 * original.warmup_period + 60)
    half = len(inputs) // 2
    answers_of(original, inputs[:half])
    duplicate = make_copy(original)
    assert (duplicate.name, duplicate.params, duplicate.warmup_period) == (original.name, original.params, original.warmup_period)
    # The copy runs ahead first: the original must be untouched by it.
    from_copy = answers_of(duplicate, inputs[half:])
    from_original = answers_of(original, inputs[half:])
    assert from_copy == from_original
    assert duplicate.outputs() == original.outputs()


def streamed_components(indicator, feed_one, rows):
    """Each row's answer from `feed_one`, and each component of a multi-output member
    (its outputs() after a row it answered, None otherwise), keyed by output name."""
    answers, components = [], {name: [] for name in indicator.output_names}
    for row in rows:
        answer = feed_one(row)
        answers.append(answer)
        outputs = dict(indicator.outputs())
        for name in components:
            components[name].append(outputs[name] if answer is not None and outputs else None)
    return answers, components


def assert_batch_matches(batch, answers, components):
    if isinstance(batch, dict):
        assert list(batch) == list(components)
        for name, values in batch.items():
            assert len(values) == len(answers)
            assert mismatches(components[name], values) == [], name
        batch = next(iter(batch.values()))
    assert len(batch) == len(answers)
    assert mismatches(answers, batch) == []


@pytest.mark.parametrize("name, params", sorted(BUILT.items()), ids=sorted(BUILT))
def test_batch_equals_streaming_bit_for_bit(name, params):
    columns = bar_columns_with_faults(seed=len(name), count=600)
    buffers = {key: array.array("q" if key == "timestamp" else "d", values) for key, values in columns.items()}

    indicator = Indicator(name, params)
    rows = zip(*(columns[k] for k in ("open", "high", "low", "close", "volume", "timestamp", "reference")))
    answers, components = streamed_components(
        indicator, lambda row: indicator.update_bar(*row[:6], reference=row[6]), rows)
    assert_batch_matches(compute(name, params, buffers.pop("close"), **buffers), answers, components)

    # A close column alone is fed as update(value) feeds it.
    indicator = Indicator(name, params)
    answers, components = streamed_components(indicator, indicator.update, columns["close"])
    assert_batch_matches(compute(name, params, array.array("d", columns["close"])), answers, components)


@pytest.mark.parametrize("name", sorted(n for n in BUILT if reads(n) == "close"))
def test_a_close_reader_reads_the_close_alone(name):
    bars = random_bars(4, 80)
    by_close, by_bar = Indicator(name, BUILT[name]), Indicator(name, BUILT[name])
    assert [by_close.update(bar[3]) for bar in bars] == [feed(by_bar, bar, 1.0) for bar in bars]


@pytest.mark.parametrize("name", sorted(BUILT))
@pytest.mark.parametrize("scale", [1e-300, 1e150, 1e300, -1e300])
def test_extreme_magnitudes_never_fail(name, scale):
    indicator = Indicator(name, BUILT[name])
    for o, h, l, c, v, t in random_bars(5, 60):
        prices = sorted((o * scale, h * scale, l * scale, c * scale))
        low, high = prices[0], prices[-1]
        bar = (o * scale, high, low, c * scale, v, t)
        answer = feed(indicator, bar, 1.0)
        assert answer is None or isinstance(answer, float)


BAD_VALUES = [math.nan, math.inf, -math.inf, -1.0, -0.0, 0.0, 0.5, 1.5, 1e-300, 1e300, 2.0**64 + 4096, 10**400]


def refused_kinds():
    """Names the factory knows but refuses because their input is not provided."""
    return {n for n in indicator_names() if indicator_info(n)["status"].startswith("needs")}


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
            for bar in random_bars(8, 3):
                answer = feed(indicator, bar, 1.0)
                assert answer is None or isinstance(answer, float)


def test_every_name_is_driven_or_refused():
    for name in indicator_names():
        info = indicator_info(name)
        if info["alias_of"] is not None:
            continue
        assert (name in BUILT) == (info["status"] == "computes"), name
        if name in BUILT:
            continue
        with pytest.raises(ValueError) as error:
            Indicator(name, [2.0] * 9)
        message = str(error.value)
        assert message == f"unknown indicator: {name}" or message.endswith(
            "an input this library does not provide yet"
        ), message
