"""Benchmarks of the time machine and the indicator library against peers measured in the same run.

    python bench/run.py                  # full size: 1M records, 10M closes, 1,000 play times
    python bench/run.py --quick          # a tenth of that, one repetition
    python bench/run.py --records 200000 --closes 2000000 --times 200 --repeat 5

Prints a table and writes bench/RESULTS.md (or --output); `--only distributed` runs the replay on
a Dask LocalCluster alone and writes bench/RESULTS-distributed.md. Every row gives our absolute figure,
the reference's, and the ratio reference time / our time (above 1: we are faster). Optional
peers (orjson, numpy, TA-Lib from the `ta-lib` package) are rows of "not installed" when missing.
"""

import argparse
import array
import datetime
import gc
import gzip
import hashlib
import json
import math
import os
import platform
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import generate_log  # noqa: E402
import zentak_timemachine  # noqa: E402
from _zentak_core import Indicator, compute, indicator_info, indicator_names  # noqa: E402
from _zentak_timemachine import TimeMachine  # noqa: E402

NOT_INSTALLED = "not installed"

# Representative members of each family, with parameters as a quant would set them: one
# section of per-update times through compute() per family. A family adds its entry here.
FAMILIES = {
    "Moving averages": {
        "Alma": (9, 0.85, 6), "Dema": (14,), "Ehma": (14,), "Ema": (14,), "Frama": (16,),
        "GeneralizedDema": (14, 0.7), "GeometricMa": (14,), "Hma": (14,), "HoltWinters": (0.5, 0.1),
        "Jma": (14, 0, 2), "Kama": (10, 2, 30), "McGinleyDynamic": (14,), "MedianMa": (14,),
        "MidPoint": (14,), "SineWeightedMa": (14,), "Sma": (14,), "Smma": (14,), "T3": (5, 0.7),
        "Tema": (14,), "Trima": (14,), "Vidya": (14, 9), "Wma": (14,), "Zlema": (14,),
    },
    "Momentum oscillators": {
        "Rsi": (14,), "Rsx": (14,), "LaguerreRsi": (0.5,), "AdaptiveRsi": (14,), "ConnorsRsi": (3, 2, 100),
        "StochRsi": (14, 14), "Cmo": (14,), "Mom": (10,), "Roc": (10,), "Apo": (12, 26), "Ppo": (12, 26),
        "Stc": (23, 50, 10, 0.5), "Tsi": (25, 13), "Trix": (15,), "Coppock": (14, 11, 10),
        "DynamicMomentumIndex": (14,), "FisherTransform": (10,), "Cfo": (14,), "CenterOfGravity": (10,),
        "TrendStrengthIndex": (14,), "Dpo": (20,),
    },
    "Multi-output oscillators": {
        "MacdIndicator": (12, 26, 9), "MacdFix": (9,), "ZeroLagMacd": (12, 26, 9),
        "Kst": (10, 15, 20, 30, 10, 10, 10, 15, 9), "Qqe": (14, 5, 4.236),
    },
    "Cycles and filters": {
        "SuperSmoother": (10,), "HighpassFilter": (48,), "Decycler": (60,), "DecyclerOscillator": (30, 60),
        "RoofingFilter": (10, 48), "BandpassFilter": (20, 0.3), "CyberneticCycle": (10,),
        "InstantaneousTrendline": (20,), "EvenBetterSinewave": (40, 10), "EhlersStochastic": (20,),
        "Reflex": (20,), "Trendflex": (20,), "AdaptiveLaguerreFilter": (13,), "HilbertDominantCycle": (),
        "HtDcPhase": (), "SineWave": (), "HtTrendMode": (), "AdaptiveCycle": (), "HtPhasor": (),
        "Mama": (0.5, 0.05), "Fama": (0.5, 0.05), "AutocorrelationPeriodogram": (8, 48),
        "EmpiricalModeDecomposition": (20, 0.5),
    },
    "Range, trend and direction": {
        "TrueRange": (), "Atr": (14,), "Natr": (14,), "PlusDm": (14,), "MinusDm": (14,), "PlusDi": (14,),
        "MinusDi": (14,), "Dx": (14,), "Adx": (14,), "Adxr": (14,), "Aroon": (14,), "AroonOscillator": (14,),
        "Psar": (0.02, 0.02, 0.2), "SarExt": (0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2), "SuperTrend": (10, 3.0),
        "Vortex": (14,), "Rwi": (14,), "ChoppinessIndex": (14,), "MassIndex": (9, 25), "Cci": (20,),
        "AdaptiveCci": (20,), "Stochastic": (14, 3), "WilliamsR": (14,), "UltimateOscillator": (7, 14, 28),
    },
    # The closes stand in for returns and equity levels alike: the cost per update does not
    # depend on what the values mean.
    "Risk and performance ratios": {
        "SharpeRatio": (252, 0.0), "SortinoRatio": (252, 0.0), "CalmarRatio": (252,),
        "GainToPainRatio": (252,), "ProfitFactor": (252,), "WinRate": (252,),
        "ValueAtRisk": (252, 0.95), "ConditionalValueAtRisk": (252, 0.95), "TailRatio": (252,),
        "MaxDrawdown": (252,), "UlcerIndex": (14,), "RecoveryFactor": (),
    },
    "Market and volume profiles": {
        "VolumeProfile": (50, 24), "TpoProfile": (50, 24), "ValueArea": (50, 24, 0.7),
        "CompositeProfile": (50, 24, 0.7), "HighLowVolumeNodes": (50, 24), "ProfileShape": (50, 24),
        "SinglePrints": (50, 24), "NakedPoc": (50, 24), "VolumeWeightedSr": (20,), "InitialBalance": (30,),
        "OpeningRange": (30,), "SessionHighLow": (0,), "SessionRange": (0,),
    },
    "Price transforms and range volatility": {
        "AvgPrice": (), "MedianPrice": (), "TypicalPrice": (), "WeightedClose": (), "MidPrice": (14,),
        "HighLowRange": (), "CloseVsOpen": (), "BodySizePct": (), "ShadowRatio": (),
        "GarmanKlassVolatility": (20, 252), "ParkinsonVolatility": (20, 252), "RogersSatchellVolatility": (20, 252),
        "YangZhangVolatility": (20, 252), "ChaikinVolatility": (10, 10), "VolatilityRatio": (14,),
        "VolatilityCone": (20, 252), "AverageDailyRange": (14, 0), "OvernightGap": (0,),
        "OvernightIntradayReturn": (0,), "TurnOfMonth": (1, 2, 0), "SeasonalZScore": (0,),
    },
    "Entropy, complexity and regime": {
        "SampleEntropy": (50, 2, 0.2), "ShannonEntropy": (50, 10), "TrendLabel": (20,),
        "RegimeLabel": (20, 100), "PercentageTrailingStop": (5.0,), "RenkoTrailingStop": (0.5,),
        "StepTrailingStop": (0.5,),
    },
    "Bands, channels and stops": {
        "BollingerBands": (20, 2.0), "DoubleBollinger": (20, 1.0, 2.0), "Keltner": (20, 10, 2.0),
        "StarcBands": (6, 15, 2.0), "AtrBands": (14, 2.0), "AccelerationBands": (20, 4.0),
        "MaEnvelope": (20, 0.025), "Donchian": (20,), "HurstChannel": (10, 1.5), "ProjectionBands": (14,),
        "StandardErrorBands": (21, 2.0), "LinRegChannel": (20, 2.0), "QuartileBands": (20,),
        "MedianChannel": (20, 2.0), "BomarBands": (20, 0.9), "FractalChaosBands": (2,),
        "TtmSqueeze": (20, 2.0, 1.5), "AtrTrailingStop": (14, 3.0), "AtrRatchet": (14, 3.0, 0.05),
        "ChandelierExit": (22, 3.0), "ChandeKrollStop": (10, 1.0, 9), "DonchianStop": (20,),
        "KaseDevStop": (20, 2.0), "ElderSafeZone": (10, 2.5), "ModifiedMaStop": (14,), "VoltyStop": (10, 2.0),
        "YoyoExit": (10, 2.0), "Nrtr": (2.0,), "TimeBasedStop": (20,), "HiLoActivator": (3,),
    },
    "Candlestick patterns": {
        "Doji": (), "Hammer": (), "Engulfing": (), "Harami": (), "MorningEveningStar": (),
        "ThreeSoldiersOrCrows": (), "ThreeLineStrike": (), "RisingThreeMethods": (), "LongLine": (),
    },
    "Statistics and regression": {
        "StdDev": (20,), "Variance": (20,), "ZScore": (20,), "CoefficientOfVariation": (20,), "Skewness": (20,),
        "Kurtosis": (20,), "JarqueBera": (20,), "LinRegSlope": (14,), "LinRegIntercept": (14,),
        "LinRegAngle": (14,), "Tsf": (14,), "LinearRegression": (14,), "RSquared": (14,), "StandardError": (14,),
        "DetrendedStdDev": (14,), "RollingQuantile": (50, 0.9), "RollingIqr": (50,),
        "MedianAbsoluteDeviation": (50,), "RollingPercentileRank": (50,), "RollingMinMaxScaler": (20,),
        "Autocorrelation": (20, 1), "CorrelationTrendIndicator": (20,), "HurstExponent": (64, 4),
        "VerticalHorizontalFilter": (28,), "PolarizedFractalEfficiency": (10, 5), "BollingerBandwidth": (20, 2.0),
        "PercentB": (20, 2.0),
    },
    "Return volatility": {
        "HistoricalVolatility": (20, 252), "RealizedVolatility": (20,), "BipowerVariation": (20,),
        "EwmaVolatility": (0.94,), "Garch11": (1e-6, 0.1, 0.85), "VolatilityOfVolatility": (20, 20),
        "RviVolatility": (10,), "JumpIndicator": (20, 3.0),
    },
    "Volume and money flow": {
        "Obv": (), "Adl": (), "VolumePriceTrend": (), "Nvi": (), "Wad": (), "AdOscillator": (),
        "TradeVolumeIndex": (0.01,), "ChaikinOscillator": (3, 10), "ChaikinMoneyFlow": (20,), "Mfi": (14,),
        "ForceIndex": (13,), "EaseOfMovement": (14,), "Kvo": (34, 55), "Vzo": (14,), "Tsv": (13,),
        "VolumeOscillator": (5, 10), "VolumeRsi": (14,), "TwiggsMoneyFlow": (21,), "DemandIndex": (14,),
        "BetterVolume": (20,), "Vwap": (), "SessionVwap": (0,), "RollingVwap": (20,), "VwapStdDevBands": (2.0,),
        "Vwma": (20,), "Evwma": (20,), "CandleVolume": (20,),
    },
    "Chart patterns, pivots and Fibonacci tools": {
        "ClassicPivots": (), "Camarilla": (), "CentralPivotRange": (), "MurreyMathLines": (64,),
        "ZigZag": (0.05,), "FibRetracement": (), "FibChannel": (), "AutoFib": (), "FibConfluence": (),
        "HeadAndShoulders": (), "Triangle": (), "ThreeDrives": (), "Gartley": (), "Cypher": (),
        "AndrewsPitchfork": (5,), "PivotReversal": (4, 2), "DumplingTop": (20,), "ThreeLineBreak": (3,),
        "NewPriceLines": (8,),
    },
    "Bar oscillators and smoothed candles": {
        "AwesomeOscillator": (5, 34), "AwesomeOscillatorHistogram": (5, 34, 1), "AcceleratorOscillator": (5, 34, 5),
        "BalanceOfPower": (), "Qstick": (8,), "IntradayMomentumIndex": (14,), "Rvi": (10,), "Smi": (13, 25, 2),
        "StochasticCci": (14,), "KasePermissionStochastic": (9, 3), "ProjectionOscillator": (14,), "Pgo": (14,),
        "Inertia": (10, 14), "ElderRay": (13,), "TtmTrend": (6,), "HeikinAshiOscillator": (9,),
        "Alligator": (13, 8, 5), "GatorOscillator": (13, 8, 5), "WaveTrend": (10, 21, 4),
        "VolumeWeightedMacd": (12, 26, 9), "HeikinAshi": (), "SmoothedHeikinAshi": (10,),
    },
    "Sequential counts": {
        "TdSetup": (4, 9), "TdSequential": (4, 9, 2, 13), "TdCountdown": (4, 9, 2, 13),
        "TdCombo": (4, 9, 2, 13), "TdLines": (4, 9), "TdRiskLevel": (4, 9), "TdDeMarker": (14,),
        "TdPressure": (14,), "TdRei": (5,), "TdDWave": (5,), "TdMovingAverage": (5, 13),
        "TdRangeProjection": (), "TdDifferential": (), "TdClop": (),
    },
}


class TalibPair:
    """Our name and parameters against TA-Lib's function and arguments, where both have the
    indicator. `inputs` names the columns TA-Lib's function takes, in its order; `outputs`
    pairs our components with the positions of TA-Lib's results for a multi-output one.
    `signs`: compare the signs of TA-Lib's answers (its pattern functions answer multiples
    of 100 where ours answer +1, -1 or 0) and count the bars that differ."""

    def __init__(self, name, params, function, kwargs, inputs=("close",), outputs=None, result=None,
                 signs=False):
        self.name, self.params, self.function, self.kwargs = name, params, function, kwargs
        # `result`: which of TA-Lib's results a single-output member is compared with, where
        # TA-Lib's function answers several.
        self.inputs, self.outputs, self.result, self.signs = inputs, outputs, result, signs


HL, HLC, HLCV = ("high", "low"), ("high", "low", "close"), ("high", "low", "close", "volume")
HL, HLC, OHLC = ("high", "low"), ("high", "low", "close"), ("open", "high", "low", "close")

TALIB_PAIRS = [
    TalibPair("Sma", (14,), "SMA", {"timeperiod": 14}),
    TalibPair("Ema", (14,), "EMA", {"timeperiod": 14}),
    TalibPair("Wma", (14,), "WMA", {"timeperiod": 14}),
    TalibPair("Dema", (14,), "DEMA", {"timeperiod": 14}),
    TalibPair("Tema", (14,), "TEMA", {"timeperiod": 14}),
    TalibPair("T3", (5, 0.7), "T3", {"timeperiod": 5, "vfactor": 0.7}),
    TalibPair("Trima", (14,), "TRIMA", {"timeperiod": 14}),
    # TA-Lib's KAMA has fixed fast and slow periods of 2 and 30.
    TalibPair("Kama", (10, 2, 30), "KAMA", {"timeperiod": 10}),
    TalibPair("MidPoint", (14,), "MIDPOINT", {"timeperiod": 14}),
    TalibPair("MacdIndicator", (12, 26, 9), "MACD", {"fastperiod": 12, "slowperiod": 26, "signalperiod": 9},
              outputs={"macd": 0, "signal": 1, "histogram": 2}),
    TalibPair("Rsi", (14,), "RSI", {"timeperiod": 14}),
    # fastd_period 1: TA-Lib's second line is then its first, the stochastic of the RSI itself.
    TalibPair("StochRsi", (14, 14), "STOCHRSI", {"timeperiod": 14, "fastk_period": 14, "fastd_period": 1},
              result=0),
    TalibPair("Trix", (15,), "TRIX", {"timeperiod": 15}),
    TalibPair("Roc", (10,), "ROC", {"timeperiod": 10}),
    TalibPair("Ppo", (12, 26), "PPO", {"fastperiod": 12, "slowperiod": 26, "matype": 1}),
    TalibPair("HilbertDominantCycle", (), "HT_DCPERIOD", {}),
    TalibPair("HtDcPhase", (), "HT_DCPHASE", {}),
    TalibPair("HtPhasor", (), "HT_PHASOR", {}, outputs={"inphase": 0, "quadrature": 1}),
    # TA-Lib's HT_SINE answers the sine and its 45-degree lead; ours is the sine.
    TalibPair("SineWave", (), "HT_SINE", {}, result=0),
    TalibPair("HtTrendMode", (), "HT_TRENDMODE", {}),
    TalibPair("InstantaneousTrendline", (20,), "HT_TRENDLINE", {}),
    TalibPair("Mama", (0.5, 0.05), "MAMA", {"fastlimit": 0.5, "slowlimit": 0.05},
              outputs={"mama": 0, "fama": 1}),
    # Candlestick patterns whose rule is the same idea in both libraries.
    TalibPair("Engulfing", (), "CDLENGULFING", {}, inputs=("open", "high", "low", "close"), signs=True),
    TalibPair("Hikkake", (), "CDLHIKKAKE", {}, inputs=("open", "high", "low", "close"), signs=True),
    TalibPair("Doji", (), "CDLDOJI", {}, inputs=("open", "high", "low", "close"), signs=True),
    TalibPair("Harami", (), "CDLHARAMI", {}, inputs=("open", "high", "low", "close"), signs=True),
    TalibPair("StdDev", (20,), "STDDEV", {"timeperiod": 20, "nbdev": 1}),
    TalibPair("Variance", (20,), "VAR", {"timeperiod": 20, "nbdev": 1}),
    TalibPair("LinearRegression", (14,), "LINEARREG", {"timeperiod": 14}),
    TalibPair("LinRegSlope", (14,), "LINEARREG_SLOPE", {"timeperiod": 14}),
    TalibPair("Tsf", (14,), "TSF", {"timeperiod": 14}),
] + [
    TalibPair(name, params, function, kwargs, inputs=inputs, outputs=outputs)
    for name, params, function, kwargs, inputs, outputs in [
        ("TrueRange", (), "TRANGE", {}, HLC, None),
        ("Atr", (14,), "ATR", {"timeperiod": 14}, HLC, None),
        ("Natr", (14,), "NATR", {"timeperiod": 14}, HLC, None),
        ("PlusDm", (14,), "PLUS_DM", {"timeperiod": 14}, HL, None),
        ("MinusDm", (14,), "MINUS_DM", {"timeperiod": 14}, HL, None),
        ("PlusDi", (14,), "PLUS_DI", {"timeperiod": 14}, HLC, None),
        ("MinusDi", (14,), "MINUS_DI", {"timeperiod": 14}, HLC, None),
        ("Dx", (14,), "DX", {"timeperiod": 14}, HLC, None),
        ("Adx", (14,), "ADX", {"timeperiod": 14}, HLC, {"adx": 0}),
        ("Adxr", (14,), "ADXR", {"timeperiod": 14}, HLC, None),
        ("Aroon", (14,), "AROON", {"timeperiod": 14}, HL, {"up": 1, "down": 0}),
        ("AroonOscillator", (14,), "AROONOSC", {"timeperiod": 14}, HL, None),
        ("Cci", (20,), "CCI", {"timeperiod": 20}, HLC, None),
        # %K over 14 bars unsmoothed (a 1-bar slow %K), %D its 3-bar simple average.
        ("Stochastic", (14, 3), "STOCH", {"fastk_period": 14, "slowk_period": 1, "slowk_matype": 0,
                                          "slowd_period": 3, "slowd_matype": 0}, HLC, {"k": 0, "d": 1}),
        ("WilliamsR", (14,), "WILLR", {"timeperiod": 14}, HLC, None),
        ("UltimateOscillator", (7, 14, 28), "ULTOSC", {"timeperiod1": 7, "timeperiod2": 14, "timeperiod3": 28},
         HLC, None),
        ("Psar", (0.02, 0.02, 0.2), "SAR", {"acceleration": 0.02, "maximum": 0.2}, HL, None),
        ("SarExt", (0, 0, 0.02, 0.02, 0.2, 0.02, 0.02, 0.2), "SAREXT",
         {"startvalue": 0, "offsetonreverse": 0, "accelerationinitlong": 0.02, "accelerationlong": 0.02,
          "accelerationmaxlong": 0.2, "accelerationinitshort": 0.02, "accelerationshort": 0.02,
          "accelerationmaxshort": 0.2}, HL, None),
        ("Obv", (), "OBV", {}, ("close", "volume"), None),
        ("Adl", (), "AD", {}, HLCV, None),
        ("ChaikinOscillator", (3, 10), "ADOSC", {"fastperiod": 3, "slowperiod": 10}, HLCV, None),
        ("Mfi", (14,), "MFI", {"timeperiod": 14}, HLCV, None),
        ("BollingerBands", (20, 2.0), "BBANDS", {"timeperiod": 20, "nbdevup": 2.0, "nbdevdn": 2.0, "matype": 0},
         ("close",), {"upper": 0, "middle": 1, "lower": 2}),
        # The channel's middle line is the mid-point of the highest high and the lowest low.
        ("Donchian", (20,), "MIDPRICE", {"timeperiod": 20}, HL, {"middle": 0}),
        ("AccelerationBands", (20, 4.0), "ACCBANDS", {"timeperiod": 20}, HLC,
         {"upper": 0, "middle": 1, "lower": 2}),
        ("AvgPrice", (), "AVGPRICE", {}, OHLC, None),
        ("MedianPrice", (), "MEDPRICE", {}, HL, None),
        ("TypicalPrice", (), "TYPPRICE", {}, HLC, None),
        ("WeightedClose", (), "WCLPRICE", {}, HLC, None),
        ("MidPrice", (14,), "MIDPRICE", {"timeperiod": 14}, HL, None),
        ("BalanceOfPower", (), "BOP", {}, OHLC, None),
    ]
]

# Why a value differs from TA-Lib's, for the names where the definitions differ.
TALIB_DIFFERENCES = {
    "Kama": "TA-Lib starts its average from the input just before the first value, ours from the "
            "oldest value of the first full window; the gap decays geometrically (below 1e-7 after "
            "about 200 inputs). On a flat window (path length zero) TA-Lib takes the efficiency "
            "ratio as 1, ours as 0, so after a run of equal closes ours moves at the slow rate.",
    "MacdIndicator": "TA-Lib seeds both averages so that their first values fall on the same input "
                     "(the fast one starts later), ours seeds each on its own first inputs; the gap "
                     "decays geometrically with the fast average.",
    "Rsi": "Same definition; the averages round differently: ours moves each by one fused multiply-add, "
           "fma(avg, n - 1, x)·(1/n), so the values differ in the last bits.",
    "StochRsi": "The stochastic of the RSI above, so its last-bit differences scaled by the window's "
                "range. Over a window of equal RSI values ours answers 50 by definition.",
    "Trix": "Same definition; each of the three averages moves by a fused multiply-add, so values differ "
            "in the last bits; the relative figure is large only where the value crosses zero.",
    "Roc": "Same definition; ours computes ((x - old)/old)·100, a rounding-level difference at most; the "
           "relative figure is large only where the change is near zero.",
    "Ppo": "Same definition with both averages seeded on their own first inputs; the averages' fused "
           "multiply-add makes last-bit differences.",
    "HilbertDominantCycle": "Ours starts each stage of the transform when its inputs exist (smoothed price "
                            "from input 4, in-phase and quadrature parts from 16, period from 22) with the "
                            "smoothed terms and the period at 0, and answers from input 50; TA-Lib starts "
                            "from another state and answers from input 33. The start-up gap decays "
                            "geometrically (below 1e-8 after about 1,000 inputs); after that the two agree "
                            "to rounding (typically 1e-10), which the period's feedback carries along.",
    "HtDcPhase": "The start as for HilbertDominantCycle (TA-Lib answers from input 64). Once settled the "
                 "phases agree to about 1e-9 degrees, except at isolated inputs (about 0.1%) where the "
                 "quadrature sum is within rounding of zero: there the 180-degree branch taken for a "
                 "negative sum falls on different sides, and the two differ by 180 degrees (360 at the "
                 "wrap above 315), or by a fraction of a degree where atan(real/imag) is that steep.",
    "SineWave": "The sine of the HtDcPhase phase: where the two phases take different 180-degree branches "
                "the sines differ in sign; elsewhere they agree to rounding.",
    "HtTrendMode": "TA-Lib answers 0 for its first 63 inputs where ours answers nothing. A phase that "
                   "takes the other 180-degree branch (see HtDcPhase) counts as a crossing of the sine "
                   "and its lead and holds the flag at 0 for up to half a cycle, so about 0.3% of the "
                   "flags differ; the rest agree.",
    "HtPhasor": "Ours answers from input 22, once seven of each part exist; TA-Lib from input 33, from "
                "another start. The start-up gap decays below 1e-10 after about 1,000 inputs; after that "
                "the parts agree to about 1e-12.",
    "InstantaneousTrendline": "Two indicators of one name, paired for speed: ours is the two-pole "
                              "trend filter with alpha = 2/(period + 1), answering from the first input; "
                              "TA-Lib's HT_TRENDLINE is the mean of the closes over the measured dominant "
                              "cycle, weighted 4-3-2-1 over its last four values (answering from input "
                              "64). Their values differ by definition: both follow the closes, apart by "
                              "their different lags.",
    "Mama": "Both answer from input 33. Ours moves the averages from input 16, when the in-phase and "
            "quadrature parts first exist, starting them at 0; TA-Lib starts them from another state. "
            "The gap decays at the averages' own rate (below 1e-9 after about 1,000 inputs); after that "
            "they agree to about 1e-13.",
    "TrueRange": "TA-Lib answers nothing for the first bar, which has no previous close; ours answers its "
                 "high - low.",
    "Atr": "Ours seeds with the mean of the first n true ranges, the first bar's high - low included, and "
           "answers from bar n; TA-Lib starts from the second bar and answers from bar n + 1. The seeds "
           "differ and the gap shrinks by (n - 1)/n a bar.",
    "Natr": "The average true range differs as for Atr; the percentage of the close is the same.",
    "PlusDm": "TA-Lib answers from bar n, so its running sum starts from n - 1 movements; ours starts from "
              "n movements and answers from bar n + 1. The gap shrinks by (n - 1)/n a bar.",
    "MinusDm": "As for PlusDm.",
    "PlusDi": "Both answer from bar n + 1, but TA-Lib's sums of movement and range start from n - 1 "
              "values, ours from n (as for PlusDm); the ratio's gap shrinks as the seeds fade.",
    "MinusDi": "As for PlusDi.",
    "Dx": "The directional indices differ as for PlusDi; the index of their spread amplifies the gap "
          "where +DI and -DI are close.",
    "Adx": "The average starts from the first n DX values in both, which differ as for Dx; the gap "
           "fades with the Wilder average.",
    "Adxr": "The mean of two ADX values, which differ as for Adx.",
    "Aroon": "Same positions of the extremes; the percentage differs in the last bit, the position being "
             "scaled in another order of operations.",
    "AroonOscillator": "As for Aroon.",
    "Cci": "Ours keeps a running sum of the typical prices (recomputed every n bars), so the mean can "
           "differ in the last bits from a fresh sum; divided by a small mean deviation the difference "
           "grows to the size shown.",
    "Stochastic": "The same %K; %D is the mean of the last three %K from a running sum (recomputed every "
                  "16 windows), which differs in the last bits from a fresh sum.",
    "WilliamsR": "The same extremes; the last bit differs with the order in which the ratio is scaled.",
    "UltimateOscillator": "Running sums of pressure and range against sums taken another way: the last "
                          "bits differ.",
    "Psar": "The same stops; the last bit differs with the order of operations in the step toward the "
            "extreme.",
    "SarExt": "As for Psar.",
    "BollingerBands": "Same definition (the population standard deviation over the window); ours keeps the "
                      "sums of the deviations from a shift that moves to the window mean every n values, so "
                      "the mean and the deviation, and with them the bands, differ in the last bits. Our "
                      "fourth component, the standard deviation, has no TA-Lib counterpart.",
    "Donchian": "TA-Lib's MIDPRICE is the channel's middle line; the upper and lower lines are the extremes "
                "it is the mid-point of.",
    "AccelerationBands": "Same definition with the factor 4: ours widens each bar with a fused multiply-add "
                         "and averages from running sums (recomputed every 16 windows), so the last bits "
                         "differ.",
    "Engulfing": "TA-Lib answers +-80 or +-100 where ours answers +-1; on these bars, each opening at "
                 "the previous close, the two find the same patterns.",
    "Hikkake": "TA-Lib also answers 200 on a later bar that confirms the pattern; ours answers on the "
               "pattern's own bar only, where the two agree.",
    "Doji": "TA-Lib weighs the body against the mean range of the bars before it; ours against the "
            "bar's own range (body at most a tenth of it).",
    "Harami": "TA-Lib asks for a long first body and a short second one, measured against mean bodies "
              "of the bars before; ours only asks for the second body to be smaller and inside the first.",
    "StdDev": "Same definition (population deviation); the values differ by rounding only. On the 10M-close "
              "walk (prices up to about 86,000), checked against exact rational arithmetic on the windows "
              "with the largest differences, ours is within 1e-14 relative and TA-Lib's VAR off by up to "
              "3e-11: ours keeps its sums around a shift moved to the window mean every n inputs, so its "
              "rounding does not grow with the distance of the prices from zero.",
    "Variance": "Same definition (population variance); rounding only, as for StdDev.",
    "LinRegSlope": "Same definition; rounding only. Checked as for StdDev, ours is within 2e-14 of the exact "
                   "slope and TA-Lib's off by up to 4.5e-9 where prices are high; the relative figure is "
                   "large only where the slope is near zero.",
    "LinearRegression": "Same definition; rounding only, as for LinRegSlope.",
    "Tsf": "Same definition; rounding only, as for LinRegSlope.",
    "Obv": "TA-Lib starts the line at the first bar's volume, ours at 0 (the first bar has no previous close "
           "to compare with), so the two lines are that volume apart throughout; besides that offset they "
           "differ only by the rounding of running totals of that size.",
    "ChaikinOscillator": "TA-Lib starts each exponential average at the first A/D value, ours at the mean of "
                         "its first n values; both answer from bar 10 and the gap decays geometrically (below "
                         "1e-12 after about 200 bars). After that they differ by rounding only (ours moves each "
                         "average by a fused multiply-add), relative to an A/D line of that size.",
    "Mfi": "Same definition and running sums; the last bits differ. Where a window holds flows one way only, "
           "ours settles the other sum exactly and answers 100 or 0, where TA-Lib's running sum can leave a "
           "residue (a value like 1.8e-13 instead of 0): the relative figure is large only there.",
    "AvgPrice": "Same definition; ours adds open, high, low and close in that order and multiplies by 0.25, "
                "a sum in another order rounds differently, so about a third of the values differ in the "
                "last bit.",
}


# ---- helpers -------------------------------------------------------------------------------


def optional_module(name, without):
    if name in without:
        return None
    try:
        return __import__(name)
    except ImportError:
        return None


def best_of(repeat, body):
    """The shortest of `repeat` timed runs of body(), with its last result. The garbage
    collector is off while timing, as timeit does."""
    best, result = math.inf, None
    for _ in range(repeat):
        gc.collect()
        gc.disable()
        try:
            start = time.perf_counter()
            result = body()
            best = min(best, time.perf_counter() - start)
        finally:
            gc.enable()
    return best, result


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or platform.machine()


def seconds(t):
    return f"{t * 1e3:.1f} ms" if t < 1 else f"{t:.2f} s"


def rate(count, t, unit):
    value = count / t if t > 0 else math.inf
    for scale, prefix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if value >= scale:
            return f"{value / scale:.1f} {prefix}{unit}/s"
    return f"{value:.1f} {unit}/s"


class Table:
    def __init__(self):
        self.sections = []

    def section(self, title):
        self.sections.append((title, []))

    def row(self, what, ours, reference, reference_figure, ratio, note=""):
        """ratio: reference time / our time, None when the reference could not be measured."""
        self.sections[-1][1].append((what, ours, reference, reference_figure, ratio, note))

    def markdown(self):
        out = []
        for title, rows in self.sections:
            out += [f"### {title}", "",
                    "| benchmark | ours | reference | reference figure | ratio (ref. time / ours) |",
                    "|---|---|---|---|---|"]
            for what, ours, reference, figure, ratio, note in rows:
                ratio_text = NOT_INSTALLED if ratio is None and figure == NOT_INSTALLED else (
                    "n/a" if ratio is None else f"{ratio:.2f}x")
                out.append(f"| {what} | {ours} | {reference} | {figure} | {ratio_text} |")
            notes = [f"- {what}: {note}" for what, *_, note in rows if note]
            out += [""] + (notes + [""] if notes else [])
        return "\n".join(out)


# ---- the replay engine ---------------------------------------------------------------------


def loaded_machine(text, records):
    machine = TimeMachine("{}")
    answer = json.loads(machine.command(json.dumps({"cmd": "load", "data": text})))
    assert answer["loaded"] == records, answer
    return machine, answer["first_ts"], answer["last_ts"]


def seek_command(ts):
    return json.dumps({"cmd": "seek", "ts": ts})


def resident_bytes(field="VmRSS"):
    for line in Path("/proc/self/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) * 1024
    raise RuntimeError(f"no {field} in /proc/self/status")


def timing_worker(path, kind, arg, repeat):
    """Run in a child process (ZENTAK_THREADS, and PYTHONPATH for a baseline build, set by the
    parent): one load of the log, then the timed work of `kind` ("load", "seek" at ts `arg`, or
    "play" of the command `arg`). Prints the best time, the digest of the answer and the resident
    memory the loaded log holds."""
    text = Path(path).read_text()
    machine = TimeMachine("{}")
    before = resident_bytes()
    machine.load(text)
    held = resident_bytes() - before
    if kind == "load":
        t, answer = best_of(repeat, lambda: machine.load(text))
    else:
        command = seek_command(int(arg)) if kind == "seek" else arg
        t, answer = best_of(repeat, lambda: machine.command(command))
    print(json.dumps({"seconds": t, "sha256": hashlib.sha256(answer.encode()).hexdigest(), "held": held}))


def timed_in_child(path, kind, arg, repeat, threads=None, baseline=None):
    env = dict(os.environ)
    if threads is not None:
        env["ZENTAK_THREADS"] = str(threads)
    if baseline is not None:
        env["PYTHONPATH"] = os.pathsep.join([baseline] + [p for p in sys.path if p])
    done = subprocess.run([sys.executable, str(Path(__file__).resolve()), "--timing-worker", path, kind, str(arg),
                           str(repeat)], env=env, capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def bench_load_and_seek16(table, args, peers):
    records = args.records
    text = generate_log.generate_text(records, 16, args.seed)
    megabytes = len(text.encode()) / 1e6
    lines = text.splitlines()

    table.section(f"Load: {records:,} records of 16 symbols, {megabytes:.1f} MB of JSON lines")
    command = json.dumps({"cmd": "load", "data": text})
    machine = TimeMachine("{}")
    t_load, answer = best_of(args.repeat, lambda: machine.command(command))
    assert json.loads(answer)["loaded"] == records, answer
    ours = f"{megabytes / t_load:.1f} MB/s ({seconds(t_load)})"
    # Like the load, the references keep what they parse; parsing and dropping each value
    # is shown too, since keeping a million Python objects is a good part of their cost.
    for name, module, keep in (("json.loads", json, True), ("json.loads", json, False),
                               ("orjson.loads", peers["orjson"], True)):
        if module is None:
            table.row("load", ours, name, NOT_INSTALLED, None)
            continue
        loads = module.loads
        if keep:
            t_ref, _ = best_of(args.repeat, lambda: [loads(line) for line in lines])
        else:
            t_ref, _ = best_of(args.repeat, lambda: all(loads(line) for line in lines))
        table.row("load", ours, f"{name} over the same lines, values {'kept' if keep else 'dropped'}",
                  f"{megabytes / t_ref:.1f} MB/s ({seconds(t_ref)})", t_ref / t_load)
    del lines, command
    t_orjson = table.sections[-1][1][-1][4] * t_load if peers["orjson"] is not None else None

    table.section(f"Seek at the last time, {records:,} records of 16 symbols")
    last = json.loads(answer)["last_ts"]
    t_pool, report = best_of(args.repeat, lambda: machine.command(seek_command(last)))
    opened = {}
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "log16.jsonl")
        Path(path).write_text(text)
        del text
        one = timed_in_child(path, "seek", last, args.repeat, 1)
        assert one["sha256"] == hashlib.sha256(report.encode()).hexdigest(), "one worker answered differently"
        workers = os.environ.get("ZENTAK_THREADS") or str(os.cpu_count())
        table.row(f"seek, 16 symbols on {workers} workers",
                  f"{rate(records, t_pool, 'records')} ({seconds(t_pool)})", "the same seek on 1 worker",
                  f"{rate(records, one['seconds'], 'records')} ({seconds(one['seconds'])})",
                  one["seconds"] / t_pool, "the one-worker run is a child process with ZENTAK_THREADS=1")
        del machine
        loads = bench_load_workers(table, args, path, megabytes, t_orjson, workers)
        opened = bench_open_log(table, args, path, records)
    return {"load": t_load, "load_mb": megabytes, "seek16": t_pool, "seek16_one": one["seconds"],
            "json_load": None, **loads, **opened}


def bench_load_workers(table, args, path, megabytes, t_orjson, workers):
    """The direct load of the log file's text on one worker and on the pool, each in a child."""
    table.section(f"Load on one worker and on {workers}, {megabytes:.1f} MB of JSON lines")
    one = timed_in_child(path, "load", 0, args.repeat, 1)["seconds"]
    pool = timed_in_child(path, "load", 0, args.repeat)["seconds"]
    ours = f"{megabytes / one:.1f} MB/s ({seconds(one)})"
    if t_orjson is None:
        table.row("load on 1 worker", ours, "orjson.loads", NOT_INSTALLED, None)
    else:
        table.row("load on 1 worker", ours, "orjson.loads over the same lines, values kept",
                  f"{megabytes / t_orjson:.1f} MB/s ({seconds(t_orjson)})", t_orjson / one)
    table.row(f"load on {workers} workers", f"{megabytes / pool:.1f} MB/s ({seconds(pool)})",
              "the same load on 1 worker", ours, one / pool,
              "both are TimeMachine.load of the text in a child process with ZENTAK_THREADS set")
    return {"load_one": one, "load_pool": pool, "load_orjson": t_orjson, "workers": workers}


def bench_per_record(table, args, figures):
    """Seeks at the end of logs of 1, 16 and 10,000 symbols on one worker, in ns per record; with
    a baseline build, the same seeks, its load and a long play on it, answers compared."""
    records = args.records
    table.section(f"Seek per record on one worker, {records:,} records per log")
    end = 2**62
    baseline_rows = []
    with tempfile.TemporaryDirectory() as directory:
        ns = {}
        for symbols in (1, 16, 10_000):
            path = os.path.join(directory, f"log{symbols}.jsonl")
            Path(path).write_text(generate_log.generate_text(records, symbols, args.seed))
            ours = timed_in_child(path, "seek", end, args.repeat, 1)
            ns[symbols] = ours["seconds"] / records * 1e9
            if symbols > 1:
                table.row(f"seek, {symbols:,} symbols", f"{ns[symbols]:.0f} ns per record",
                          "the seek of 1 symbol", f"{ns[1]:.0f} ns per record", ns[1] / ns[symbols])
            if args.baseline:
                theirs = timed_in_child(path, "seek", end, args.repeat, 1, args.baseline)
                assert theirs["sha256"] == ours["sha256"], f"the baseline answered differently ({symbols} symbols)"
                baseline_rows.append((f"seek, {symbols:,} symbol{'s' * (symbols > 1)} on 1 worker", ours, theirs,
                                       lambda r: f"{r['seconds'] / records * 1e9:.0f} ns per record"))
                if symbols == 1:
                    baseline_rows += baseline_work(args, path, records)
                if symbols == 16:
                    baseline_rows.append(("resident memory of the loaded log", ours, theirs, None))
                    figures["held_per_record"] = (ours["held"] / records, theirs["held"] / records)
        figures.update({f"seek_ns_{symbols}": value for symbols, value in ns.items()})
    if args.baseline:
        table.section(f"Against the baseline build in {args.baseline}")
        for what, ours, theirs, show in baseline_rows:
            if show is None:
                table.row(what, f"{ours['held'] / records:.0f} bytes per record", "the baseline build",
                          f"{theirs['held'] / records:.0f} bytes per record",
                          # A small log may add no page at all.
                          theirs["held"] / ours["held"] if ours["held"] > 0 else None,
                          "resident memory added by loading the 16-symbol log; the ratio is theirs over ours")
            else:
                table.row(what, show(ours), "the baseline build", show(theirs), theirs["seconds"] / ours["seconds"])
        figures["baseline"] = {what: theirs["seconds"] / ours["seconds"] for what, ours, theirs, _ in baseline_rows}


def baseline_work(args, path, records):
    """The load on one worker and a play of 100 times the play's times, ours and the baseline's."""
    rows = []
    ours = timed_in_child(path, "load", 0, args.repeat, 1)
    theirs = timed_in_child(path, "load", 0, args.repeat, 1, args.baseline)
    megabytes = os.path.getsize(path) / 1e6
    rows.append(("load of the 1-symbol log on 1 worker", ours, theirs,
                 lambda r: f"{megabytes / r['seconds']:.1f} MB/s"))
    times = 100 * args.times
    loaded = json.loads(TimeMachine("{}").load(Path(path).read_text()))
    first, last = loaded["first_ts"], loaded["last_ts"]
    step = max(1, (last - first) // max(1, times - 1))
    play = json.dumps({"cmd": "play", "from": last - step * (times - 1), "to": last, "step": step})
    ours = timed_in_child(path, "play", play, args.repeat, 1)
    theirs = timed_in_child(path, "play", play, args.repeat, 1, args.baseline)
    assert theirs["sha256"] == ours["sha256"], "the baseline played differently"
    rows.append((f"play of {times:,} times over 1 symbol", ours, theirs, lambda r: seconds(r["seconds"])))
    return rows


def open_embedded(path):
    """How a log file was opened before the direct load: the whole text embedded in one JSON
    "load" command, which the engine then parses and unescapes."""
    machine = TimeMachine("{}")
    text = Path(path).read_bytes().decode("utf-8")
    machine.command(json.dumps({"cmd": "load", "data": text}, ensure_ascii=False))
    return machine


def open_direct(path):
    return zentak_timemachine.open_log(path)


def memory_worker(path, way):
    """Run in a child process: the peak resident memory that opening the log adds, in bytes."""
    before = resident_bytes()
    opened = {"embedded": open_embedded, "direct": open_direct}[way](path)
    print(json.dumps({"peak": resident_bytes("VmHWM") - before}))
    del opened


def memory_in_child(path, way):
    done = subprocess.run([sys.executable, str(Path(__file__).resolve()), "--memory-worker", path, way],
                          capture_output=True, text=True, check=True)
    return json.loads(done.stdout)["peak"]


def bench_open_log(table, args, path, records):
    """Opening a log file: open_log's direct load against the embedded command, its peak memory,
    and a gzip-compressed copy against decompression plus the load."""
    size = os.path.getsize(path)
    megabytes = size / 1e6
    table.section(f"Opening a log file: {records:,} records, {megabytes:.1f} MB")
    t_direct, replay = best_of(args.repeat, lambda: open_direct(path))
    assert replay.info()["records"] == records
    del replay
    t_embedded, machine = best_of(args.repeat, lambda: open_embedded(path))
    del machine
    table.row("open_log", f"{megabytes / t_direct:.1f} MB/s ({seconds(t_direct)})",
              "the log embedded in a JSON load command", f"{megabytes / t_embedded:.1f} MB/s ({seconds(t_embedded)})",
              t_embedded / t_direct, "the reference reads the file, decodes it, wraps it with json.dumps and "
                                     "sends the command; the engine then unescapes the string before parsing")
    peak_direct = memory_in_child(path, "direct")
    peak_embedded = memory_in_child(path, "embedded")
    table.row("peak memory of opening", f"{peak_direct / size:.2f}x the log ({peak_direct / 1e6:.0f} MB)",
              "the log embedded in a JSON load command",
              f"{peak_embedded / size:.2f}x the log ({peak_embedded / 1e6:.0f} MB)", peak_embedded / peak_direct,
              "the peak resident memory a fresh process adds while opening; the ratio is theirs over ours")

    packed = path + ".gz"
    with open(path, "rb") as plain, gzip.open(packed, "wb", compresslevel=6) as out:
        shutil.copyfileobj(plain, out, 1 << 20)
    packed_mb = os.path.getsize(packed) / 1e6

    def decompress():
        with gzip.open(packed, "rb") as stream:
            while stream.read(1 << 20):
                pass

    t_gzip, replay = best_of(args.repeat, lambda: open_direct(packed))
    assert replay.info()["records"] == records
    del replay
    t_decompress, _ = best_of(args.repeat, decompress)
    reference = t_decompress + t_direct
    table.row(f"open_log of the gzip copy ({packed_mb:.1f} MB)", f"{megabytes / t_gzip:.1f} MB/s ({seconds(t_gzip)})",
              "gzip decompression alone plus open_log of the plain file",
              f"{megabytes / reference:.1f} MB/s ({seconds(t_decompress)} + {seconds(t_direct)})",
              reference / t_gzip)
    os.remove(packed)
    return {"open_ratio": t_embedded / t_direct, "open_records": records,
            "open_peak": peak_direct / size, "open_peak_embedded": peak_embedded / size,
            "gzip_ratio": reference / t_gzip}


def bench_seek_and_play(table, args, figures, peers):
    records, times = args.records, args.times
    text = generate_log.generate_text(records, 1, args.seed)
    lines = text.splitlines()
    machine, first, last = loaded_machine(text, records)
    del text

    table.section(f"Seek at the last time, {records:,} records of 1 symbol")
    t_seek, _ = best_of(args.repeat, lambda: machine.command(seek_command(last)))
    t_json, _ = best_of(args.repeat, lambda: [json.loads(line) for line in lines])
    del lines
    table.row("seek, 1 symbol", f"{rate(records, t_seek, 'records')} ({seconds(t_seek)})",
              "json.loads of the same lines", f"{rate(records, t_json, 'records')} ({seconds(t_json)})",
              t_json / t_seek, "the seek folds every record into books, tape, footprint and funding; "
                               "the reference only parses them")

    table.section(f"Play of {times:,} times over {records:,} records of 1 symbol")
    step = max(1, (last - first) // max(1, times - 1))
    start = last - step * (times - 1)
    play = json.dumps({"cmd": "play", "from": start, "to": last, "step": step})
    t_play, answer = best_of(args.repeat, lambda: machine.command(play))
    reports = json.loads(answer)
    assert len(reports) == times, len(reports)

    # 1,000 full seeks take minutes: time an even sample of them and scale up; each sampled
    # seek must answer what the play answered at that time.
    sample = sorted({k * times // args.seek_sample for k in range(args.seek_sample)} | {times - 1})
    spent = 0.0
    for k in sample:
        t, one = best_of(1, lambda: machine.command(seek_command(start + k * step)))
        assert json.loads(one) == reports[k], f"seek at report {k} differs from the play"
        spent += t
    t_seeks = spent / len(sample) * times
    table.row(f"play of {times:,} times", seconds(t_play), f"{times:,} separate seeks",
              f"{seconds(t_seeks)} (estimated from {len(sample)})", t_seeks / t_play,
              "the seeks' total is the mean of an even sample of the play's times, times their count")

    table.section("Report encoding")
    megabytes = len(answer) / 1e6
    t_dumps, _ = best_of(args.repeat, lambda: json.dumps(reports, separators=(",", ":")))
    table.row("report text of the play", f"{megabytes / t_play:.1f} MB/s ({megabytes:.1f} MB)",
              "json.dumps of the same reports", f"{megabytes / t_dumps:.1f} MB/s", t_dumps / t_play,
              "ours folds the log as well as writing the text; the reference only writes it")
    orjson = peers["orjson"]
    if orjson is None:
        table.row("report text of the play", f"{megabytes / t_play:.1f} MB/s ({megabytes:.1f} MB)",
                  "orjson.dumps", NOT_INSTALLED, None)
    else:
        t_odumps, _ = best_of(args.repeat, lambda: orjson.dumps(reports))
        table.row("report text of the play", f"{megabytes / t_play:.1f} MB/s ({megabytes:.1f} MB)",
                  "orjson.dumps of the same reports", f"{megabytes / t_odumps:.1f} MB/s", t_odumps / t_play)
    del reports
    # Reports past the last record all show the final state: a play of them costs one fold
    # plus the writing of every report, so less one seek it is the writing alone.
    encodings = 10 * times
    at_end = json.dumps({"cmd": "play", "from": last + 1, "to": last + encodings, "step": 1})
    t_end, answer = best_of(args.repeat, lambda: machine.command(at_end))
    t_write = max(t_end - t_seek, 1e-9)
    end_megabytes = len(answer) / 1e6
    end_reports = json.loads(answer)
    t_end_dumps, _ = best_of(args.repeat, lambda: json.dumps(end_reports, separators=(",", ":")))
    del answer
    table.row(f"writing alone ({encodings:,} final-state reports)", f"{end_megabytes / t_write:.1f} MB/s",
              "json.dumps of the same reports", f"{end_megabytes / t_end_dumps:.1f} MB/s", t_end_dumps / t_write,
              "a play of times past the last record, less one seek")
    if orjson is None:
        table.row(f"writing alone ({encodings:,} final-state reports)", f"{end_megabytes / t_write:.1f} MB/s",
                  "orjson.dumps", NOT_INSTALLED, None)
    else:
        t_end_odumps, _ = best_of(args.repeat, lambda: orjson.dumps(end_reports))
        table.row(f"writing alone ({encodings:,} final-state reports)", f"{end_megabytes / t_write:.1f} MB/s",
                  "orjson.dumps of the same reports", f"{end_megabytes / t_end_odumps:.1f} MB/s",
                  t_end_odumps / t_write)
        figures["writing_orjson"] = t_end_odumps / t_write
    del end_reports
    per_report = t_write / encodings
    figures.update(seek1=t_seek, play=t_play, seeks=t_seeks, per_report=per_report,
                   play_bound=t_seek + times * per_report)


# ---- the replay on a Dask cluster ----------------------------------------------------------


def resident_worker(path):
    """Run in a child process: the resident memory that open_log leaves, in bytes."""
    before = resident_bytes()
    replay = open_direct(path)
    print(json.dumps({"resident": resident_bytes() - before}))
    del replay


def bench_distributed(table, args, figures, distributed):
    """A LocalCluster of 2 workers against one TimeMachine on a log of 64 symbols: partitioning,
    loading, a seek and a play, where their time goes, and each worker's memory. The two sides
    run by turns (A B A B ...), so that a burst of load on the machine meets both."""
    records, partitions = args.records, 8
    title = f"Distributed replay: {records:,} records of 64 symbols, LocalCluster of 2 workers, {partitions} partitions"
    if distributed is None:
        table.section(title)
        table.row("seek at the last time", NOT_INSTALLED, "one TimeMachine", NOT_INSTALLED, None)
        return
    import logging

    from zentak_timemachine.cluster import open_partitions, partition_logs

    def paired(local, ours, machine=None):
        """Best times of local() and ours() run by turns, ours' answer, and the timing of its
        best run (machine.timing after it)."""
        best = [math.inf, math.inf]
        answers, timing = [None, None], None
        for _ in range(args.repeat):
            for side, body in enumerate((local, ours)):
                t, answers[side] = best_of(1, body)
                if t < best[side]:
                    best[side] = t
                    if side == 1 and machine is not None:
                        timing = dict(machine.timing)
        assert answers[0] == answers[1] or not isinstance(answers[0], str), "the distributed answer differs"
        return best[0], best[1], answers, timing

    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "log64.jsonl")
        Path(path).write_text(generate_log.generate_text(records, 64, args.seed))
        megabytes = os.path.getsize(path) / 1e6
        table.section(f"{title} ({megabytes:.1f} MB)")
        local_memory = json.loads(subprocess.run(
            [sys.executable, str(Path(__file__).resolve()), "--resident-worker", path],
            capture_output=True, text=True, check=True).stdout)["resident"]

        with distributed.LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None,
                                      silence_logs=logging.ERROR) as cluster, distributed.Client(cluster) as client:
            baseline = client.run(resident_bytes)
            runs = iter(range(args.repeat))
            t_open, t_part, _, _ = paired(lambda: open_direct(path), lambda: partition_logs(
                path, os.path.join(directory, f"parts{next(runs)}"), partitions, client=client))
            parts = os.path.join(directory, "parts0")
            held = []

            def opened():
                while held:  # the replay opened before lets its partitions go first
                    held.pop().close()
                held.append(open_partitions(parts, client=client))
                return held[0]

            t_open, t_load, (replay, ours), _ = paired(lambda: open_direct(path), opened)
            memory = ours.worker_memory()
            last = replay.last_ts
            t_seek, t_dseek, _, seek_timing = paired(lambda: replay.command(seek_command(last)),
                                                     lambda: ours.command(seek_command(last)), ours.machine)
            step = max(1, (last - replay.first_ts) // max(1, args.times - 1))
            start = last - step * (args.times - 1)
            play = json.dumps({"cmd": "play", "from": start, "to": last, "step": step})
            t_play, t_dplay, (play_answer, _), play_timing = paired(lambda: replay.command(play),
                                                                    lambda: ours.command(play), ours.machine)
            ours.close()
            del replay

        table.row("partition_logs", f"{megabytes / t_part:.1f} MB/s ({seconds(t_part)})",
                  "open_log of the same file in one process", f"{megabytes / t_open:.1f} MB/s ({seconds(t_open)})",
                  t_open / t_part, "one Dask task per source file: a single file is split by one worker")
        table.row("open_partitions", seconds(t_load), "open_log of the same file in one process",
                  seconds(t_open), t_open / t_load,
                  "each worker reads its partition files and loads them into a TimeMachine per partition")
        answer_mb = len(play_answer) / 1e6
        for query, t_ours, t_local, timing in (
                ("seek at the last time", t_dseek, t_seek, seek_timing),
                (f"play of {args.times:,} times ({answer_mb:.1f} MB)", t_dplay, t_play, play_timing)):
            table.row(query, seconds(t_ours), "one TimeMachine", seconds(t_local), t_local / t_ours,
                      "the same bytes; the rows below split the fastest distributed run")
            transfer = max(timing["fan_out"] - timing["engine"] - timing["split"], 0.0)
            for what, t in (("the slower worker's fold", timing["engine"]),
                            ("the slower worker's split of its answers into entries", timing["split"]),
                            ("calls and transfer of the entries", transfer),
                            ("merge of the entries on the client", timing["merge"])):
                table.row(f"{query.split(' (')[0]}: {what}", seconds(t), "the whole distributed query",
                          seconds(t_ours), t_ours / max(t, 1e-9))
        grown = {worker: held["rss"] - baseline[worker] for worker, held in memory.items()}
        largest = max(grown.values())
        table.row("memory a worker holds (the larger)", f"{largest / 1e6:.0f} MB",
                  "one process holding the whole log", f"{local_memory / 1e6:.0f} MB", local_memory / largest,
                  "resident memory added by loading; partitions per worker: "
                  + "; ".join(f"{sorted(held['partitions'])} +{grown[w] / 1e6:.0f} MB" for w, held in memory.items()))
        merge = play_timing["merge"]
        t_loads, _ = best_of(args.repeat, lambda: json.loads(play_answer))
        table.row(f"merge of the play's entries ({answer_mb:.1f} MB)", f"{answer_mb / merge:.1f} MB/s ({seconds(merge)})",
                  "json.loads of the same answer", f"{answer_mb / t_loads:.1f} MB/s ({seconds(t_loads)})", t_loads / merge,
                  "the merge reads each entry's symbol and joins the entries' texts once: its cost follows the "
                  "answer's size")
    figures.update(distributed_memory=largest, distributed_local_memory=local_memory)


# ---- indicators ----------------------------------------------------------------------------


def closes(count, seed, np):
    """A positive random walk (every moving average accepts it, GeometricMa included)."""
    if np is not None:
        steps = np.random.default_rng(seed).standard_normal(count) * 0.001
        return 100.0 * np.exp(np.cumsum(steps))
    rng, x, out = random.Random(seed), 0.0, array.array("d")
    for _ in range(count):
        x += rng.gauss(0.0, 0.001)
        out.append(100.0 * math.exp(x))
    return out


def bars_around(series, seed, np):
    """Valid bars around the closes: each opens at the previous close, its high and low a
    little beyond both, a random volume and one-minute timestamps. Columns by name."""
    n = len(series)
    if np is not None:
        rng = np.random.default_rng(seed + 1)
        opens = np.concatenate(([series[0]], series[:-1]))
        spread = np.abs(rng.standard_normal((2, n))) * 0.0005 * series
        return {"open": opens, "high": np.maximum(opens, series) + spread[0],
                "low": np.minimum(opens, series) - spread[1], "close": series,
                "volume": rng.uniform(0.0, 1000.0, n),
                "timestamp": 1_700_000_000_000 + 60_000 * np.arange(n, dtype=np.int64)}
    rng = random.Random(seed + 1)
    columns = {key: array.array("d") for key in ("open", "high", "low", "volume")}
    columns["close"], columns["timestamp"] = series, array.array("q")
    previous = series[0]
    for i, x in enumerate(series):
        columns["open"].append(previous)
        columns["high"].append(max(previous, x) * (1 + 0.0005 * rng.random()))
        columns["low"].append(min(previous, x) * (1 - 0.0005 * rng.random()))
        columns["volume"].append(rng.uniform(0.0, 1000.0))
        columns["timestamp"].append(1_700_000_000_000 + 60_000 * i)
        previous = x
    return columns


def compute_columns(name, params, bars):
    """compute() with the columns the member reads: the close alone, or the whole bar."""
    if indicator_info(name)["reads"] == "bar":
        return compute(name, params, bars["close"], **{k: v for k, v in bars.items() if k != "close"})
    return compute(name, params, bars["close"])


def bench_family(table, args, title, members, bars):
    n = len(bars["close"])
    loop_n = min(n, args.loop_values)
    table.section(f"{title}: per-update time through compute() over {n:,} closes")
    known = set(indicator_names())
    for name, params in members.items():
        label = f"{name}{params}"
        try:
            Indicator(name, params)
        except ValueError as error:
            table.row(label, "not built", "", "", None, str(error) if name in known else "")
            continue
        t, _ = best_of(args.repeat, lambda: compute_columns(name, params, bars))
        rows = list(zip(*(bars[k][:loop_n] for k in ("open", "high", "low", "close", "volume", "timestamp"))))

        def python_loop():
            update_bar = Indicator(name, params).update_bar
            for o, h, l, c, v, ts in rows:
                update_bar(o, h, l, c, v, int(ts))

        t_loop, _ = best_of(args.repeat, python_loop)
        table.row(label, f"{t / n * 1e9:.1f} ns", "Indicator.update_bar in a Python loop",
                  f"{t_loop / loop_n * 1e9:.1f} ns", (t_loop / loop_n) / (t / n))


# Members that read their window from the column when every close is finite.
COLUMN_READERS = {"Sma": (14,), "Wma": (14,), "Trima": (14,), "Kama": (10, 2, 30), "MidPoint": (14,)}


def bench_column_readers(table, args, series):
    """compute() over finite closes, where these members read their window from the column,
    against the same closes with one NaN appended, which makes them run the row loop."""
    n = len(series)
    table.section(f"compute() reading the window from the column, {n:,} closes")
    closes = array.array("d", series)
    with_nan = array.array("d", series)
    with_nan.append(math.nan)
    for name, params in COLUMN_READERS.items():
        t, fast = best_of(args.repeat, lambda: compute(name, params, closes))
        t_rows, slow = best_of(args.repeat, lambda: compute(name, params, with_nan))
        assert memoryview(fast).tobytes() == memoryview(slow).tobytes()[:-8], f"{name} answered differently"
        table.row(f"{name}{params}", f"{seconds(t)} ({t / n * 1e9:.1f} ns per close)",
                  "the row loop (the closes and one NaN)", f"{seconds(t_rows)} ({t_rows / n * 1e9:.1f} ns)",
                  t_rows / t)


def bench_update_from_python(table, args, series):
    """The cost of one Indicator.update call from Python, the interpreter's loop included."""
    n = min(len(series), args.loop_values)
    values = [float(x) for x in series[:n]]
    table.section(f"Indicator.update from Python over {n:,} closes")

    def loop(update):
        for x in values:
            update(x)

    t_empty, _ = best_of(args.repeat, lambda: loop(lambda x: None))
    t, _ = best_of(args.repeat, lambda: loop(Indicator("Ema", [14]).update))
    table.row("Ema(14).update", f"{t / n * 1e9:.1f} ns", "a Python function that does nothing",
              f"{t_empty / n * 1e9:.1f} ns", t_empty / t)
    return t / n


def bench_talib(table, args, bars, np, talib, figures):
    table.section(f"compute() against TA-Lib over {len(bars['close']):,} closes")
    if np is None or talib is None:
        for pair in TALIB_PAIRS:
            table.row(f"{pair.name}{pair.params}", "", f"TA-Lib {pair.function}", NOT_INSTALLED, None)
        return
    for pair in TALIB_PAIRS:
        inputs = [np.asarray(bars[column], dtype=np.float64) for column in pair.inputs]
        ours_t, ours = best_of(args.repeat, lambda: compute_columns(pair.name, pair.params, bars))
        theirs_t, theirs = best_of(args.repeat, lambda: getattr(talib, pair.function)(*inputs, **pair.kwargs))
        if pair.outputs:
            results = theirs if isinstance(theirs, (tuple, list)) else (theirs,)
            compared = [(np.asarray(ours[component]), results[i]) for component, i in pair.outputs.items()]
        elif pair.result is not None:
            compared = [(np.asarray(ours), theirs[pair.result])]
        else:
            compared = [(np.asarray(ours), theirs)]
        if pair.signs:
            mine, other = compared[0]
            other = np.sign(np.asarray(other, dtype=np.float64))
            both = ~np.isnan(mine)
            differ = int((mine[both] != other[both]).sum())
            note = f"signs differ on {differ:,} of {int(both.sum()):,} bars ({differ / max(1, both.sum()):.2%})"
            if pair.name in TALIB_DIFFERENCES:
                note += ". " + TALIB_DIFFERENCES[pair.name]
            table.row(f"{pair.name}{pair.params}", f"{seconds(ours_t)}", f"TA-Lib {pair.function}",
                      seconds(theirs_t), theirs_t / ours_t, note)
            continue
        largest = relative = 0.0
        for mine, other in compared:
            both = ~np.isnan(mine) & ~np.isnan(other)
            difference = np.abs(mine[both] - other[both])
            if difference.size:
                largest = max(largest, float(difference.max()))
                # Relative to TA-Lib's value where it is not 0 (a 0 there would divide by zero).
                nonzero = other[both] != 0
                if nonzero.any():
                    relative = max(relative, float((difference[nonzero] / np.abs(other[both][nonzero])).max()))
        mine, other = compared[0]
        first_ours = int(np.argmax(~np.isnan(mine))) + 1
        first_theirs = int(np.argmax(~np.isnan(other))) + 1
        note = f"largest difference {largest:.3g} (relative {relative:.3g}); first value on input " + (
            f"{first_ours} for both" if first_ours == first_theirs else f"{first_ours} (ours), {first_theirs} (TA-Lib)")
        if pair.name in TALIB_DIFFERENCES:
            note += ". " + TALIB_DIFFERENCES[pair.name]
        table.row(f"{pair.name}{pair.params}", f"{seconds(ours_t)}", f"TA-Lib {pair.function}",
                  seconds(theirs_t), theirs_t / ours_t, note)
        figures[f"talib_{pair.name}"] = ours_t / theirs_t


def bench_all_patterns(table, args, bars, np, talib):
    """Every candlestick detector through compute(), against every pattern function of TA-Lib."""
    names = sorted(n for n in indicator_names() if indicator_info(n)["family"] == "candlestick patterns")
    n = len(bars["close"])
    table.section(f"Candlestick patterns: all {len(names)} detectors through compute() over {n:,} bars")

    def ours():
        for name in names:
            compute_columns(name, (), bars)

    t, _ = best_of(args.repeat, ours)
    figure = f"{t / n / len(names) * 1e9:.1f} ns per bar per detector ({seconds(t)} in all)"
    if np is None or talib is None:
        table.row("all detectors", figure, "TA-Lib's pattern functions", NOT_INSTALLED, None)
        return
    functions = talib.get_function_groups()["Pattern Recognition"]
    inputs = [np.asarray(bars[column], dtype=np.float64) for column in ("open", "high", "low", "close")]

    def theirs():
        for function in functions:
            getattr(talib, function)(*inputs)

    t_ref, _ = best_of(args.repeat, theirs)
    table.row("all detectors", figure, f"TA-Lib's {len(functions)} pattern functions",
              f"{t_ref / n / len(functions) * 1e9:.1f} ns per bar per function ({seconds(t_ref)} in all)",
              (t_ref / len(functions)) / (t / len(names)), "ratio of the time per detector")


# ---- the report ----------------------------------------------------------------------------


def goals(figures):
    """(goal, measured, met) for the goals the figures allow to judge."""
    out = []
    if figures.get("json_load_ratio"):
        r = figures["json_load_ratio"]
        out.append(("load at least 3x json.loads", f"{r:.2f}x (values kept; {figures['json_drop_ratio']:.2f}x "
                    "against parsing and dropping each line)", r >= 3))
    if "seek1" in figures and figures["records"] == 1_000_000:
        t = figures["seek1"]
        out.append(("seek over 1M single-symbol records under 0.5 s", seconds(t), t < 0.5))
    if "play" in figures:
        r = figures["play"] / figures["play_bound"]
        out.append((f"play of {figures['times']:,} times within 2x of one seek plus {figures['times']:,} "
                    "report writings", f"{r:.2f}x ({seconds(figures['play'])} against "
                    f"{seconds(figures['play_bound'])})", r <= 2))
    if "open_ratio" in figures:
        r = figures["open_ratio"]
        out.append((f"open_log of {figures['open_records']:,} records at least 1.8x the embedded load command",
                    f"{r:.2f}x", r >= 1.8))
        p = figures["open_peak"]
        out.append(("peak memory of open_log at most 2x the log's size",
                    f"{p:.2f}x (embedded: {figures['open_peak_embedded']:.2f}x)", p <= 2))
        g = figures["gzip_ratio"]
        out.append(("open_log of a gzip log within 10% of decompression plus the load", f"{g:.2f}x", g >= 0.9))
    if "load_one" in figures and figures["load_orjson"] is not None:
        r = figures["load_orjson"] / figures["load_one"]
        out.append(("load on 1 worker at least 2x orjson.loads per line", f"{r:.2f}x", r >= 2))
    if "load_pool" in figures:
        r = figures["load_one"] / figures["load_pool"]
        out.append((f"load on {figures['workers']} workers at least 1.7x one worker", f"{r:.2f}x", r >= 1.7))
    if "writing_orjson" in figures:
        r = figures["writing_orjson"]
        out.append(("report writing at least as fast as orjson.dumps", f"{r:.2f}x", r >= 1))
    if "seek_ns_1" in figures and figures["records"] == 1_000_000:
        for symbols, bound in ((1, 90), (16, 180), (10_000, 550)):
            t = figures[f"seek_ns_{symbols}"]
            out.append((f"seek over {symbols:,} symbol{'s' * (symbols > 1)} at most {bound} ns per record on "
                        "1 worker", f"{t:.0f} ns", t <= bound))
    for what, r in figures.get("baseline", {}).items():
        if what.startswith("play of"):
            out.append((f"{what} at least 1.8x faster than the baseline", f"{r:.2f}x", r >= 1.8))
    if "seek16" in figures:
        r = figures["seek16_one"] / figures["seek16"]
        out.append(("16 symbols on the pool at least 1.7x one worker", f"{r:.2f}x", r >= 1.7))
    if "distributed_memory" in figures:
        ours, whole = figures["distributed_memory"], figures["distributed_local_memory"]
        out.append(("each worker of 2 holds less than one process with the whole log",
                    f"{ours / 1e6:.0f} MB against {whole / 1e6:.0f} MB", ours < whole))
    if "update_ns" in figures:
        t = figures["update_ns"]
        out.append(("Indicator.update of Ema from Python under 60 ns", f"{t:.1f} ns", t < 60))
    if "held_per_record" in figures:
        ours, theirs = figures["held_per_record"]
        out.append(("memory of a loaded record no larger than the baseline's",
                    f"{ours:.0f} bytes against {theirs:.0f}", ours <= theirs))
    for name in ("Sma", "Ema", "Wma", "Dema", "Tema", "T3", "Trima", "Kama", "MidPoint",
                 "StdDev", "Variance", "LinearRegression", "LinRegSlope", "Tsf"):
        if f"talib_{name}" in figures:
            r = figures[f"talib_{name}"]
            out.append((f"compute {name} within 1.5x of TA-Lib's time", f"{r:.2f}x its time", r <= 1.5))
    return out


def versions(peers):
    parts = [f"Python {platform.python_version()}"]
    for name, module in peers.items():
        parts.append(f"{name} {getattr(module, '__version__', '?')}" if module else f"{name} {NOT_INSTALLED}")
    return ", ".join(parts)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--records", type=int, default=1_000_000, help="records per log (default 1,000,000)")
    parser.add_argument("--closes", type=int, default=10_000_000, help="closes for the indicators (default 10M)")
    parser.add_argument("--times", type=int, default=1_000, help="times of the play (default 1,000)")
    parser.add_argument("--repeat", type=int, default=3, help="timed runs per figure; the best counts (default 3)")
    parser.add_argument("--seek-sample", type=int, default=20, help="separate seeks timed to estimate the play's")
    parser.add_argument("--loop-values", type=int, default=200_000,
                        help="values fed by the Python-loop reference per moving average")
    parser.add_argument("--quick", action="store_true", help="a tenth of the default sizes, one run each")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--without", action="append", default=[], choices=["orjson", "numpy", "talib", "distributed"],
                        help="behave as if this optional peer were not installed (repeatable)")
    parser.add_argument("--output", help="where to write the results (default bench/RESULTS.md, with --only "
                                         "bench/RESULTS-SECTION.md)")
    parser.add_argument("--baseline", help="a directory holding another build of _zentak_timemachine to time "
                        "the same loads, seeks and play against")
    parser.add_argument("--timing-worker", nargs=4, help=argparse.SUPPRESS)
    parser.add_argument("--memory-worker", nargs=2, help=argparse.SUPPRESS)
    parser.add_argument("--only", choices=["distributed"],
                        help="run one section alone; its rows and goals go to their own file")
    parser.add_argument("--resident-worker", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    if args.output is None:
        args.output = str(HERE / (f"RESULTS-{args.only}.md" if args.only else "RESULTS.md"))
    if args.resident_worker:
        return resident_worker(args.resident_worker)
    if args.memory_worker:
        return memory_worker(*args.memory_worker)
    if args.timing_worker:
        path, kind, arg, repeat = args.timing_worker
        return timing_worker(path, kind, arg, int(repeat))
    if args.quick:
        given = set(argv if argv is not None else sys.argv[1:])
        if "--records" not in given:
            args.records //= 10
        if "--closes" not in given:
            args.closes //= 10
        if "--times" not in given:
            args.times //= 10
        if "--repeat" not in given:
            args.repeat = 1

    peers = {"numpy": optional_module("numpy", args.without), "orjson": optional_module("orjson", args.without),
             "talib": optional_module("talib", args.without),
             "distributed": optional_module("distributed", args.without)}
    if peers["numpy"] is None:
        peers["talib"] = None  # TA-Lib's functions take NumPy arrays
    started = datetime.datetime.now(datetime.timezone.utc)
    table = Table()
    figures = {"records": args.records, "times": args.times}

    print(f"records {args.records:,}, closes {args.closes:,}, times {args.times:,}, best of {args.repeat}",
          file=sys.stderr)
    if args.only == "distributed":
        bench_distributed(table, args, figures, peers["distributed"])
    else:
        figures.update(bench_load_and_seek16(table, args, peers))
        figures["json_load_ratio"], figures["json_drop_ratio"] = (row[4] for row in table.sections[0][1][:2])
        bench_seek_and_play(table, args, figures, peers)
        bench_per_record(table, args, figures)
        bench_distributed(table, args, figures, peers["distributed"])
        series = closes(args.closes, args.seed, peers["numpy"])
        bars = bars_around(series, args.seed, peers["numpy"])
        for title, members in FAMILIES.items():
            bench_family(table, args, title, members, bars)
        bench_column_readers(table, args, series)
        figures["update_ns"] = bench_update_from_python(table, args, series) * 1e9
        bench_talib(table, args, bars, peers["numpy"], peers["talib"], figures)
        bench_all_patterns(table, args, bars, peers["numpy"], peers["talib"])

    goal_lines = ["### Goals", "", "| goal | measured | met |", "|---|---|---|"]
    goal_lines += [f"| {goal} | {measured} | {'yes' if met else 'no'} |" for goal, measured, met in goals(figures)]
    text = "\n".join([
        "# Benchmark results", "",
        f"- date: {started.strftime('%Y-%m-%d %H:%M UTC')}",
        f"- CPU: {cpu_model()}, {os.cpu_count()} cores",
        f"- {versions(peers)}",
        f"- command: `python bench/run.py {' '.join(argv if argv is not None else sys.argv[1:])}`".rstrip() + "",
        f"- sizes: {args.records:,} records per log, {args.closes:,} closes, {args.times:,} play times; "
        f"each figure is the best of {args.repeat} runs", "",
        "Ratios are the reference's time over ours on the same work in the same run: above 1 we are faster.", "",
        table.markdown(), "\n".join(goal_lines), ""])
    print(text)
    if args.output:
        Path(args.output).write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
