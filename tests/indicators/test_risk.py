"""Risk and performance ratios against small naive implementations written here, and
hand-worked cases.

Members that recompute their figure from the window on every update are compared exactly:
the references below add in the same order (oldest first, from 0.0). Members that keep
running sums (SharpeRatio, M2Measure, CalmarRatio's mean, GainToPainRatio,
UpsidePotentialRatio, Expectancy, UlcerIndex) round differently from a fresh sum, so they
are compared with a relative tolerance, and exactly on the updates where their sums were
just recomputed from the window.
"""

import math
import random
from collections import deque

import pytest

from _zentak_core import Indicator

from naive import MAX_PERIOD, TOO_LONG, per_window, quantile, refusal, run, total

INF = math.inf


def returns(seed, count=240):
    """Returns around 0 with exact zeros and a run of equal returns in them."""
    rng = random.Random(seed)
    values = [rng.gauss(0.0005, 0.02) for _ in range(count)]
    for i in rng.sample(range(count), count // 10):
        values[i] = 0.0
    values[count // 2 : count // 2 + 6] = [0.004] * 6
    return values


def levels(seed, count=240, start=100.0, step=1.0):
    rng = random.Random(seed)
    out, x = [], start
    for _ in range(count):
        x += rng.gauss(0.0, step)
        out.append(x)
    return out


# ---- references ------------------------------------------------------------------------


def mean(w):
    return total(w) / len(w)


def sample_sd(w):
    m = math.fsum(w) / len(w)
    return math.sqrt(math.fsum((x - m) ** 2 for x in w) / (len(w) - 1))


def sharpe(rf):
    def figure(w):
        s = sample_sd(w)
        return 0.0 if s == 0 else (math.fsum(w) / len(w) - rf) / s
    return figure


def m2(rf, sb):
    def figure(w):
        s = sample_sd(w)
        return 0.0 if s == 0 else ((math.fsum(w) / len(w) - rf) / s) * sb + rf
    return figure


def sortino(t):
    def figure(w):
        downside = total((r - t) * (r - t) for r in w if r < t) / len(w)
        return 0.0 if downside == 0 else (mean(w) - t) / math.sqrt(downside)
    return figure


def upside_potential(mar):
    def figure(w):
        up = math.fsum(max(r - mar, 0.0) for r in w) / len(w)
        down = math.fsum(min(r - mar, 0.0) ** 2 for r in w) / len(w)
        return 0.0 if down <= 0 else up / math.sqrt(down)
    return figure


def omega(tau):
    def figure(w):
        gains = total(r - tau for r in w if r > tau)
        losses = total(tau - r for r in w if r < tau)
        if losses == 0:
            return INF if gains > 0 else 1.0
        return gains / losses
    return figure


def k_ratio(w):
    n = len(w)
    m = (n + 1.0) / 2.0
    sxx = total((i - m) * (i - m) for i in range(1, n + 1))
    c, acc = [], 0.0
    for r in w:
        acc += r
        c.append(acc)
    c_mean = total(c) / n
    b = total((ci - c_mean) * (i - m) for i, ci in enumerate(c, 1)) / sxx
    a = c_mean - m * b
    ssr = total((ci - (i * b + a)) ** 2 for i, ci in enumerate(c, 1))
    return 0.0 if ssr <= 0 else b / math.sqrt(ssr / (n - 2) / sxx)


def gains_losses(w):
    gains = [r for r in w if r > 0]
    losses = [-r for r in w if r < 0]
    return gains, losses


def kelly(w):
    gains, losses = gains_losses(w)
    win_rate = len(gains) / len(w)
    if not losses:
        return win_rate
    if not gains:
        return -1.0
    return win_rate - (1 - win_rate) / ((total(gains) / len(gains)) / (total(losses) / len(losses)))


def gain_loss(w):
    gains, losses = gains_losses(w)
    if not losses:
        return INF if gains else 1.0
    if not gains:
        return 0.0
    return (total(gains) / len(gains)) / (total(losses) / len(losses))


def profit_factor(w):
    gains, losses = gains_losses(w)
    if not losses:
        return INF if gains else 1.0
    return total(gains) / total(losses)


def gain_to_pain(w):
    pain = math.fsum(-r for r in w if r < 0)
    return 0.0 if pain == 0 else math.fsum(w) / pain


def expectancy(w):
    losses = [-r for r in w if r < 0]
    if not losses:
        return 0.0
    return (math.fsum(w) / len(w)) / (math.fsum(losses) / len(losses))


def win_rate(w):
    return sum(r > 0 for r in w) / len(w)


def tail_ratio(w):
    s = sorted(w)
    left = quantile(s, 0.05)
    return 0.0 if left == 0 else quantile(s, 0.95) / abs(left)


def common_sense(w):
    gains, losses = gains_losses(w)
    if total(losses) <= 0:
        return 0.0
    s = sorted(w)
    left = quantile(s, 0.05)
    return 0.0 if left == 0 else quantile(s, 0.95) / abs(left) * total(gains) / total(losses)


def value_at_risk(c):
    def figure(w):
        s = sorted(w)
        h = (len(w) - 1) * (1 - c)
        lo, hi = math.floor(h), math.ceil(h)
        q = s[lo] if lo == hi else s[lo] + (s[hi] - s[lo]) * (h - lo)
        return max(-q, 0.0)
    return figure


def conditional_value_at_risk(c):
    def figure(w):
        k = max(math.floor(len(w) * (1 - c)), 1)
        return max(-(total(sorted(w)[:k]) / k), 0.0)
    return figure


def equity_curve(w):
    out, equity = [], 1.0
    for r in w:
        equity *= 1.0 + r
        out.append(equity)
    return out


def under_peak(values, peak):
    """(running peak, value) for each value, the peak taking the value in first."""
    out = []
    for x in values:
        peak = max(peak, x)
        out.append((peak, x))
    return out


def episode_depths(values, peak):
    """Depths of the runs of values below the running peak (the peak before each value),
    an unfinished run included; runs under a peak that is not positive are not counted."""
    depths, run_peak, trough = [], None, None
    for x in values + [math.inf]:
        if x < peak:
            if run_peak is None:
                run_peak, trough = peak, x
            trough = min(trough, x)
            continue
        if run_peak is not None and run_peak > 0:
            depths.append((run_peak - trough) / run_peak)
        run_peak = None
        peak = x
    return depths


def calmar(w):
    largest = max([(p - e) / p for p, e in under_peak(equity_curve(w), 1.0)] + [0.0])
    return 0.0 if largest == 0 else math.fsum(w) / len(w) / largest


def sterling(w):
    depths = episode_depths(equity_curve(w), 1.0)
    if not depths or not total(depths) / len(depths) > 0:
        return 0.0
    return mean(w) / (total(depths) / len(depths))


def burke(w):
    squares = total(d * d for d in episode_depths(equity_curve(w), 1.0))
    return 0.0 if not squares > 0 else mean(w) / math.sqrt(squares)


def martin(w):
    squares = total((100.0 * (p - e) / p) ** 2 for p, e in under_peak(equity_curve(w), 1.0))
    return 0.0 if squares == 0 else mean(w) / math.sqrt(squares / len(w))


def max_drawdown(w):
    return max([(p - x) / p for p, x in under_peak(w, w[0]) if p > 0] + [0.0])


def pain_index(w):
    return total((p - x) / p for p, x in under_peak(w, w[0]) if p > 0) / len(w)


def average_drawdown(w):
    depths = episode_depths(w, w[0])
    return total(depths) / len(depths) if depths else 0.0


def ulcer(n):
    def reference(values):
        squares, out = deque(maxlen=n), []
        for i, x in enumerate(values):
            if i + 1 < n:
                out.append(None)
                continue
            m = max(values[i + 1 - n : i + 1])
            squares.append(0.0 if m == 0 else (100.0 * (x - m) / m) ** 2)
            out.append(math.sqrt(math.fsum(squares) / n) if len(squares) == n else None)
        return out
    return reference


def recovery_factor(values):
    out, start, peak, largest = [], values[0], values[0], 0.0
    for x in values:
        peak = max(peak, x)
        if peak > 0:
            largest = max(largest, (peak - x) / peak)
        out.append(None if start == 0 else 0.0 if largest == 0 else (x / start - 1) / largest)
    return out


# name, params, reference over the whole series, inputs, exact
CASES = [
    ("SharpeRatio", (20, 0.001), per_window(sharpe(0.001), 20), returns(1), False),
    ("M2Measure", (20, 0.001, 0.015), per_window(m2(0.001, 0.015), 20), returns(2), False),
    ("SortinoRatio", (20, 0.002), per_window(sortino(0.002), 20), returns(3), True),
    ("UpsidePotentialRatio", (20, 0.001), per_window(upside_potential(0.001), 20), returns(4), False),
    ("OmegaRatio", (15, 0.003), per_window(omega(0.003), 15), returns(5), True),
    ("KRatio", (12,), per_window(k_ratio, 12), returns(6), True),
    ("KellyCriterion", (10,), per_window(kelly, 10), returns(7), True),
    ("GainLossRatio", (10,), per_window(gain_loss, 10), returns(8), True),
    ("GainToPainRatio", (10,), per_window(gain_to_pain, 10), returns(9), False),
    ("ProfitFactor", (10,), per_window(profit_factor, 10), returns(10), True),
    ("TailRatio", (21,), per_window(tail_ratio, 21), returns(11), True),
    ("CommonSenseRatio", (30,), per_window(common_sense, 30), returns(12), True),
    ("ValueAtRisk", (20, 0.95), per_window(value_at_risk(0.95), 20), returns(13), True),
    ("ValueAtRisk", (17, 0.75), per_window(value_at_risk(0.75), 17), returns(14), True),
    ("ConditionalValueAtRisk", (40, 0.9), per_window(conditional_value_at_risk(0.9), 40), returns(15), True),
    ("WinRate", (10,), per_window(win_rate, 10), returns(16), True),
    ("Expectancy", (10,), per_window(expectancy, 10), returns(17), False),
    ("CalmarRatio", (15,), per_window(calmar, 15), returns(18), False),
    ("SterlingRatio", (15,), per_window(sterling, 15), returns(19), True),
    ("BurkeRatio", (15,), per_window(burke, 15), returns(20), True),
    ("MartinRatio", (15,), per_window(martin, 15), returns(21), True),
    ("MaxDrawdown", (20,), per_window(max_drawdown, 20), levels(22), True),
    # Levels that cross zero: peaks that are not positive count for nothing.
    ("MaxDrawdown", (8,), per_window(max_drawdown, 8), levels(23, start=1.0, step=0.8), True),
    ("PainIndex", (20,), per_window(pain_index, 20), levels(24), True),
    ("PainIndex", (8,), per_window(pain_index, 8), levels(25, start=1.0, step=0.8), True),
    ("AverageDrawdown", (20,), per_window(average_drawdown, 20), levels(26), True),
    ("AverageDrawdown", (8,), per_window(average_drawdown, 8), levels(27, start=1.0, step=0.8), True),
    ("UlcerIndex", (14,), ulcer(14), levels(28), False),
    ("UlcerIndex", (6,), ulcer(6), levels(29, start=1.0, step=0.8), False),
    ("RecoveryFactor", (), recovery_factor, levels(30), True),
    ("RecoveryFactor", (), recovery_factor, levels(31, start=-1.0, step=0.8), True),
]


@pytest.mark.parametrize("name, params, reference, values, exact", CASES,
                         ids=[f"{c[0]}{c[1]}" for c in CASES])
def test_against_a_naive_reference(name, params, reference, values, exact):
    got, want = run(name, params, values), reference(values)
    assert [g is None for g in got] == [w is None for w in want]
    got, want = [g for g in got if g is not None], [w for w in want if w is not None]
    if exact:
        assert got == want
    else:
        assert got == pytest.approx(want, rel=1e-9, abs=1e-12)
    assert len(set(got)) > 2, "the inputs should move the figure"


def calmar_exact(w):
    return total(w) / len(w) / max((p - e) / p for p, e in under_peak(equity_curve(w), 1.0))


@pytest.mark.parametrize("name, params, figure", [
    ("CalmarRatio", (7,), calmar_exact),
    ("GainToPainRatio", (7,), lambda w: total(w) / total(-r for r in w if r < 0)),
    ("Expectancy", (7,), lambda w: mean(w) / (total(-r for r in w if r < 0) / sum(r < 0 for r in w))),
])
def test_running_sums_equal_a_fresh_sum_every_period(name, params, figure):
    # The sums are recomputed oldest to newest on every n-th update, so the answers on
    # those updates are exact.
    n, values = params[0], returns(40)
    got = run(name, params, values)
    for i in range(n - 1, len(values), n):
        assert got[i] == figure(values[i + 1 - n : i + 1]), i


# ---- hand-worked cases ---------------------------------------------------------------------

HAND = [
    ("ProfitFactor", (4,), [0.01, 0.02, 0.03, 0.04], INF),
    ("ProfitFactor", (4,), [0.0] * 4, 1.0),
    ("ProfitFactor", (4,), [0.02, -0.01, 0.04, -0.03], 1.5),
    ("GainLossRatio", (3,), [0.01, 0.02, 0.0], INF),
    ("GainLossRatio", (3,), [0.0, 0.0, 0.0], 1.0),
    ("GainLossRatio", (3,), [-0.01, 0.0, -0.02], 0.0),
    ("GainLossRatio", (4,), [0.02, 0.04, -0.01, 0.0], 3.0),
    ("KellyCriterion", (3,), [-0.01, -0.02, -0.5], -1.0),
    ("KellyCriterion", (3,), [0.01, 0.02, 0.5], 1.0),
    ("KellyCriterion", (3,), [0.0, 0.0, 0.0], 0.0),
    # W = 0.5, average gain 0.04 over average loss 0.02: 0.5 - 0.5/2
    ("KellyCriterion", (4,), [0.03, -0.01, 0.05, -0.03], 0.25),
    ("OmegaRatio", (3, 0.01), [0.01, 0.01, 0.01], 1.0),
    ("OmegaRatio", (3, 0.0), [0.01, 0.02, 0.01], INF),
    # gains 0.02 + 0.01 over losses 0.01 + 0.01 about a threshold of 0.01
    ("OmegaRatio", (4, 0.01), [0.0, 0.03, 0.02, 0.0], 1.5),
    ("WinRate", (4,), [0.01, 0.0, -0.01, 0.02], 0.5),
    ("SharpeRatio", (3, 0.0), [0.01, 0.02, 0.03], 2.0),
    ("SharpeRatio", (3, 0.0), [0.02, 0.02, 0.02], 0.0),
    ("SharpeRatio", (3, 0.5), [0.02, 0.02, 0.02], 0.0),
    # rf moves the mean: (0.02 - 0.01)/0.01 = 1, then scaled to 0.2 and back on rf
    ("M2Measure", (3, 0.01, 0.2), [0.01, 0.02, 0.03], 0.21000000000000002),
    ("M2Measure", (3, 0.01, 0.2), [0.03, 0.03, 0.03], 0.0),
    # downside (0.01² + 0.03²)/4 = 0.00025 under a target of 0
    ("SortinoRatio", (4, 0.0), [0.02, -0.01, 0.04, -0.03], 0.005 / math.sqrt(0.00025)),
    ("SortinoRatio", (3, 0.0), [0.01, 0.02, 0.0], 0.0),
    ("UpsidePotentialRatio", (4, 0.0), [0.02, -0.01, 0.04, -0.03], (0.06 / 4) / math.sqrt(0.001 / 4)),
    ("GainToPainRatio", (4,), [0.02, -0.01, 0.04, -0.03], 0.5),
    ("GainToPainRatio", (3,), [0.01, 0.0, 0.02], 0.0),
    ("Expectancy", (4,), [0.02, -0.01, 0.04, -0.03], 0.005 / 0.02),
    ("Expectancy", (3,), [0.01, 0.0, 0.02], 0.0),
    # h = 19·0.05 = 0.95 over the returns -10 … 9 (hundredths): s[0] + (s[1] - s[0])·0.95
    ("ValueAtRisk", (20, 0.95), [i / 100 for i in range(9, -11, -1)], -(-0.1 + (-0.09 - -0.1) * (19 * (1 - 0.95)))),
    ("ValueAtRisk", (5, 0.5), [0.01, 0.02, 0.03, 0.04, 0.05], 0.0),
    # 50·0.01 rounds below 1, so k = 1: the smallest return alone
    ("ConditionalValueAtRisk", (50, 0.99), [-0.07] + [0.01 * (i % 5 - 2) for i in range(49)], 0.07),
    ("ConditionalValueAtRisk", (4, 0.5), [0.03, -0.01, 0.05, -0.03], 0.02),
    ("TailRatio", (3,), [0.0, 0.0, 0.02], 0.0),
    # q95 = 0.02·0.9 and q05 = -0.02 + 0.02·0.1 over -0.02, 0, 0.02
    ("TailRatio", (3,), [0.02, -0.02, 0.0], 1.0),
    ("TailRatio", (3,), [0.04, -0.02, 0.0], 0.036 / 0.018),
    ("CommonSenseRatio", (3,), [0.01, 0.0, 0.02], 0.0),
    ("MaxDrawdown", (4,), [100.0, 120.0, 90.0, 130.0], 0.25),
    ("MaxDrawdown", (3,), [-5.0, -7.0, -6.0], 0.0),
    ("MaxDrawdown", (3,), [100.0, 110.0, 120.0], 0.0),
    ("PainIndex", (4,), [100.0, 80.0, 100.0, 90.0], (0.2 + 0.1) / 4),
    # a drawdown that recovers (0.1), then one still open (0.2)
    ("AverageDrawdown", (5,), [100.0, 90.0, 100.0, 80.0, 85.0], (0.1 + 0.2) / 2),
    ("AverageDrawdown", (3,), [1.0, 2.0, 3.0], 0.0),
    # equity 1.1, 0.99, 1.089, 1.2: one episode of depth 0.1 that recovers
    ("CalmarRatio", (4,), [0.1, -0.1, 0.1, 0.1], 0.05 / ((1.1 - 1.1 * 0.9) / 1.1)),
    ("CalmarRatio", (3,), [0.01, 0.02, 0.0], 0.0),
    ("SterlingRatio", (3,), [0.01, 0.02, 0.0], 0.0),
    ("BurkeRatio", (3,), [0.01, 0.02, 0.0], 0.0),
    ("MartinRatio", (3,), [0.01, 0.02, 0.0], 0.0),
]


@pytest.mark.parametrize("name, params, values, want", HAND, ids=[f"{h[0]}{h[1]}-{i}" for i, h in enumerate(HAND)])
def test_hand_worked_values(name, params, values, want):
    assert run(name, params, values)[-1] == pytest.approx(want, rel=1e-12)


def test_drawdown_episodes_of_compounded_equity():
    # Equity 0.9, 0.99, 0.891, 1.0692, 1.12266: one episode from the start level 1.0 down to
    # 0.891, over when 1.0692 passes the old peak.
    values = [-0.1, 0.1, -0.1, 0.2, 0.05]
    mean_return = 0.15 / 5
    assert run("SterlingRatio", (5,), values)[-1] == pytest.approx(mean_return / 0.109, rel=1e-12)
    assert run("BurkeRatio", (5,), values)[-1] == pytest.approx(mean_return / 0.109, rel=1e-12)
    # the ulcer figure in percent: drawdowns 10, 1, 10.9, 0, 0
    ulcer_pct = math.sqrt((10.0**2 + 1.0**2 + 10.9**2) / 5)
    assert run("MartinRatio", (5,), values)[-1] == pytest.approx(mean_return / ulcer_pct, rel=1e-12)
    # A second episode from 1.0692 to 1.01574, still open at the newest return, counts too.
    values = [-0.1, 0.1, -0.1, 0.2, -0.05]
    mean_return = 0.05 / 5
    assert run("SterlingRatio", (5,), values)[-1] == pytest.approx(mean_return / ((0.109 + 0.05) / 2), rel=1e-12)
    assert run("BurkeRatio", (5,), values)[-1] == pytest.approx(mean_return / math.hypot(0.109, 0.05), rel=1e-12)


def test_first_values_and_recovery_factor_without_a_start_level():
    assert [i for i, a in enumerate(run("UlcerIndex", (3,), [5.0, 4.0, 6.0, 3.0, 7.0, 7.5]), 1) if a is not None] == [5, 6]
    assert Indicator("UlcerIndex", (3,)).warmup_period == 5
    assert run("RecoveryFactor", (), [0.0, 1.0, 2.0, 0.5, 3.0]) == [None] * 5
    # the drawdown of 0.25 from 120 to 90 divides the return since 100
    assert run("RecoveryFactor", (), [100.0, 120.0, 90.0, 110.0]) == pytest.approx([0.0, 0.0, -0.4, 0.4])


# ---- residues of running sums --------------------------------------------------------------


@pytest.mark.parametrize("name, params, values", [
    # Recomputed on the 4th update with losses 0.1 + 0.2 = 0.30000000000000004; by the 7th
    # both have left, and 2.8e-17 of losses would remain under a residue of returns.
    ("GainToPainRatio", (4,), [9.0, -0.1, -0.2, 0.0, 0.0, 0.0, 0.0]),
    # Recomputed on the 6th update; by the 10th the upside sum would be -3.5e-18 and the
    # downside sum 4.1e-20.
    ("UpsidePotentialRatio", (6, 0.0), [0.01, 0.02, -0.03, -0.01] + [0.0] * 6),
    ("SharpeRatio", (5, 0.01), [3e5, -7e4, 1e6, -2.5e5, 9e3, 4e4, -6e5] + [0.0] * 5),
    ("M2Measure", (5, 0.01, 0.2), [3e5, -7e4, 1e6, -2.5e5, 9e3, 4e4, -6e5] + [0.0] * 5),
])
def test_a_window_of_zeros_after_other_returns_answers_zero(name, params, values):
    # The running sums subtract the returns again as they leave; what rounding leaves
    # behind must not become a value.
    assert run(name, params, values)[-1] == 0.0


@pytest.mark.parametrize("seed", range(40))
def test_a_constant_window_after_other_returns_has_no_deviation(seed):
    # Between rebases the shifted sums keep residues of returns that have left; a window of
    # equal returns must still have s = 0 and a ratio of 0, whatever the returns before it.
    rng = random.Random(seed)
    n = rng.randint(3, 30)
    constant = rng.choice([0.02, 0.1, 0.0137, -0.01, 0.3])
    values = [rng.gauss(0.0, 0.05) for _ in range(rng.randint(n, 3 * n))] + [constant] * (2 * n)
    for name, params in (("SharpeRatio", (n, 0.001)), ("M2Measure", (n, 0.001, 0.2))):
        assert run(name, params, values)[-n:] == [0.0] * n, name


def test_tiny_losses_after_huge_ones_give_the_ratio_of_the_window():
    # Residue of the huge returns would be thousands of times the tiny losses left.
    # The sums were last recomputed on the 8th update, with three huge returns in the window.
    values = [1e6, -3e6, 2e6, -1e6, 5e5, -7e5, 3e6] + [-1e-9, 2e-9, -1e-9, -3e-9]
    window = values[-4:]
    assert run("GainToPainRatio", (4,), values)[-1] == pytest.approx(gain_to_pain(window), rel=1e-12)
    assert run("Expectancy", (4,), values)[-1] == pytest.approx(expectancy(window), rel=1e-12)
    assert run("UpsidePotentialRatio", (4, 0.0), values)[-1] == pytest.approx(upside_potential(0.0)(window), rel=1e-12)


def test_ulcer_index_after_a_recovery_is_exactly_zero():
    # Squared falls below the high of 6: (100·5/6)² and (100/6)², summed when recomputed on
    # the 7th level. Both leave by the 9th, where a residue of -4.5e-13 would have no square
    # root; the window then holds only zeros.
    values = [6.0, 6.0, 6.0, 1.0, 5.0, 7.0, 8.0, 9.0, 10.0, 11.0]
    got = run("UlcerIndex", (4,), values)
    assert got[6] == pytest.approx(math.sqrt(((500 / 6) ** 2 + (100 / 6) ** 2) / 4), rel=1e-12)
    assert got[8:] == [0.0, 0.0]


# ---- construction ------------------------------------------------------------------------

MINIMUMS = {
    "SharpeRatio": ("sharpe ratio needs period >= 2", (0.0,)),
    "SortinoRatio": ("sortino ratio needs period >= 2", (0.0,)),
    "CalmarRatio": ("calmar ratio needs period >= 2", ()),
    "SterlingRatio": ("sterling ratio needs period >= 2", ()),
    "BurkeRatio": ("burke ratio needs period >= 2", ()),
    "MartinRatio": ("martin ratio needs period >= 2", ()),
    "TailRatio": ("tail ratio needs period >= 2", ()),
    "CommonSenseRatio": ("common sense ratio needs period >= 2", ()),
    "UpsidePotentialRatio": ("upside potential ratio needs period >= 2", (0.0,)),
    "M2Measure": ("m2 measure needs period >= 2", (0.0, 0.1)),
    "ValueAtRisk": ("value-at-risk needs period >= 2", (0.95,)),
    "ConditionalValueAtRisk": ("conditional value-at-risk needs period >= 2", (0.95,)),
}
NO_MINIMUM = {
    "OmegaRatio": (0.0,), "KellyCriterion": (), "GainLossRatio": (), "GainToPainRatio": (),
    "ProfitFactor": (), "WinRate": (), "Expectancy": (), "MaxDrawdown": (), "AverageDrawdown": (),
    "PainIndex": (), "UlcerIndex": (),
}
CONFIDENCE = "invalid period: confidence must lie strictly between 0 and 1"
M2_PARAMETERS = "invalid parameter: risk_free must be finite and benchmark_stddev finite and non-negative"

ERRORS = (
    [(name, (1, *rest), f"invalid period: {text}") for name, (text, rest) in MINIMUMS.items()]
    + [("KRatio", (2,), "invalid period: k-ratio needs period >= 3")]
    + [(name, (MAX_PERIOD + 1, *rest), TOO_LONG) for name, (_, rest) in MINIMUMS.items()]
    + [(name, (MAX_PERIOD + 1, *rest), TOO_LONG) for name, rest in NO_MINIMUM.items()]
    + [("KRatio", (MAX_PERIOD + 1,), TOO_LONG)]
    + [
        # The factory's integer reader refuses 0 before a member sees it.
        ("WinRate", (0,), "parameter #0 must be a positive integer, got 0"),
        # The period minimum first, then its upper limit, then the confidence.
        ("ValueAtRisk", (1, 1.0), "invalid period: value-at-risk needs period >= 2"),
        ("ValueAtRisk", (MAX_PERIOD + 1, 1.0), TOO_LONG),
        ("ConditionalValueAtRisk", (MAX_PERIOD + 1, 0.0), TOO_LONG),
        ("ValueAtRisk", (20, 1.0), CONFIDENCE),
        ("ValueAtRisk", (20, 0.0), CONFIDENCE),
        ("ValueAtRisk", (20, -0.5), CONFIDENCE),
        ("ConditionalValueAtRisk", (20, 1.5), CONFIDENCE),
        ("ConditionalValueAtRisk", (20, 1.0), CONFIDENCE),
        ("M2Measure", (20, 0.0, -0.1), M2_PARAMETERS),
        ("M2Measure", (1, 0.0, -0.1), "invalid period: m2 measure needs period >= 2"),
        # The float reader refuses what is not finite first.
        ("UpsidePotentialRatio", (20, math.nan), "parameter #1 must be finite"),
    ]
)


@pytest.mark.parametrize("name, params, message", ERRORS, ids=[f"{e[0]}{e[1]}" for e in ERRORS])
def test_construction_errors(name, params, message):
    assert refusal(name, params) == f"{name}: {message}"


@pytest.mark.parametrize("name, params, warmup", [
    ("SharpeRatio", (MAX_PERIOD, 0.0), MAX_PERIOD),
    ("KRatio", (MAX_PERIOD,), MAX_PERIOD),
    ("ValueAtRisk", (MAX_PERIOD, 0.5), MAX_PERIOD),
    ("UlcerIndex", (MAX_PERIOD,), 2 * MAX_PERIOD - 1),
    ("RecoveryFactor", (), 1),
    ("M2Measure", (2, -1.0, 0.0), 2),
])
def test_largest_periods_and_boundary_parameters_build(name, params, warmup):
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert indicator.update(0.01) is None or warmup == 1
