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
import pathlib
import random
import subprocess
import sys

import pytest

from _zentak_core import Indicator, compute, indicator_info, indicator_names

from walks import bar_columns_with_faults, mismatches, random_bars

# Valid parameters for every name whose indicator is built. A newly built name must be
# added here (test_every_name_is_driven_or_refused says so).
BUILT = {
    "AbandonedBaby": (),
    "Abcd": (),
    "AccelerationBands": (5, 2.0),
    "AcceleratorOscillator": (3, 7, 3),
    "AdOscillator": (),
    "AdaptiveCci": (14,),
    "AdaptiveCycle": (),
    "AdaptiveLaguerreFilter": (6,),
    "AdaptiveRsi": (5,),
    "Adl": (),
    "AdvanceBlock": (),
    "Adx": (5,),
    "Adxr": (4,),
    "Alligator": (5, 4, 3),
    "Alma": (9, 0.85, 6),
    "AnchoredRsi": (),
    "AnchoredVwap": (),
    "AndrewsPitchfork": (2,),
    "Apo": (3, 7),
    "Aroon": (5,),
    "AroonOscillator": (5,),
    "Atr": (5,),
    "AtrBands": (5, 2.0),
    "AtrRatchet": (5, 3.0, 0.05),
    "AtrTrailingStop": (5, 2.0),
    "AutoFib": (),
    "Autocorrelation": (10, 3),
    "AutocorrelationPeriodogram": (8, 20),
    "AverageDailyRange": (20, 0),
    "AverageDrawdown": (5,),
    "AvgPrice": (),
    "AwesomeOscillator": (3, 7),
    "AwesomeOscillatorHistogram": (3, 7, 2),
    "BalanceOfPower": (),
    "BandpassFilter": (10, 0.3),
    "Bat": (),
    "BeltHold": (),
    "BetterVolume": (5,),
    "BipowerVariation": (5,),
    "BodySizePct": (),
    "BollingerBands": (5, 2.0),
    "BollingerBandwidth": (5, 2.0),
    "BomarBands": (6, 0.9),
    "Breakaway": (),
    "BurkeRatio": (5,),
    "Butterfly": (),
    "CalmarRatio": (5,),
    "Camarilla": (),
    "CandleVolume": (5,),
    "Cci": (6,),
    "CenterOfGravity": (5,),
    "CentralPivotRange": (),
    "Cfo": (5,),
    "ChaikinMoneyFlow": (5,),
    "ChaikinOscillator": (3, 10),
    "ChaikinVolatility": (5, 3),
    "ChandeKrollStop": (5, 1.5, 3),
    "ChandelierExit": (5, 3.0),
    "ChoppinessIndex": (5,),
    "ClassicPivots": (),
    "CloseVsOpen": (),
    "ClosingMarubozu": (),
    "Cmo": (5,),
    "CoefficientOfVariation": (5,),
    "CommonSenseRatio": (5,),
    "CompositeProfile": (6, 5, 0.7),
    "ConcealingBabySwallow": (),
    "ConditionalValueAtRisk": (10, 0.9),
    "ConnorsRsi": (3, 2, 6),
    "Coppock": (4, 6, 5),
    "CorrelationTrendIndicator": (5,),
    "Counterattack": (),
    "Crab": (),
    "CupAndHandle": (),
    "CyberneticCycle": (8,),
    "Cypher": (),
    "Decycler": (10,),
    "DecyclerOscillator": (5, 12),
    "Dema": (4,),
    "DemandIndex": (5,),
    "DemarkPivots": (),
    "DerivativeOscillator": (5, 3, 2, 4),
    "DetrendedStdDev": (5,),
    "DisparityIndex": (5,),
    "Doji": (),
    "DojiStar": (),
    "Donchian": (5,),
    "DonchianStop": (5,),
    "DoubleBollinger": (5, 1.0, 2.0),
    "DoubleTopBottom": (),
    "DownsideGapThreeMethods": (),
    "Dpo": (6,),
    "DragonflyDoji": (),
    "DumplingTop": (8,),
    "Dx": (5,),
    "DynamicMomentumIndex": (14,),
    "EaseOfMovement": (5,),
    "EhlersStochastic": (10,),
    "Ehma": (9,),
    "ElderImpulse": (5, 3, 7, 4),
    "ElderRay": (5,),
    "ElderSafeZone": (5, 2.0),
    "Ema": (5,),
    "EmpiricalModeDecomposition": (10, 0.5),
    "Engulfing": (),
    "Equivolume": (5,),
    "EstimatedLeverageRatio": (),
    "EvenBetterSinewave": (20, 5),
    "EveningDojiStar": (),
    "Evwma": (5,),
    "EwmaVolatility": (0.94,),
    "Expectancy": (5,),
    "FallingThreeMethods": (),
    "Fama": (0.5, 0.05),
    "FibArcs": (),
    "FibChannel": (),
    "FibConfluence": (),
    "FibExtension": (),
    "FibFan": (),
    "FibProjection": (),
    "FibRetracement": (),
    "FibTimeZones": (),
    "FibonacciPivots": (),
    "FisherRsi": (5,),
    "FisherTransform": (6,),
    "FlagPennant": (),
    "ForceIndex": (5,),
    "FractalChaosBands": (2,),
    "Frama": (8,),
    "FryPanBottom": (8,),
    "GainLossRatio": (5,),
    "GainToPainRatio": (5,),
    "GapSideBySideWhite": (),
    "Garch11": (1e-5, 0.1, 0.85),
    "GarmanKlassVolatility": (5, 252),
    "Gartley": (),
    "GatorOscillator": (5, 4, 3),
    "GeneralizedDema": (4, 0.7),
    "GeometricMa": (5,),
    "GoldenPocket": (),
    "GravestoneDoji": (),
    "Hammer": (),
    "HangingMan": (),
    "Harami": (),
    "HaramiCross": (),
    "HeadAndShoulders": (),
    "HeikinAshi": (),
    "HeikinAshiOscillator": (5,),
    "HiLoActivator": (5,),
    "HighLowRange": (),
    "HighLowVolumeNodes": (6, 5),
    "HighWave": (),
    "HighpassFilter": (10,),
    "Hikkake": (),
    "HikkakeModified": (),
    "HilbertDominantCycle": (),
    "HistoricalVolatility": (5, 252),
    "Hma": (9,),
    "HoltWinters": (0.5, 0.3),
    "HomingPigeon": (),
    "HtDcPhase": (),
    "HtPhasor": (),
    "HtTrendMode": (),
    "HurstChannel": (5, 1.5),
    "HurstExponent": (16, 4),
    "IdenticalThreeCrows": (),
    "InNeck": (),
    "Inertia": (4, 5),
    "InitialBalance": (3,),
    "InstantaneousTrendline": (10,),
    "IntradayIntensity": (),
    "IntradayMomentumIndex": (5,),
    "InverseFisherTransform": (0.05,),
    "InvertedHammer": (),
    "JarqueBera": (6,),
    "Jma": (7, 50, 2),
    "JumpIndicator": (5, 2.0),
    "KRatio": (5,),
    "Kama": (5, 2, 30),
    "KaseDevStop": (5, 2.0),
    "KasePermissionStochastic": (5, 3),
    "KellyCriterion": (5,),
    "Keltner": (4, 6, 2.0),
    "Kicking": (),
    "KickingByLength": (),
    "Kst": (2, 3, 4, 5, 3, 3, 3, 4, 3),
    "Kurtosis": (5,),
    "Kvo": (3, 7),
    "LadderBottom": (),
    "LaguerreRsi": (0.5,),
    "LinRegAngle": (5,),
    "LinRegChannel": (5, 2.0),
    "LinRegIntercept": (5,),
    "LinRegSlope": (5,),
    "LinearRegression": (5,),
    "LogReturn": (3,),
    "LongLeggedDoji": (),
    "LongLine": (),
    "M2Measure": (5, 0.0, 0.02),
    "MaEnvelope": (5, 0.025),
    "MacdFix": (4,),
    "MacdHistogram": (5, 9, 4),
    "MacdIndicator": (5, 9, 4),
    "Mama": (0.5, 0.05),
    "MarketFacilitationIndex": (),
    "MartinRatio": (5,),
    "Marubozu": (),
    "MassIndex": (3, 5),
    "MatHold": (),
    "MatchingLow": (),
    "MaxDrawdown": (5,),
    "McGinleyDynamic": (5,),
    "MedianAbsoluteDeviation": (6,),
    "MedianChannel": (6, 2.0),
    "MedianMa": (4,),
    "MedianPrice": (),
    "Mfi": (5,),
    "MidPoint": (5,),
    "MidPrice": (5,),
    "MinusDi": (5,),
    "MinusDm": (5,),
    "ModifiedMaStop": (5,),
    "Mom": (3,),
    "MorningDojiStar": (),
    "MorningEveningStar": (),
    "MurreyMathLines": (5,),
    "NakedPoc": (4, 5),
    "Natr": (5,),
    "NewPriceLines": (3,),
    "Nrtr": (2.0,),
    "Nvi": (),
    "Obv": (),
    "OmegaRatio": (5, 100.0),
    "OnNeck": (),
    "OpeningMarubozu": (),
    "OpeningRange": (3,),
    "OvernightGap": (0,),
    "OvernightIntradayReturn": (0,),
    "PainIndex": (5,),
    "ParkinsonVolatility": (5, 252),
    "PercentB": (5, 2.0),
    "PercentageTrailingStop": (5.0,),
    "Pgo": (5,),
    "PiercingDarkCloud": (),
    "PivotReversal": (2, 3),
    "PlusDi": (5,),
    "PlusDm": (5,),
    "Pmo": (5, 3),
    "PolarizedFractalEfficiency": (5, 3),
    "Ppo": (3, 7),
    "PpoHistogram": (3, 7, 4),
    "ProfileShape": (6, 5),
    "ProfitFactor": (5,),
    "ProjectionBands": (5,),
    "ProjectionOscillator": (5,),
    "Psar": (0.02, 0.02, 0.2),
    "Pvi": (),
    "Qqe": (5, 3, 4.236),
    "Qstick": (5,),
    "QuartileBands": (6,),
    "RSquared": (5,),
    "RealizedVolatility": (5,),
    "RecoveryFactor": (),
    "RectangleRange": (),
    "Reflex": (10,),
    "RegimeLabel": (4, 6),
    "RenkoTrailingStop": (0.5,),
    "RickshawMan": (),
    "RisingThreeMethods": (),
    "Rmi": (5, 3),
    "Roc": (3,),
    "Rocp": (3,),
    "Rocr": (3,),
    "Rocr100": (3,),
    "RogersSatchellVolatility": (5, 252),
    "RollingIqr": (6,),
    "RollingMinMaxScaler": (5,),
    "RollingPercentileRank": (5,),
    "RollingQuantile": (6, 0.3),
    "RollingVwap": (5,),
    "RoofingFilter": (5, 20),
    "Rsi": (5,),
    "Rsx": (5,),
    "Rvi": (5,),
    "RviVolatility": (4,),
    "Rwi": (5,),
    "SampleEntropy": (12, 2, 0.2),
    "SarExt": (0, 0.01, 0.02, 0.02, 0.2, 0.03, 0.03, 0.3),
    "SeasonalZScore": (0,),
    "SeparatingLines": (),
    "SessionHighLow": (0,),
    "SessionRange": (0,),
    "SessionVwap": (-300,),
    "ShadowRatio": (),
    "ShannonEntropy": (10, 4),
    "Shark": (),
    "SharpeRatio": (5, 0.0),
    "ShootingStar": (),
    "ShortLine": (),
    "SineWave": (),
    "SineWeightedMa": (5,),
    "SinglePrints": (6, 5),
    "Skewness": (5,),
    "Sma": (5,),
    "Smi": (5, 3, 3),
    "Smma": (5,),
    "SmoothedHeikinAshi": (5,),
    "SortinoRatio": (5, 100.0),
    "SpinningTop": (),
    "StalledPattern": (),
    "StandardError": (5,),
    "StandardErrorBands": (5, 2.0),
    "StarcBands": (6, 4, 2.0),
    "Stc": (5, 9, 4, 0.5),
    "StdDev": (5,),
    "StepTrailingStop": (0.5,),
    "SterlingRatio": (5,),
    "StickSandwich": (),
    "StochRsi": (5, 4),
    "Stochastic": (5, 3),
    "StochasticCci": (5,),
    "SuperSmoother": (6,),
    "SuperTrend": (5, 3.0),
    "T3": (3, 0.7),
    "TailRatio": (5,),
    "Takuri": (),
    "TasukiGap": (),
    "TdCamouflage": (),
    "TdClop": (),
    "TdClopwin": (),
    "TdCombo": (4, 9, 2, 13),
    "TdCountdown": (4, 9, 2, 13),
    "TdDWave": (2,),
    "TdDeMarker": (5,),
    "TdDifferential": (),
    "TdLines": (2, 4),
    "TdMovingAverage": (3, 5),
    "TdOpen": (),
    "TdPressure": (5,),
    "TdPropulsion": (),
    "TdRangeProjection": (),
    "TdRei": (5,),
    "TdRiskLevel": (2, 4),
    "TdSequential": (4, 9, 2, 13),
    "TdSetup": (4, 9),
    "TdTrap": (),
    "Tema": (3,),
    "ThreeDrives": (),
    "ThreeInside": (),
    "ThreeLineBreak": (3,),
    "ThreeLineStrike": (),
    "ThreeOutside": (),
    "ThreeSoldiersOrCrows": (),
    "ThreeStarsInSouth": (),
    "Thrusting": (),
    "Tii": (6, 4),
    "TimeBasedStop": (4,),
    "TowerTopBottom": (),
    "TpoProfile": (6, 5),
    "TradeVolumeIndex": (0.5,),
    "TrendLabel": (5,),
    "TrendStrengthIndex": (5,),
    "Trendflex": (10,),
    "Triangle": (),
    "Trima": (6,),
    "TripleTopBottom": (),
    "Tristar": (),
    "Trix": (3,),
    "TrueRange": (),
    "Tsf": (5,),
    "TsfOscillator": (5,),
    "Tsi": (6, 3),
    "Tsv": (5,),
    "TtmSqueeze": (5, 2.0, 1.5),
    "TtmTrend": (5,),
    "TurnOfMonth": (31, 0, 0),
    "Tweezer": (),
    "TwiggsMoneyFlow": (5,),
    "TwoCrows": (),
    "TypicalPrice": (),
    "UlcerIndex": (5,),
    "UltimateOscillator": (3, 5, 7),
    "UniqueThreeRiver": (),
    "UniversalOscillator": (8,),
    "UpsideGapThreeMethods": (),
    "UpsideGapTwoCrows": (),
    "UpsidePotentialRatio": (5, 100.0),
    "ValueArea": (6, 5, 0.7),
    "ValueAtRisk": (10, 0.95),
    "Variance": (5,),
    "VerticalHorizontalFilter": (5,),
    "Vidya": (9, 5),
    "VolatilityCone": (5, 4),
    "VolatilityOfVolatility": (4, 3),
    "VolatilityRatio": (5,),
    "VoltyStop": (5, 2.0),
    "VolumeOscillator": (3, 7),
    "VolumePriceTrend": (),
    "VolumeProfile": (6, 5),
    "VolumeRsi": (5,),
    "VolumeWeightedMacd": (3, 7, 4),
    "VolumeWeightedSr": (5,),
    "Vortex": (5,),
    "Vwap": (),
    "VwapStdDevBands": (2.0,),
    "Vwma": (5,),
    "Vzo": (5,),
    "Wad": (),
    "WavePm": (4, 3),
    "WaveTrend": (4, 5, 3),
    "Wedge": (),
    "WeightedClose": (),
    "WilliamsR": (5,),
    "WinRate": (5,),
    "Wma": (5,),
    "WoodiePivots": (),
    "YangZhangVolatility": (5, 252),
    "YoyoExit": (5, 2.0),
    "ZScore": (5,),
    "ZeroLagMacd": (4, 8, 3),
    "ZigZag": (0.05,),
    "Zlema": (6,),
}

SWING_MEMBERS = (
    "Abcd", "AutoFib", "Bat", "Butterfly", "Crab", "CupAndHandle", "Cypher", "DoubleTopBottom",
    "FibArcs", "FibChannel", "FibConfluence", "FibExtension", "FibFan", "FibProjection",
    "FibRetracement", "FibTimeZones", "FlagPennant", "Gartley", "GoldenPocket", "HeadAndShoulders",
    "RectangleRange", "Shark", "ThreeDrives", "Triangle", "TripleTopBottom", "Wedge", "ZigZag",
)

# Names whose first value does not come on their declared warm-up, with the reason: the input
# that brings it, or the reason alone where it depends on the data. Those are driven on at least
# DATA_DEPENDENT_INPUTS inputs, and their first value must come no earlier than the warm-up.
WARMUP_EXCEPTIONS = {
    "TdDWave": "waits for its first fractal pivot",
    "TdLines": "waits for the first setup that reaches its length",
    "TdRiskLevel": "waits for the first setup that reaches its length",
    # Bars 1 to 5 only fill the window of the ranges the current range is weighed against.
    "LongLine": 6,
    "ShortLine": 6,
    # Answers once both a fractal high and a fractal low have been seen, which on the driver's
    # bars happens on bar 16, after the 2p + 1 = 5 bars of its first window.
    "FractalChaosBands": 16,
    **{name: "waits for moves of 5 % that confirm enough swing pivots" for name in SWING_MEMBERS},
    "AndrewsPitchfork": "waits for three alternating fractal pivots",
    # The driver's bars come every 15 minutes from midnight: the second day begins on bar 97.
    "AverageDailyRange": 97,  # its first finished day ends when the second begins
    "OvernightGap": 97,  # the first gap opens the second day
    "OvernightIntradayReturn": 97,  # likewise
    "SeasonalZScore": 4,  # its third return in one hour: bars 2 to 4 fall in hour 0
    "TurnOfMonth": 193,  # the second day's return is counted when the third begins
}
DATA_DEPENDENT_INPUTS = 600

# Names that may answer None after their first value on the driver's bars, with the reason
# (a guard that answers nothing for a zero denominator, a pattern that is not always there).
GAPS_ALLOWED = {
    "ZigZag": "answers only on the bars that confirm a swing",
    "SeasonalZScore": "answers nothing for the first two returns of each hour of the day",
}

# Names whose value is +inf by definition in some windows, with the reason; the driver's closes
# are all positive, so as returns they have gains and never a loss.
INFINITE_ALLOWED = {
    "GainLossRatio": "+inf when the window has gains and no losses",
    "OmegaRatio": "+inf when the window has gains above the threshold and nothing below it",
    "ProfitFactor": "+inf when the window has gains and no losses",
}

# Names whose value is NaN by definition on some inputs, with the reason.
NAN_ALLOWED = {
    "TdLines": "the level not defined yet is NaN while the other one is",
    "TdRiskLevel": "the level not defined yet is NaN while the other one is",
}

NOT_FINITE = [math.nan, math.inf, -math.inf]


def same_values(a, b):
    """Equal answers or output lists, value for value, a NaN component equal to a NaN."""
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same_values(x, y) for x, y in zip(a, b))
    if isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b):
        return True
    return a == b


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


def driven_inputs(name, count):
    """count, or enough inputs for a member whose first value comes late or waits on the data."""
    expected = WARMUP_EXCEPTIONS.get(name)
    if isinstance(expected, str):
        return max(count, DATA_DEPENDENT_INPUTS)
    return count if expected is None else max(count, expected + 40)


@pytest.mark.parametrize("name", sorted(BUILT))
def test_first_value_on_declared_warmup_and_every_input_after(name):
    indicator = Indicator(name, BUILT[name])
    warmup = indicator.warmup_period
    answers = answers_of(indicator, series(1, driven_inputs(name, 3 * warmup + 40)))
    first = next(i for i, a in enumerate(answers, 1) if a is not None)
    expected = WARMUP_EXCEPTIONS.get(name, warmup)
    if isinstance(expected, str):
        assert first >= warmup
    else:
        assert first == expected
    later = answers[first - 1 :]
    if name not in GAPS_ALLOWED:
        assert all(a is not None for a in later)
    assert all(math.isfinite(a) or (a == math.inf and name in INFINITE_ALLOWED) or (math.isnan(a) and name in NAN_ALLOWED)
               for a in later if a is not None)


@pytest.mark.parametrize("name", sorted(BUILT))
def test_outputs_name_every_component_and_update_answers_the_first(name):
    indicator = Indicator(name, BUILT[name])
    info = indicator_info(name)
    assert info["status"] == "computes"
    assert indicator.output_names == tuple(info["outputs"])
    multi = len(info["outputs"]) > 1
    assert indicator.outputs() == []
    for bar, reference in series(6, driven_inputs(name, 3 * indicator.warmup_period + 20)):
        answer = feed(indicator, bar, reference)
        outputs = indicator.outputs()
        if not multi:
            assert outputs == []
        elif answer is not None:
            assert [field for field, _ in outputs] == info["outputs"]
            assert same_values(outputs[0][1], answer)


@pytest.mark.parametrize("name", sorted(BUILT))
def test_refused_inputs_change_nothing_and_instances_are_independent(name):
    clean, dirty = Indicator(name, BUILT[name]), Indicator(name, BUILT[name])
    rng = random.Random(3)
    for bar, reference in series(2, 200):
        # Interleaved on purpose: the two instances must not share anything.
        while rng.random() < 0.2:
            for bad_bar, bad_reference in refused_inputs(name, bar, reference, rng):
                assert feed(dirty, bad_bar, bad_reference) is None
        assert same_values(feed(clean, bar, reference), feed(dirty, bar, reference))
        assert same_values(clean.outputs(), dirty.outputs())


@pytest.mark.parametrize("name", sorted(BUILT))
@pytest.mark.parametrize("make_copy", [Indicator.copy, copy.copy, copy.deepcopy], ids=["copy", "copy.copy", "deepcopy"])
def test_a_copy_continues_alone_from_the_same_state(name, make_copy):
    original = Indicator(name, BUILT[name])
    inputs = series(7, driven_inputs(name, 2 * original.warmup_period + 60))
    half = len(inputs) // 2
    answers_of(original, inputs[:half])
    duplicate = make_copy(original)
    assert (duplicate.name, duplicate.params, duplicate.warmup_period) == (original.name, original.params, original.warmup_period)
    # The copy runs ahead first: the original must be untouched by it.
    from_copy = answers_of(duplicate, inputs[half:])
    from_original = answers_of(original, inputs[half:])
    assert same_values(from_copy, from_original)
    assert same_values(duplicate.outputs(), original.outputs())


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


def test_a_column_run_between_rows_carries_the_state():
    # Where Python cannot reach: an instance fed rows, a column, rows and a column again
    # answers as one fed every row, for every built name (a member that reads its window from
    # the column must leave its ring as the rows would have).
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
    from cpp_drivers import driver_path

    lines = "".join(f"{name} {' '.join(str(float(p)) for p in params)}\n" for name, params in sorted(BUILT.items()))
    result = subprocess.run([driver_path("batch_driver")], input=lines, capture_output=True, text=True,
                            timeout=600)
    assert [line for line in result.stdout.splitlines() if not line.startswith("ok ")] == [], result.stderr
    assert result.stdout.count("ok ") == len(BUILT) and result.returncode == 0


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
