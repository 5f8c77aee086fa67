"""Candlestick patterns on small hand-made bar sequences.

Each case is the bars of one pattern, oldest first, as (open, high, low, close), and the
answer worked out by hand for the last bar. A case either forms the pattern (many sit exactly
on the boundary of a non-strict comparison, to show that it holds there) or misses it by one
condition: a value nudged just past a non-strict bound, or equal where the comparison is
strict. Thresholds are chosen so that their products are exact doubles (0.1 * 10 == 1.0,
0.05 * 20 == 1.0, 0.001 * 1000 == 1.0), so the boundaries are exact.
"""

import pytest

from _zentak_core import Indicator, indicator_info, indicator_names

# Five bars with ranges 1 to 5 (mean 3): what LongLine and ShortLine weigh a bar against.
RANGES_1_TO_5 = [(10, 11, 10, 10.5), (10, 12, 10, 11), (10, 13, 10, 11), (10, 14, 10, 11), (10, 15, 10, 11)]
# Five bars with ranges of 5e307, whose plain sum overflows.
HUGE_RANGES = [(0, 5e307, 0, 1e307)] * 5

SOLDIERS = [(10, 11.2, 10, 11), (11, 12.2, 11, 12), (12, 13.2, 12, 13)]
CROWS = [(13, 13, 11.8, 12), (12, 12, 10.8, 11), (11, 11, 9.8, 10)]

CASES = {
    # One bar: body b, range R, upper shadow U, lower shadow L.
    "Doji": [
        ("body exactly 0.1 R", [(5, 10, 0, 6)], 1),
        ("body just above 0.1 R", [(5, 10, 0, 6.0000001)], 0),
    ],
    "DragonflyDoji": [
        ("upper shadow exactly 0.1 R", [(8.5, 10, 0, 9)], 1),
        ("upper shadow above 0.1 R", [(8.5, 10, 0, 8.99)], 0),
    ],
    "GravestoneDoji": [
        ("lower shadow exactly 0.1 R", [(1.5, 10, 0, 1)], -1),
        ("lower shadow above 0.1 R", [(1.5, 10, 0, 1.01)], 0),
    ],
    "LongLeggedDoji": [
        ("lower shadow exactly 0.3 R", [(3, 10, 0, 4)], 1),
        ("lower shadow below 0.3 R", [(2.99, 10, 0, 3.99)], 0),
    ],
    "RickshawMan": [
        ("body centred", [(4.5, 10, 0, 5.5)], 1),
        ("body centre exactly at 0.4 of the range", [(3.5, 10, 0, 4.5)], 1),
        ("body centre below 0.4 of the range", [(3.375, 10, 0, 4.375)], 0),
    ],
    "Takuri": [
        ("upper shadow exactly 0.05 R", [(9, 10, 0, 9.5)], 1),
        ("upper shadow above 0.05 R", [(9, 10, 0, 9.49)], 0),
    ],
    "Hammer": [
        ("upper shadow exactly the body", [(7, 9, 0, 8)], 1),
        ("upper shadow longer than the body", [(7, 9.01, 0, 8)], 0),
        ("no body", [(7, 7, 0, 7)], 0),
    ],
    "HangingMan": [
        ("lower shadow exactly twice the body", [(2, 3, 0, 3)], -1),
        ("lower shadow under twice the body", [(2, 3, 0.01, 3)], 0),
    ],
    "InvertedHammer": [
        ("lower shadow exactly the body", [(11, 19, 10, 12)], 1),
        ("lower shadow longer than the body", [(11, 19, 9.99, 12)], 0),
    ],
    "ShootingStar": [
        ("upper shadow exactly twice the body", [(11, 14, 10, 12)], -1),
        ("upper shadow under twice the body", [(11, 13.99, 10, 12)], 0),
    ],
    "Marubozu": [
        ("white, both shadows exactly 0.05 R", [(0.5, 10, 0, 9.5)], 1),
        ("black", [(9.5, 10, 0, 0.5)], -1),
        ("upper shadow above 0.05 R", [(0.5, 10, 0, 9.49)], 0),
    ],
    "ClosingMarubozu": [
        ("white, body exactly 0.7 R", [(2.5, 10, 0, 9.5)], 1),
        ("black", [(8, 10, 0, 0.5)], -1),
        ("body under 0.7 R", [(2.51, 10, 0, 9.5)], 0),
    ],
    "OpeningMarubozu": [
        ("white, body exactly 0.7 R", [(0.5, 10, 0, 7.5)], 1),
        ("black", [(9.5, 10, 0, 2.5)], -1),
        ("opens above 0.05 R off the low", [(0.51, 10, 0, 8)], 0),
    ],
    "BeltHold": [
        ("white, body exactly 0.5 R", [(0.5, 10, 0, 5.5)], 1),
        ("black", [(9.5, 10, 0, 4.5)], -1),
        ("body under 0.5 R", [(0.5, 10, 0, 5.49)], 0),
    ],
    "SpinningTop": [
        ("white, lower shadow exactly twice the body", [(2, 10, 0, 3)], 1),
        ("black", [(3, 10, 0, 2)], -1),
        ("lower shadow under twice the body", [(2, 10, 0.01, 3)], 0),
    ],
    "HighWave": [
        ("both shadows exactly 0.4 R, body not tested", [(4, 10, 0, 6)], 1),
        ("upper shadow under 0.4 R", [(4, 10, 0, 6.01)], 0),
    ],
    "LongLine": [
        ("white, body exactly half the range", RANGES_1_TO_5 + [(10, 14, 10, 12)], 1),
        ("black", RANGES_1_TO_5 + [(12, 14, 10, 10)], -1),
        ("range equal to the mean", RANGES_1_TO_5 + [(10, 13, 10, 11.5)], 0),
        ("ranges whose sum overflows", HUGE_RANGES + [(0, 1e308, 0, 1e308)], 1),
    ],
    "ShortLine": [
        ("white", RANGES_1_TO_5 + [(10, 12, 10, 11)], 1),
        ("black", RANGES_1_TO_5 + [(11, 12, 10, 10)], -1),
        ("flat bar: body 0 is half of range 0, and it is not white", RANGES_1_TO_5 + [(10, 10, 10, 10)], -1),
        ("range equal to the mean", RANGES_1_TO_5 + [(10, 13, 10, 11.5)], 0),
        ("range above a mean whose plain sum overflows", HUGE_RANGES + [(0, 1e308, 0, 1e308)], 0),
    ],
    # Two bars.
    "Engulfing": [
        ("bullish, opens exactly at the previous close", [(11, 11.5, 9.5, 10), (10, 12, 9, 11.5)], 1),
        ("bearish", [(10, 11.5, 9.5, 11), (11, 12, 9, 9.5)], -1),
        ("opens above the previous close", [(11, 11.5, 9.5, 10), (10.01, 12, 9, 11.5)], 0),
        ("equal bodies", [(11, 11.5, 9.5, 10), (10, 12, 9, 11)], 0),
        ("previous body 0", [(10, 11, 9, 10), (9, 14, 8, 13)], 0),
    ],
    "Harami": [
        ("bullish, opens exactly at the previous close", [(12, 12.5, 9.5, 10), (10, 11.5, 9.8, 11.5)], 1),
        ("bearish", [(10, 12.5, 9.5, 12), (12, 12.2, 10.3, 10.5)], -1),
        ("equal bodies", [(12, 12.5, 9.5, 10), (10, 12, 10, 12)], 0),
    ],
    "HaramiCross": [
        ("doji exactly at the bottom of a black body", [(12, 12.5, 9.5, 10), (10, 11, 9, 10)], 1),
        ("doji exactly at the top of a white body", [(10, 12.5, 9.5, 12), (12, 13, 11, 12)], -1),
        ("doji just below the body", [(12, 12.5, 9.5, 10), (9.99, 11, 9, 9.99)], 0),
        ("first bar flat: its body test passes, and it is not black", [(10, 10, 10, 10), (10, 11, 9, 10)], -1),
    ],
    "DojiStar": [
        ("bullish, first body exactly half its range", [(12, 12, 10, 11), (10, 10.5, 9.5, 10)], 1),
        ("bearish", [(11, 12, 10, 12), (13, 13.5, 12.5, 13)], -1),
        ("doji top equal to the close", [(12, 12, 10, 11), (11, 11.5, 10.5, 11)], 0),
    ],
    "PiercingDarkCloud": [
        ("piercing", [(12, 12.5, 10, 10), (9.5, 11.6, 9.5, 11.5)], 1),
        ("dark cloud", [(10, 12, 9.5, 12), (12.5, 12.5, 10.5, 10.5)], -1),
        ("close exactly at the midpoint", [(12, 12.5, 10, 10), (9.5, 11.6, 9.5, 11)], 0),
    ],
    "Counterattack": [
        ("bullish, closes exactly 0.05 of the mean range apart", [(130, 130, 110, 110), (91, 111, 91, 111)], 1),
        ("bearish", [(110, 130, 110, 130), (149, 149, 129, 129)], -1),
        ("closes further apart", [(130, 130, 110, 110), (91, 111.01, 91, 111.01)], 0),
        ("ranges near 1.7e308 do not match any two closes", [(1.7e308, 1.7e308, 0, 0), (0, 1.7e308, 0, 1.7e308)], 0),
    ],
    "Kicking": [
        ("bullish, first body exactly 0.95 R", [(30, 30, 10, 11), (31, 51, 31, 51)], 1),
        ("bearish", [(110, 130, 110, 130), (109, 109, 89, 89)], -1),
        ("no gap: low equal to the previous high", [(30, 30, 10, 10), (30, 50, 30, 50)], 0),
        ("first body under 0.95 R", [(30, 30, 10, 11.01), (31, 51, 31, 51)], 0),
    ],
    "KickingByLength": [
        ("the white body is longer", [(30, 30, 10, 11), (31, 51, 31, 51)], 1),
        ("the black body is longer", [(30, 30, 10, 10), (31, 50, 31, 50)], -1),
        ("equal bodies: the earlier bar's colour", [(30, 30, 10, 10), (31, 51, 31, 51)], -1),
        ("no gap", [(30, 30, 10, 10), (30, 50, 30, 50)], 0),
    ],
    "SeparatingLines": [
        ("bullish, opens exactly 0.05 R1 apart", [(30, 30, 10, 10), (31, 51, 30.5, 50)], 1),
        ("bearish", [(110, 130, 110, 130), (111, 111.5, 91, 92)], -1),
        ("opens further apart", [(30, 30, 10, 10), (31.01, 51, 30.5, 50)], 0),
    ],
    "MatchingLow": [
        ("closes exactly 0.05 of the mean range apart", [(130, 130, 110, 110), (121, 121, 101, 111)], 1),
        ("closes further apart", [(130, 130, 110, 110), (121, 121, 101, 111.01)], 0),
    ],
    "HomingPigeon": [
        ("opens exactly at the previous open", [(12, 12.5, 9.5, 10), (12, 12, 10.5, 10.5)], 1),
        ("equal bodies", [(12, 12.5, 9.5, 10), (12, 12, 10, 10)], 0),
    ],
    "InNeck": [
        ("closes exactly a tenth of the body above the close", [(20, 20, 9, 10), (8, 11, 8, 11)], -1),
        ("closes higher", [(20, 20, 9, 10), (8, 11.01, 8, 11.01)], 0),
    ],
    "OnNeck": [
        ("closes exactly 0.05 R1 from the low", [(30, 30, 10, 11), (8, 11, 8, 11)], -1),
        ("closes further from the low", [(30, 30, 10, 11), (8, 11.01, 8, 11.01)], 0),
    ],
    "Thrusting": [
        ("closes inside the lower half of the body", [(20, 20, 9, 10), (8, 14, 8, 14)], -1),
        ("closes exactly at the midpoint", [(20, 20, 9, 10), (8, 15, 8, 15)], 0),
    ],
    "Tweezer": [
        ("lows exactly 0.001 apart", [(1050, 1100, 1000, 1060), (1010, 1090, 999, 1020)], 1),
        ("equal highs", [(1050, 1100, 1000, 1060), (1010, 1100, 900, 1020)], -1),
        ("equal lows and equal highs", [(1050, 1100, 1000, 1060), (1010, 1100, 1000, 1020)], 1),
        ("lows further apart", [(1050, 1100, 1000, 1060), (1010, 1090, 998.99, 1020)], 0),
    ],
    # Three bars.
    "MorningEveningStar": [
        ("morning, star body exactly half the third", [(20, 20, 10, 10), (8, 9.5, 7.5, 9), (11.5, 13.5, 11.5, 13.5)], 1),
        ("evening", [(10, 20, 10, 20), (21, 22.5, 20.5, 22), (18.5, 18.5, 16.5, 16.5)], -1),
        ("closes exactly at the penetration", [(20, 20, 10, 10), (8, 9.5, 7.5, 9), (11, 13, 11, 13)], 0),
    ],
    "MorningDojiStar": [
        ("morning doji star", [(20, 20, 10, 10), (9, 9.5, 8.5, 9), (9.5, 14, 9.5, 14)], 1),
        ("third bottom equal to the doji top", [(20, 20, 10, 10), (9, 9.5, 8.5, 9), (9, 14, 9, 14)], 0),
    ],
    "EveningDojiStar": [
        ("evening doji star", [(10, 20, 10, 20), (21, 21.5, 20.5, 21), (20.5, 20.5, 16, 16)], -1),
        ("closes exactly at the penetration", [(10, 20, 10, 20), (21, 21.5, 20.5, 21), (20.5, 20.5, 17, 17)], 0),
    ],
    "AbandonedBaby": [
        ("bullish, star body exactly 0.001 of its price",
         [(2200, 2200, 2000, 2000), (1000, 1500, 500, 999), (1600, 2100, 1600, 2100)], 1),
        ("bearish", [(1000, 1200, 1000, 1200), (1999, 2500, 1500, 2000), (1400, 1400, 1100, 1100)], -1),
        ("star body larger", [(2200, 2200, 2000, 2000), (1000, 1500, 500, 998.99), (1600, 2100, 1600, 2100)], 0),
    ],
    "Tristar": [
        ("bearish", [(10, 11, 9, 10), (12, 13, 11, 12), (11, 12, 10, 11)], -1),
        ("bullish", [(12, 13, 11, 12), (10, 11, 9, 10), (11, 12, 10, 11)], 1),
        ("third top equal to the second", [(10, 11, 9, 10), (12, 13, 11, 12), (12, 13, 11, 12)], 0),
    ],
    "ThreeInside": [
        ("up", [(12, 12.5, 9.5, 10), (10.5, 11.5, 10, 11.5), (11.5, 12.5, 11.5, 12.5)], 1),
        ("down", [(10, 12.5, 9.5, 12), (11.5, 11.8, 10.3, 10.5), (10.5, 10.5, 9, 9.5)], -1),
        ("closes exactly at the first open", [(12, 12.5, 9.5, 10), (10.5, 11.5, 10, 11.5), (11.5, 12.5, 11.5, 12)], 0),
    ],
    "ThreeOutside": [
        ("up", [(11, 11.5, 9.5, 10), (10, 12, 9, 11.5), (11.5, 12.5, 11.5, 12)], 1),
        ("down", [(10, 11.5, 9.5, 11), (11, 12, 9, 9.5), (9.5, 9.5, 8.5, 9)], -1),
        ("closes exactly at the second close", [(11, 11.5, 9.5, 10), (10, 12, 9, 11.5), (11, 12.5, 11, 11.5)], 0),
    ],
    "ThreeSoldiersOrCrows": [
        ("soldiers opening exactly at the previous close", SOLDIERS, 1),
        ("crows", CROWS, -1),
        ("third opens above the second close", SOLDIERS[:2] + [(12.01, 13.2, 12, 13)], 0),
    ],
    "IdenticalThreeCrows": [
        ("third opens exactly 0.001 off the second close",
         [(1300, 1300, 1190, 1200), (1201, 1201, 990, 1000), (999, 999, 890, 900)], -1),
        ("third opens further off", [(1300, 1300, 1190, 1200), (1201, 1201, 990, 1000), (998.99, 999, 890, 900)], 0),
    ],
    "AdvanceBlock": [
        ("last upper shadow exactly the previous one",
         [(10, 13.1, 10, 13), (12, 14.5, 12, 14), (13.5, 15.5, 13.5, 15)], -1),
        ("last upper shadow shorter", [(10, 13.1, 10, 13), (12, 14.5, 12, 14), (13.5, 15.49, 13.5, 15)], 0),
    ],
    "StalledPattern": [
        ("third opens exactly 0.1 R2 under the second close",
         [(10, 12.5, 9.5, 12), (12, 22, 12, 20), (19, 30, 19, 21)], -1),
        ("third opens lower", [(10, 12.5, 9.5, 12), (12, 22, 12, 20), (18.99, 30, 18.99, 21)], 0),
    ],
    "TwoCrows": [
        ("two crows", [(10, 15, 10, 15), (18, 18.5, 16, 16.5), (17, 17, 12, 12)], -1),
        ("third opens exactly at the second close", [(10, 15, 10, 15), (18, 18.5, 16, 16.5), (16.5, 17, 12, 12)], 0),
    ],
    "UpsideGapTwoCrows": [
        ("upside gap two crows", [(10, 15, 10, 15), (18, 18.5, 16, 16.5), (19, 19, 15.5, 16)], -1),
        ("third opens exactly at the second open", [(10, 15, 10, 15), (18, 18.5, 16, 16.5), (18, 18, 15.5, 16)], 0),
    ],
    "UpsideGapThreeMethods": [
        ("upside gap three methods", [(10, 15, 10, 15), (16, 20, 16, 20), (17, 17, 12, 12)], 1),
        ("third closes exactly at the first close", [(10, 15, 10, 15), (16, 20, 16, 20), (17, 17, 15, 15)], 0),
    ],
    "DownsideGapThreeMethods": [
        ("downside gap three methods", [(20, 20, 15, 15), (14, 14, 10, 10), (13, 18, 13, 18)], -1),
        ("no gap: second opens at the first close", [(20, 20, 15, 15), (15, 15, 10, 10), (13, 18, 13, 18)], 0),
    ],
    "TasukiGap": [
        ("upside", [(10, 15, 10, 15), (16, 20, 16, 20), (18, 18, 15.5, 15.5)], 1),
        ("downside", [(20, 20, 15, 15), (14, 14, 10, 10), (12, 14.5, 12, 14.5)], -1),
        ("gap closed exactly", [(10, 15, 10, 15), (16, 20, 16, 20), (18, 18, 15, 15)], 0),
    ],
    "GapSideBySideWhite": [
        ("upside, opens exactly 0.1 R2 apart, second body exactly twice the third",
         [(10, 15, 10, 15), (16, 26, 16, 20), (17, 20, 17, 19)], 1),
        ("downside", [(30, 30, 25, 25), (16, 26, 16, 20), (17, 20, 17, 19)], -1),
        ("second body over twice the third", [(10, 15, 10, 15), (16, 26, 16, 20), (17, 20, 17, 18.99)], 0),
    ],
    "Hikkake": [
        ("break down from an inside bar", [(10, 15, 5, 12), (11, 14, 6, 12), (10, 13, 4, 5)], 1),
        ("break up", [(10, 15, 5, 12), (11, 14, 6, 12), (12, 16, 7, 15)], -1),
        ("second high equal to the first: not inside", [(10, 15, 5, 12), (11, 15, 6, 12), (10, 13, 4, 5)], 0),
    ],
    "StickSandwich": [
        ("closes exactly 0.1 R1 from the first close", [(20, 20, 10, 10), (10.5, 15, 10.5, 14), (16, 16, 9, 11)], 1),
        ("middle low equal to the first close", [(20, 20, 10, 10), (10.5, 15, 10, 14), (16, 16, 9, 11)], 0),
    ],
    "TowerTopBottom": [
        ("top, middle body exactly 0.3 R2", [(10, 20, 10, 20), (20, 25, 15, 23), (20, 20, 10, 10)], -1),
        ("bottom", [(20, 20, 10, 10), (10, 15, 5, 7), (10, 20, 10, 20)], 1),
        ("middle bar without range: its body is not tested", [(20, 20, 10, 10), (15, 15, 15, 15), (10, 20, 10, 20)], 1),
        ("middle body larger", [(10, 20, 10, 20), (20, 25, 15, 23.01), (20, 20, 10, 10)], 0),
    ],
    "ThreeStarsInSouth": [
        ("shadow of the first exactly its body, third shadow exactly 0.001 of its high",
         [(1100, 1100, 900, 1000), (1050, 1060, 950, 1010), (999, 1000, 990, 990)], 1),
        ("third upper shadow longer",
         [(1100, 1100, 900, 1000), (1050, 1060, 950, 1010), (998.99, 1000, 990, 990)], 0),
    ],
    "UniqueThreeRiver": [
        ("third body exactly 0.3 R3 and high exactly at the second close",
         [(20, 20, 10, 10), (18, 18, 8, 12), (9, 12, 2, 12)], 1),
        ("third high above the second close", [(20, 20, 10, 10), (18, 18, 8, 12), (9, 12.01, 2, 12)], 0),
    ],
    # Four bars.
    "ThreeLineStrike": [
        ("soldiers struck down", SOLDIERS + [(13.5, 13.5, 9, 9.5)], 1),
        ("crows struck up", CROWS + [(9.5, 13.5, 9.5, 13.5)], -1),
        ("strike closes exactly at the first open", SOLDIERS + [(13.5, 13.5, 10, 10)], 0),
    ],
    "HikkakeModified": [
        ("bullish, second close exactly 0.2 R2 above its low",
         [(10, 20, 0, 12), (12, 18, 8, 10), (10, 17, 9, 12), (11, 16, 8.5, 9)], 1),
        ("bearish", [(10, 20, 0, 12), (10, 18, 8, 16), (10, 17, 9, 12), (12, 18, 10, 17)], -1),
        ("second close higher", [(10, 20, 0, 12), (12, 18, 8, 10.01), (10, 17, 9, 12), (11, 16, 8.5, 9)], 0),
    ],
    "ConcealingBabySwallow": [
        ("first shadows exactly 0.05 R",
         [(49, 50, 30, 31), (30, 30, 20, 20), (19, 22, 17, 18), (23, 23, 15, 16)], 1),
        ("first upper shadow longer",
         [(49, 50.01, 30, 31), (30, 30, 20, 20), (19, 22, 17, 18), (23, 23, 15, 16)], 0),
    ],
    # Five bars.
    "RisingThreeMethods": [
        ("middle body exactly half the first",
         [(10, 20, 10, 20), (19, 19.5, 16, 17), (20, 20, 15, 15), (17, 17.5, 13, 14), (15, 22, 15, 22)], 1),
        ("middle body larger",
         [(10, 20, 10, 20), (19, 19.5, 16, 17), (20.01, 20.01, 15, 15), (17, 17.5, 13, 14), (15, 22, 15, 22)], 0),
    ],
    "FallingThreeMethods": [
        ("middle body exactly half the first",
         [(20, 20, 10, 10), (11, 14, 10.5, 13), (10, 15, 10, 15), (13, 17, 12.5, 16), (15, 15, 8, 8)], -1),
        ("last opens exactly at the fourth close",
         [(20, 20, 10, 10), (11, 14, 10.5, 13), (10, 15, 10, 15), (13, 17, 12.5, 16), (16, 16, 8, 8)], 0),
    ],
    "MatHold": [
        ("mat hold", [(10, 20, 10, 20), (22, 23, 21, 21.5), (21.5, 22, 19, 19.5), (19.5, 20, 16, 17), (17, 24, 17, 24)], 1),
        ("a low exactly at the penetration",
         [(10, 20, 10, 20), (22, 23, 21, 21.5), (21.5, 22, 19, 19.5), (19.5, 20, 15, 17), (17, 24, 17, 24)], 0),
    ],
    "LadderBottom": [
        ("ladder bottom", [(20, 20, 17, 18), (19, 19, 15, 16), (17, 17, 13, 14), (14, 15, 12, 13), (14.5, 16, 14.5, 16)], 1),
        ("closes exactly at the fourth high",
         [(20, 20, 17, 18), (19, 19, 15, 16), (17, 17, 13, 14), (14, 15, 12, 13), (14.5, 15, 14.5, 15)], 0),
    ],
    "Breakaway": [
        ("bullish", [(30, 30, 24, 25), (23, 23, 20, 21), (21, 22, 18, 19), (19, 21, 16, 17), (17, 24, 17, 24)], 1),
        ("bearish", [(20, 26, 20, 25), (27, 30, 27, 29), (29, 31, 28, 30), (30, 32, 29, 31), (31, 31, 26, 26)], -1),
        ("closes exactly at the first close",
         [(30, 30, 24, 25), (23, 23, 20, 21), (21, 22, 18, 19), (19, 21, 16, 17), (17, 25, 17, 25)], 0),
    ],
}


def feed(indicator, bars):
    return [indicator.update_bar(o, h, l, c, 1.0, 0) for o, h, l, c in bars]


def family():
    return sorted(n for n in indicator_names() if indicator_info(n)["family"] == "candlestick patterns")


def test_every_detector_has_cases():
    assert sorted(CASES) == family()


@pytest.mark.parametrize(
    "name, bars, expected",
    [(name, bars, expected) for name, cases in CASES.items() for _, bars, expected in cases],
    ids=[f"{name}: {what}" for name, cases in CASES.items() for what, _, _ in cases],
)
def test_pattern_on_its_last_bar(name, bars, expected):
    answers = feed(Indicator(name, []), bars)
    # Every sequence is as long as the pattern's span: nothing before its last bar.
    assert answers[:-1] == [None] * (len(bars) - 1)
    assert answers[-1] == expected


@pytest.mark.parametrize("name", family())
def test_flat_bar(name):
    """A bar with open = high = low = close shows no shape, except a short line once the
    previous ranges have a positive mean."""
    indicator = Indicator(name, [])
    warmup = indicator.warmup_period
    if name in ("LongLine", "ShortLine"):
        feed(indicator, RANGES_1_TO_5)
    elif warmup > 1:
        feed(indicator, [(10, 11, 9, 10.5)] * (warmup - 1))
    expected = -1 if name == "ShortLine" else 0
    assert feed(indicator, [(10, 10, 10, 10)]) == [expected]


def test_a_refused_bar_is_skipped_without_shifting_the_stored_bars():
    indicator = Indicator("ThreeSoldiersOrCrows", [])
    high_below_low = (12, 11, 13, 12)
    answers = feed(indicator, SOLDIERS[:2] + [high_below_low] + SOLDIERS[2:] + [(13, 14.2, 13, 14)])
    # The fourth soldier forms the pattern again with the two before it.
    assert answers == [None, None, None, 1, 1]


@pytest.mark.parametrize("name", family())
def test_parameters_are_ignored(name):
    bars = [bars for _, bars, _ in CASES[name]][0]
    assert feed(Indicator(name, [1, 2, 3]), bars) == feed(Indicator(name, []), bars)
