"""Momentum oscillators and the multi-output oscillators against small naive
implementations written here, and hand-worked cases.

The naive references follow each formula step by step in Python floats, with an exactly
rounded fused multiply-add (through fractions) where the formula has one, so most members
compare bit for bit. References that sum a window afresh where the member keeps a running
sum or a shifted accumulator (SMA, WMA, moments, regression, the MACD test's seed mean)
compare with a relative tolerance; the table says which.
"""

import math
from collections import deque
from fractions import Fraction

import pytest

from _zentak_core import Indicator

from walks import random_walk

MAX_PERIOD = 2**24
TOO_LONG = "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"


def run(name, params, values):
    indicator = Indicator(name, params)
    return [indicator.update(x) for x in values]


def fma(a, b, c):
    """a*b + c rounded once."""
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def windows(values, n):
    window = deque(maxlen=n)
    for x in values:
        window.append(x)
        yield list(window) if len(window) == n else None


def lagged(values, n):
    """x(t - n) for each input, None for the first n."""
    return [values[i - n] if i >= n else None for i in range(len(values))]


def on_values(f, values, *args):
    """f applied to the non-None values alone, its answers put back in their places."""
    idx = [i for i, x in enumerate(values) if x is not None]
    out = [None] * len(values)
    for i, v in zip(idx, f([values[i] for i in idx], *args)):
        out[i] = v
    return out


def seeded(values, n, step):
    """The mean of the first n values (summed in order), then value = step(x, value)."""
    out, value, total = [], None, 0.0
    for i, x in enumerate(values):
        if i + 1 < n:
            total += x
            out.append(None)
            continue
        value = (total + x) / n if i + 1 == n else step(x, value)
        out.append(value)
    return out


def ema(values, n):
    a = 2 / (n + 1)
    return seeded(values, n, lambda x, v: fma(a, x, (1 - a) * v))


def sma(values, n):
    return [None if w is None else math.fsum(w) / n for w in windows(values, n)]


def changes(values):
    return [None] + [b - a for a, b in zip(values, values[1:])]


def strength(up, down):
    return 50.0 if up + down == 0 else 100 * up / (up + down)


def rsi(values, n):
    out, ag, al, gains, losses = [], None, None, [], []
    for d in changes(values):
        if d is None:
            out.append(None)
            continue
        g, l = max(d, 0.0), max(-d, 0.0)
        if ag is None:
            gains.append(g)
            losses.append(l)
            if len(gains) < n:
                out.append(None)
                continue
            ag, al = sum(gains) / n, sum(losses) / n
        else:
            ag, al = fma(ag, n - 1, g) * (1 / n), fma(al, n - 1, l) * (1 / n)
        out.append(strength(ag, al))
    return out


def rsx(values, n):
    e = 3 / (n + 2)
    f = 1 - e
    stages = {"num": [[0.0, 0.0] for _ in range(3)], "den": [[0.0, 0.0] for _ in range(3)]}

    def smooth(key, x):
        for s in stages[key]:
            s[0] = e * x + f * s[0]
            s[1] = e * s[0] + f * s[1]
            x = 1.5 * s[0] - 0.5 * s[1]
        return x

    out = []
    for i, d in enumerate(changes(values)):
        if d is None:
            out.append(None)
            continue
        num, den = smooth("num", d), smooth("den", abs(d))
        if i < n:
            out.append(None)
            continue
        out.append(min(max((num / den + 1) * 50 if den > 0 else 50.0, 0.0), 100.0))
    return out


def laguerre_rsi(values, gamma):
    out, L = [], None
    for x in values:
        if L is None:
            L = [x] * 4
        else:
            l0 = gamma * L[0] + (1 - gamma) * x
            l1 = -gamma * l0 + L[0] + gamma * L[1]
            l2 = -gamma * l1 + L[1] + gamma * L[2]
            l3 = -gamma * l2 + L[2] + gamma * L[3]
            L = [l0, l1, l2, l3]
        cu = cd = 0.0
        for a, b in zip(L, L[1:]):
            cu += max(a - b, 0.0)
            cd += max(b - a, 0.0)
        out.append(50.0 if cu + cd <= 0 else min(max(100 * cu / (cu + cd), 0.0), 100.0))
    return out


def adaptive_rsi(values, n):
    out, ag, al, d = [], None, None, changes(values)
    for i, x in enumerate(values):
        if i < n:
            out.append(None)
            continue
        g, l = max(d[i], 0.0), max(-d[i], 0.0)
        if ag is None:
            ag = sum(max(c, 0.0) for c in d[1 : n + 1]) / n
            al = sum(max(-c, 0.0) for c in d[1 : n + 1]) / n
        else:
            path = sum(abs(c) for c in d[i - n + 1 : i + 1])
            sc = 0.004162330905306971
            if path != 0:
                er = min(max(abs(x - values[i - n]) / path, 0.0), 1.0)
                sc = (er * 0.6021505376344085 + 0.06451612903225806) ** 2
            ag, al = (g - ag) * sc + ag, (l - al) * sc + al
        out.append(strength(ag, al))
    return out


def anchored_rsi(values):
    out, up, down = [None], 0.0, 0.0
    for d in changes(values)[1:]:
        up += max(d, 0.0)
        down += max(-d, 0.0)
        out.append(100 - 100 / (up / down + 1) if down else (100.0 if up > 0 else 50.0))
    return out


def connors_rsi(values, a, b, c):
    streaks, s = [], 0.0
    for d in changes(values)[1:]:
        s = max(s, 0.0) + 1 if d > 0 else (min(s, 0.0) - 1 if d < 0 else 0.0)
        streaks.append(s)
    streak_rsi = [None] + rsi(streaks, b)
    returns, rank = deque(maxlen=c), []
    for prev, x in zip([None] + values, values):
        if prev is not None and prev != 0:
            returns.append((x - prev) / prev)
        rank.append(100 * sum(r < returns[-1] for r in returns) / c if len(returns) == c else None)
    return [None if None in t else (t[0] + t[1] + t[2]) / 3 for t in zip(rsi(values, a), streak_rsi, rank)]


def stoch_rsi(values, a, k):
    def stoch(w):
        lo, hi = min(w), max(w)
        return 50.0 if hi == lo else 100 * (w[-1] - lo) / (hi - lo)

    return on_values(lambda r: [None if w is None else stoch(w) for w in windows(r, k)], rsi(values, a))


def fisher_rsi(values, n):
    def fisher(r):
        v = min(max((r - 50) / 50, -0.999), 0.999)
        return 0.5 * math.log((1 + v) / (1 - v))

    return [None if r is None else fisher(r) for r in rsi(values, n)]


def rmi(values, a, b):
    d = [x - o for x, o in zip(values, lagged(values, b)) if o is not None]
    wilder = lambda x, v: (x + (a - 1) * v) / a  # noqa: E731
    ag, al = seeded([max(c, 0.0) for c in d], a, wilder), seeded([max(-c, 0.0) for c in d], a, wilder)
    return [None] * b + [None if g is None else strength(g, l) for g, l in zip(ag, al)]


def cmo(values, n):
    def oscillator(w):
        up, down = math.fsum(max(c, 0.0) for c in w), math.fsum(max(-c, 0.0) for c in w)
        return 0.0 if up + down == 0 else 100 * (up - down) / (up + down)

    return [None] + [None if w is None else oscillator(w) for w in windows(changes(values)[1:], n)]


def rate(form, n):
    def f(values):
        return [None if o is None else form(x, o) for x, o in zip(values, lagged(values, n))]

    return f


def percent(x, old):
    return 0.0 if old == 0 else ((x - old) / old) * 100


def macd_line(values, fast, slow):
    return [None if s is None else f - s for f, s in zip(ema(values, fast), ema(values, slow))]


def with_signal(line, n):
    signal = on_values(ema, line, n)
    return [None if s is None else (m, s, m - s) for m, s in zip(line, signal)]


def ppo_line(values, fast, slow):
    return [None if s is None else (0.0 if s == 0 else 100 * (f - s) / s) for f, s in zip(ema(values, fast), ema(values, slow))]


def elder_impulse(values, a, fast, slow, signal):
    out, prev = [], None
    for e, lines in zip(ema(values, a), with_signal(macd_line(values, fast, slow), signal)):
        if e is None or lines is None:
            out.append(None)
            continue
        h = lines[2]
        if prev is None:
            out.append(None)
        else:
            out.append(1.0 if e > prev[0] and h > prev[1] else (-1.0 if e < prev[0] and h < prev[1] else 0.0))
        prev = (e, h)
    return out


def stc(values, fast, slow, k, f):
    def smoothed_stochastic(series):
        out, p = [], None
        for w in windows(series, k):
            if w is None:
                out.append(None)
                continue
            lo, hi = min(w), max(w)
            s = 0.0 if hi <= lo else 100 * (w[-1] - lo) / (hi - lo)
            p = s if p is None else p + f * (s - p)
            out.append(p)
        return out

    return on_values(smoothed_stochastic, on_values(smoothed_stochastic, macd_line(values, fast, slow)))


def pmo(values, a, b):
    out, e1, e2 = [None], None, None
    for prev, x in zip(values, values[1:]):
        roc = 0.0 if prev == 0 else (x / prev - 1) * 100
        e1 = roc if e1 is None else fma(2 / a, roc, (1 - 2 / a) * e1)
        e2 = 10 * e1 if e2 is None else fma(2 / b, 10 * e1, (1 - 2 / b) * e2)
        out.append(e2)
    return out


def tsi(values, r, s):
    m = changes(values)[1:]
    num = on_values(ema, ema(m, r), s)
    den = on_values(ema, ema([abs(c) for c in m], r), s)
    return [None] + [None if d is None else (0.0 if d == 0 else 100 * u / d) for u, d in zip(num, den)]


def trix(values, n):
    e3 = on_values(ema, on_values(ema, ema(values, n), n), n)
    out, prev = [], None
    for e in e3:
        out.append(None if e is None or prev is None else (0.0 if prev == 0 else 100 * (e - prev) / prev))
        prev = e if e is not None else prev
    return out


def tii(values, m, n):
    d = [None if s is None else x - s for x, s in zip(values, sma(values, m))]

    def index(w):
        pos, neg = math.fsum(max(c, 0.0) for c in w), math.fsum(max(-c, 0.0) for c in w)
        return 50.0 if pos + neg <= 0 else min(max(100 * pos / (pos + neg), 0.0), 100.0)

    return on_values(lambda ds: [None if w is None else index(w) for w in windows(ds, n)], d)


def wma(values, n):
    return [None if w is None else math.fsum(k * x for k, x in enumerate(w, 1)) / (n * (n + 1) / 2) for w in windows(values, n)]


def coppock(values, a, b, c):
    both = [None if p is None or q is None else percent(x, p) + percent(x, q)
            for x, p, q in zip(values, lagged(values, a), lagged(values, b))]
    return on_values(wma, both, c)


def derivative_oscillator(values, a, b, c, d):
    s = on_values(ema, on_values(ema, rsi(values, a), b), c)
    return [None if m is None else v - m for v, m in zip(s, on_values(sma, s, d))]


def dynamic_momentum_index(values, p):
    d = changes(values)
    devs = [None if w is None else math.sqrt(max(math.fsum((x - math.fsum(w) / 5) ** 2 for x in w) / 5, 0.0))
            for w in windows(values, 5)]
    avg = on_values(sma, devs, 10)
    out = []
    for i, (dev, mean) in enumerate(zip(devs, avg)):
        if i < 30 or dev is None or mean is None:
            out.append(None)
            continue
        td = 30
        if dev > 0 and mean > 0:
            ratio = p / (dev / mean)
            td = 30 if ratio >= 30 else max(5, int(math.floor(ratio + 0.5)))
        recent = d[i - td + 1 : i + 1]
        up, down = sum(c for c in recent if c > 0), sum(-c for c in recent if c < 0)
        out.append(strength(up, down))
    return out


def wave_pm(values, a, b):
    m = [None if o is None else (x - o) * (x - o) for x, o in zip(values, lagged(values, a))]
    power = on_values(ema, m, a)
    v = [None if D is None else (0.0 if D <= 0 else 1 - math.exp(-q / (2 * D))) for q, D in zip(m, power)]
    return [None if s is None else 100 * s for s in on_values(ema, v, b)]


def universal_oscillator(values, n):
    a = 4.442882938158366 / n
    e1 = math.exp(-a)
    c2, c3 = 2 * e1 * math.cos(a), -(e1 * e1)
    c1 = 1 - c2 - c3
    out, outs, ws, peak = [None, None], [], [], 0.0
    for x, x2 in zip(values[2:], values):
        w = (x - x2) * 0.5
        f = w if len(outs) < 2 else c3 * outs[-2] + (c2 * outs[-1] + c1 * ((w + ws[-1]) * 0.5))
        outs.append(f)
        ws.append(w)
        peak = max(abs(f), 0.991 * peak)
        out.append(0.0 if peak <= 0 else min(max(f / peak, -1.0), 1.0))
    return out


def fisher_transform(values, n):
    out, m, value = [], 0.0, 0.0
    for w in windows(values, n):
        if w is None:
            out.append(None)
            continue
        lo, hi = min(w), max(w)
        v = fma((w[-1] - lo) / (hi - lo), 2.0, -1.0) if hi > lo else 0.0
        m = min(max(fma(v, 0.33, 0.67 * m), -0.999), 0.999)
        value = fma(math.log((1 + m) / (1 - m)), 0.5, 0.5 * value)
        out.append(value)
    return out


def disparity_index(values, n):
    return [None if s is None else (0.0 if s == 0 else 100 * (x - s) / s) for x, s in zip(values, sma(values, n))]


def forecast(values, n, at):
    out, last = [], None
    for w in windows(values, n):
        if w is None:
            out.append(None)
            continue
        mx, my = (n - 1) / 2, math.fsum(w) / n
        b = math.fsum((i - mx) * (y - my) for i, y in enumerate(w)) / math.fsum((i - mx) ** 2 for i in range(n))
        fit = my + b * (at - mx)
        x = w[-1]
        last = last if x == 0 else 100 * (x - fit) / x
        out.append(last)
    return out


def center_of_gravity(values, n):
    def cog(w):
        num = den = 0.0
        for weight, x in zip(range(n, 0, -1), w):
            num += weight * x
            den += x
        return (n + 1) * 0.5 - num / den if abs(den) > 2.220446049250313e-16 else 0.0

    return [None if w is None else cog(w) for w in windows(values, n)]


def trend_strength_index(values, n):
    def tsi(w):
        mean = sum(w) / n
        d = [x - mean for x in w]
        st, stt = float(sum(range(n))), float(sum(t * t for t in range(n)))
        sd, sdd, sdt = 0.0, 0.0, 0.0
        for t, v in enumerate(d):
            sd += v
            sdd += v * v
            sdt += t * v
        syy = fma(n, sdd, -(sd * sd))
        if syy <= 0:
            return 0.0
        sxx, sxy = fma(n, stt, -(st * st)), fma(n, sdt, -(st * sd))
        r2 = (sxy * sxy) / (syy * sxx)
        return -r2 if sxy < 0 else r2

    return [None if w is None else tsi(w) for w in windows(values, n)]


def dpo(values, n):
    shift, size = n // 2 + 1, max(n, n // 2 + 2)
    return [None if i + 1 < size else values[i - shift] - math.fsum(values[i - n + 1 : i + 1]) / n
            for i in range(len(values))]


def zlema(values, n):
    lag = (n - 1) // 2
    return [None] * lag + ema([fma(x, 2.0, -values[i - lag]) for i, x in enumerate(values) if i >= lag], n)


def zero_lag_macd(values, fast, slow, signal):
    line = [None if s is None else f - s for f, s in zip(zlema(values, fast), zlema(values, slow))]
    sig = on_values(zlema, line, signal)
    return [None if s is None else (m, s, m - s) for m, s in zip(line, sig)]


def macd_fix(values, signal):
    def fixed(series, n, a, b):
        return seeded(series, n, lambda x, v: fma(a, x, b * v))

    line = [None if s is None else f - s for f, s in zip(fixed(values, 12, 0.15, 0.85), fixed(values, 26, 0.075, 0.925))]
    return with_signal(line, signal)


def kst(values, rocs, smas, signal):
    smoothed = [on_values(sma, rate(percent, r)(values), s) for r, s in zip(rocs, smas)]
    line = [None if None in t else t[0] + 2 * t[1] + 3 * t[2] + 4 * t[3] for t in zip(*smoothed)]
    sig = on_values(sma, line, signal)
    return [None if s is None else (k, s) for k, s in zip(line, sig)]


def qqe(values, n, s, factor):
    """(rsi_ma, trailing, trend) per input, trend included so a test can see the switches."""
    rsi_ma = on_values(ema, rsi(values, n), s)
    present = [r for r in rsi_ma if r is not None]
    moves = [abs(b - a) for a, b in zip(present, present[1:])]
    m2 = on_values(ema, ema(moves, 2 * n - 1), 2 * n - 1)
    out = [None] * (len(values) - len(present) + 1)
    band = None
    for (r_prev, r), m in zip(zip(present, present[1:]), m2):
        if m is None:
            out.append(None)
            continue
        dar = m * factor
        new_long, new_short = r - dar, r + dar
        if band is None:
            band = (new_long, new_short, 1)
        else:
            L, S, trend = band
            long_ = max(L, new_long) if r_prev > L and r > L else new_long
            short = min(S, new_short) if r_prev < S and r < S else new_short
            if r_prev <= S and r > S:
                trend = 1
            elif r_prev >= L and r < L:
                trend = -1
            band = (long_, short, trend)
        out.append((r, band[0] if band[2] == 1 else band[1], band[2]))
    return out


def ema_over_gaps(values, n):
    """SMA-seeded exponential average over the non-None values; None elsewhere. A plain
    multiply-add and an fsum seed: the MACD tests below compare with a relative tolerance."""
    a, out, seed, value = 2 / (n + 1), [], [], None
    for x in values:
        if x is None:
            out.append(None)
        elif value is None:
            seed.append(x)
            value = math.fsum(seed) / n if len(seed) == n else None
            out.append(value)
        else:
            value = a * x + (1 - a) * value
            out.append(value)
    return out


def loose_macd(values, fast, slow, signal):
    f, s = ema_over_gaps(values, fast), ema_over_gaps(values, slow)
    line = [None if b is None else a - b for a, b in zip(f, s)]
    sig = ema_over_gaps(line, signal)
    return [None if s is None else (m, s, m - s) for m, s in zip(line, sig)]


@pytest.mark.parametrize("fast, slow, signal", [(12, 26, 9), (2, 3, 1), (1, 2, 2)])
def test_macd_against_a_naive_reference(fast, slow, signal):
    closes = random_walk(11, 200)
    indicator = Indicator("MacdIndicator", [fast, slow, signal])
    want = loose_macd(closes, fast, slow, signal)
    first = slow + signal - 1
    assert indicator.warmup_period == first
    for i, (x, expected) in enumerate(zip(closes, want), 1):
        answer = indicator.update(x)
        assert (answer is None) == (i < first) == (expected is None)
        if answer is None:
            assert indicator.outputs() == []
            continue
        (n1, m), (n2, s), (n3, h) = indicator.outputs()
        assert (n1, n2, n3) == ("macd", "signal", "histogram")
        assert answer == m and h == m - s
        assert (m, s, h) == pytest.approx(expected, rel=1e-9, abs=1e-12)


def test_macd_alias_builds_the_same_indicator():
    closes = random_walk(12, 60)
    assert run("Macd", [5, 9, 4], closes) == run("MacdIndicator", [5, 9, 4], closes)


def test_macd_first_value_on_input_34_with_the_classic_periods():
    answers = run("MacdIndicator", [12, 26, 9], random_walk(13, 40))
    assert [i for i, a in enumerate(answers, 1) if a is not None][0] == 34


@pytest.mark.parametrize(
    "name, params, message",
    [
        # The factory's integer reader refuses 0 before the member sees it.
        ("MacdIndicator", [12, 0, 9], "parameter #1 must be a positive integer, got 0"),
        ("MacdIndicator", [26, 26, 9], "invalid period: fast period must be strictly less than slow period"),
        ("MacdIndicator", [12, 2**24 + 1, 9],
         "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("MacdIndicator", [12, 26, 2**24 + 1],
         "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"),
        ("Macd", [26, 12, 9], "invalid period: fast period must be strictly less than slow period"),
    ],
)
def test_construction_errors(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"MacdIndicator: {message}"


def test_largest_periods_build():
    assert Indicator("MacdIndicator", [2**24 - 1, 2**24, 2**24]).warmup_period == 2**25 - 1


def first(triples, k=0):
    return [None if t is None else t[k] for t in triples]


# name, parameters, reference, exact (False: the reference sums a window afresh where the
# member keeps a running sum or a shifted accumulator).
REFERENCES = [
    ("Rsi", (14,), lambda v: rsi(v, 14), True),
    ("Rsi", (1,), lambda v: rsi(v, 1), True),
    ("Rsx", (9,), lambda v: rsx(v, 9), True),
    ("LaguerreRsi", (0.5,), lambda v: laguerre_rsi(v, 0.5), True),
    ("LaguerreRsi", (0.0,), lambda v: laguerre_rsi(v, 0.0), True),
    ("AdaptiveRsi", (8,), lambda v: adaptive_rsi(v, 8), False),
    ("AnchoredRsi", (), anchored_rsi, True),
    ("ConnorsRsi", (3, 2, 20), lambda v: connors_rsi(v, 3, 2, 20), True),
    ("ConnorsRsi", (3, 30, 5), lambda v: connors_rsi(v, 3, 30, 5), True),
    ("StochRsi", (14, 9), lambda v: stoch_rsi(v, 14, 9), True),
    ("FisherRsi", (10,), lambda v: fisher_rsi(v, 10), True),
    ("Rmi", (6, 4), lambda v: rmi(v, 6, 4), True),
    ("Cmo", (9,), lambda v: cmo(v, 9), False),
    ("Mom", (4,), rate(lambda x, o: x - o, 4), True),
    ("Roc", (4,), rate(percent, 4), True),
    ("Rocp", (4,), rate(lambda x, o: (x - o) / o, 4), True),
    ("Rocr", (4,), rate(lambda x, o: x / o, 4), True),
    ("Rocr100", (4,), rate(lambda x, o: (x / o) * 100, 4), True),
    ("LogReturn", (4,), rate(lambda x, o: math.log(x / o), 4), True),
    ("Apo", (5, 13), lambda v: macd_line(v, 5, 13), True),
    ("Ppo", (5, 13), lambda v: ppo_line(v, 5, 13), True),
    ("PpoHistogram", (5, 13, 4), lambda v: first(on_values(lambda p: with_signal(p, 4), ppo_line(v, 5, 13)), 2), True),
    ("MacdHistogram", (12, 26, 9), lambda v: first(with_signal(macd_line(v, 12, 26), 9), 2), True),
    ("ElderImpulse", (13, 12, 26, 9), lambda v: elder_impulse(v, 13, 12, 26, 9), True),
    ("ElderImpulse", (40, 3, 6, 2), lambda v: elder_impulse(v, 40, 3, 6, 2), True),
    ("Stc", (23, 50, 10, 0.5), lambda v: stc(v, 23, 50, 10, 0.5), True),
    ("Pmo", (35, 20), lambda v: pmo(v, 35, 20), True),
    ("Tsi", (25, 13), lambda v: tsi(v, 25, 13), True),
    ("Trix", (5,), lambda v: trix(v, 5), True),
    ("Tii", (10, 6), lambda v: tii(v, 10, 6), False),
    ("Coppock", (14, 11, 10), lambda v: coppock(v, 14, 11, 10), False),
    ("DerivativeOscillator", (14, 5, 3, 9), lambda v: derivative_oscillator(v, 14, 5, 3, 9), False),
    ("DynamicMomentumIndex", (14,), lambda v: dynamic_momentum_index(v, 14), False),
    ("DynamicMomentumIndex", (MAX_PERIOD,), lambda v: dynamic_momentum_index(v, MAX_PERIOD), False),
    ("WavePm", (6, 4), lambda v: wave_pm(v, 6, 4), True),
    ("UniversalOscillator", (20,), lambda v: universal_oscillator(v, 20), True),
    ("FisherTransform", (10,), lambda v: fisher_transform(v, 10), True),
    ("InverseFisherTransform", (0.02,), lambda v: [math.tanh(0.02 * x) for x in v], True),
    ("DisparityIndex", (7,), lambda v: disparity_index(v, 7), False),
    ("Cfo", (9,), lambda v: forecast(v, 9, 8), False),
    ("TsfOscillator", (9,), lambda v: forecast(v, 9, 9), False),
    ("CenterOfGravity", (10,), lambda v: center_of_gravity(v, 10), True),
    ("TrendStrengthIndex", (12,), lambda v: trend_strength_index(v, 12), True),
    ("Dpo", (7,), lambda v: dpo(v, 7), False),
    ("Dpo", (2,), lambda v: dpo(v, 2), False),
    ("MacdFix", (9,), lambda v: macd_fix(v, 9), True),
    ("ZeroLagMacd", (5, 12, 4), lambda v: zero_lag_macd(v, 5, 12, 4), True),
    ("Kst", (10, 15, 20, 30, 10, 10, 10, 15, 9), lambda v: kst(v, (10, 15, 20, 30), (10, 10, 10, 15), 9), False),
    ("Qqe", (14, 5, 4.236), lambda v: [None if t is None else t[:2] for t in qqe(v, 14, 5, 4.236)], True),
]


def streamed(name, params, values):
    """Each answer, or for a multi-output member the tuple of its components."""
    indicator = Indicator(name, params)
    out = []
    for x in values:
        answer = indicator.update(x)
        outputs = indicator.outputs()
        if answer is not None and outputs:
            assert outputs[0][1] == answer
            answer = tuple(v for _, v in outputs)
        out.append(answer)
    return out


@pytest.mark.parametrize(
    "name, params, reference, exact", REFERENCES, ids=[f"{r[0]}{r[1]}" for r in REFERENCES]
)
def test_against_a_naive_reference(name, params, reference, exact):
    values = random_walk(len(name) + sum(map(int, params)), 400)
    got, want = streamed(name, params, values), reference(values)
    assert [g is None for g in got] == [w is None for w in want]
    first_value = next(i for i, w in enumerate(want, 1) if w is not None)
    assert Indicator(name, params).warmup_period == first_value
    flat = lambda xs: [c for x in xs if x is not None for c in (x if isinstance(x, tuple) else (x,))]  # noqa: E731
    if exact:
        assert flat(got) == flat(want)
    else:
        assert flat(got) == pytest.approx(flat(want), rel=1e-9, abs=1e-9)


def test_rsi_seeds_on_input_n_plus_1_is_100_on_a_rise_and_50_when_flat():
    assert run("Rsi", [14], [float(i) for i in range(1, 21)]) == [None] * 14 + [100.0] * 6
    assert run("Rsi", [14], [7.0] * 20) == [None] * 14 + [50.0] * 6
    assert run("Rsi", [1], [5.0, 6.0, 4.0, 4.0, 4.5]) == [None, 100.0, 0.0, 50.0, 100.0]


def test_rate_of_change_forms_give_0_when_the_old_value_is_0():
    values = [0.0, 3.0, 6.0]
    assert run("Roc", [1], values) == [None, 0.0, 100.0]
    assert run("Rocp", [1], values) == [None, 0.0, 1.0]
    assert run("Rocr", [1], values) == [None, 0.0, 2.0]
    assert run("Rocr100", [1], values) == [None, 0.0, 200.0]
    assert run("Mom", [1], values) == [None, 3.0, 3.0]


def test_log_return_takes_only_positive_inputs():
    assert run("LogReturn", [1], [1.0, -1.0, 0.0, 2.0, 2.0]) == [None, None, None, math.log(2.0), 0.0]


@pytest.mark.parametrize("name", ["Cfo", "TsfOscillator"])
def test_forecast_oscillators_repeat_their_last_value_on_a_zero_input(name):
    assert run(name, [3], [0.0, 1.0, 0.0]) == [None, None, None]
    answers = run(name, [3], [1.0, 2.0, 4.0, 0.0, 0.0, 5.0])
    assert answers[2] is not None and answers[3] == answers[4] == answers[2]
    assert answers[5] != answers[2]


def test_anchored_rsi_by_hand():
    assert run("AnchoredRsi", [], [1.0, 1.0, 1.0]) == [None, 50.0, 50.0]
    assert run("AnchoredRsi", [], [1.0, 2.0]) == [None, 100.0]
    # up 1, down 0.5: 100 - 100/(2 + 1)
    assert run("AnchoredRsi", [], [1.0, 2.0, 1.5]) == [None, 100.0, 100 - 100 / 3]


def test_stoch_rsi_gives_50_over_a_window_of_equal_rsi_values():
    assert run("StochRsi", [3, 4], [2.0] * 8) == [None] * 6 + [50.0] * 2


@pytest.mark.parametrize("gamma", [0.0, 0.3, 1.0])
def test_laguerre_rsi_starts_at_50(gamma):
    assert run("LaguerreRsi", [gamma], [123.0])[0] == 50.0


@pytest.mark.parametrize("base", [1, 14, MAX_PERIOD])
def test_dynamic_momentum_index_first_value_on_input_31_whatever_its_base(base):
    answers = run("DynamicMomentumIndex", [base], random_walk(base % 97, 40))
    assert [i for i, a in enumerate(answers, 1) if a is not None][0] == 31


def test_macd_fix_starts_with_macd_12_26_but_has_its_own_alphas():
    closes = random_walk(21, 80)
    fixed, classic = run("MacdFix", [9], closes), run("MacdIndicator", [12, 26, 9], closes)
    assert Indicator("MacdFix", [9]).warmup_period == 34
    assert [a is None for a in fixed] == [a is None for a in classic]
    # The seeds are the same means; the first EMA steps differ (0.15 against 2/13).
    assert all(a != b for a, b in zip(fixed[34:], classic[34:]))


def test_kst_takes_a_zero_old_value_as_no_change():
    ones = [1] * 9
    # Input 2: every old value is 0, so every rate is 0; input 3: every rate is 100.
    assert run("Kst", ones, [0.0, 5.0, 10.0]) == [None, 0.0, 1000.0]


def test_qqe_switches_its_trailing_line_between_the_bands():
    rising, falling = [50 + 0.8 * i for i in range(60)], [98 - 0.9 * i for i in range(70)]
    closes = [x + math.sin(i) for i, x in enumerate(rising + falling + rising)]
    want = qqe(closes, 5, 3, 2.0)
    got = streamed("Qqe", [5, 3, 2.0], closes)
    assert got == [None if t is None else t[:2] for t in want]
    trends = [t[2] for t in want if t is not None]
    switches = {(a, b) for a, b in zip(trends, trends[1:]) if a != b}
    assert trends[0] == 1 and switches == {(1, -1), (-1, 1)}
    first_value = next(t for t in want if t is not None)
    assert first_value[1] < first_value[0]  # the long band, rsi_ma - dar
    for rsi_ma, trailing, trend in filter(None, want):
        assert (trailing > rsi_ma) == (trend == -1)


def plain_running_sum(values, n):
    """A running sum kept by adding the new value and subtracting the evicted one."""
    total, window, out = 0.0, deque(), []
    for x in values:
        window.append(x)
        total += x
        if len(window) > n:
            total -= window.popleft()
        out.append(total)
    return out


def test_a_flat_stretch_after_a_move_leaves_no_residue():
    # Gains 0.1, 0.2, 0.3 then three flat steps: a plain running sum keeps a residue, and
    # the oscillator would read it as a full-scale 100.
    closes = [0.0, 0.1, 0.3, 0.6, 0.6, 0.6, 0.6]
    steps = [max(b - a, 0.0) for a, b in zip(closes, closes[1:])]
    assert plain_running_sum(steps, 3)[-1] != 0.0
    assert run("Cmo", [3], closes)[-1] == 0.0
    # Deviations from a 2-period SMA of 0.15, 0.05, 0.1, then zeros once the series is flat.
    closes = [0.0, 0.3, 0.3 + 0.1] + [0.3 + 0.1 + 0.2] * 5
    deviations = [x - (a + x) / 2 for a, x in zip(closes, closes[1:])]
    assert plain_running_sum(deviations, 3)[-1] != 0.0
    assert run("Tii", [2, 3], closes)[-1] == 50.0
    zeros = [0.1, 0.2, 0.3, 0.0, 0.0, 0.0]
    assert plain_running_sum(zeros, 3)[-1] != 0.0
    assert run("DisparityIndex", [3], zeros)[-1] == 0.0


HUGE = 1.7e308


@pytest.mark.parametrize("name, params, values, skipped", [
    # the window's range overflows: no position, the smoothing stays as it was
    ("FisherTransform", [2], [-HUGE, HUGE, 0.0, 1.0, 2.0, 3.0], [2]),
    # the two-step change overflows: the filter and its peak stay as they were
    ("UniversalOscillator", [10], [-HUGE, 0.0, HUGE, 0.0, 1.0, 2.0, 3.0], [3]),
    # a percent change of 1e600 never reaches the averages
    ("Kst", [1] * 9, [1e-300, 1e300, 1.0, 2.0, 3.0], [2]),
    ("Coppock", [1, 1, 1], [1e-300, 1e300, 1.0, 2.0, 3.0], [2]),
])
def test_an_overflowing_step_is_skipped_and_does_not_poison_the_state(name, params, values, skipped):
    answers = run(name, params, values)
    assert [i for i, a in enumerate(answers, 1) if a is None and i >= Indicator(name, params).warmup_period] == skipped
    assert all(math.isfinite(a) for a in answers[skipped[-1]:])



BIG = MAX_PERIOD + 1
APO = "invalid period: APO fast period must be strictly less than slow"
PPO = "invalid period: PPO fast period must be < slow period"
MACD = "invalid period: fast period must be strictly less than slow period"
STC_FAST = "invalid period: STC fast period must be strictly less than slow"
STC_FACTOR = "invalid period: STC factor must be a finite value in (0, 1]"
PMO = "invalid period: PMO smoothing periods must be >= 2"
QQE = "invalid period: QQE factor must be a finite positive value"

# name, parameters, message (after "<name>: "). The factory refuses 0 and non-integers for
# every int position before a member sees them, so no member here can answer ZeroPeriod.
CONSTRUCTION_ERRORS = [
    *[(name, [BIG], TOO_LONG) for name in (
        "Rsi", "Rsx", "AdaptiveRsi", "FisherRsi", "Cmo", "Mom", "Roc", "Rocp", "Rocr", "Rocr100", "LogReturn",
        "Trix", "DynamicMomentumIndex", "UniversalOscillator", "FisherTransform", "DisparityIndex", "Cfo",
        "TsfOscillator", "CenterOfGravity", "TrendStrengthIndex", "Dpo", "MacdFix")],
    ("Rsi", [0], "parameter #0 must be a positive integer, got 0"),
    ("LaguerreRsi", [1.5], "invalid period: LaguerreRSI gamma must be a finite value in [0, 1]"),
    ("LaguerreRsi", [-0.0001], "invalid period: LaguerreRSI gamma must be a finite value in [0, 1]"),
    ("LaguerreRsi", [math.nan], "parameter #0 must be finite"),
    ("ConnorsRsi", [3, 2, BIG], TOO_LONG),
    ("ConnorsRsi", [BIG, 2, 100], TOO_LONG),
    ("StochRsi", [14, BIG], TOO_LONG),
    ("Rmi", [BIG, 3], TOO_LONG),
    ("Rmi", [5, BIG], TOO_LONG),
    ("Apo", [5, 5], APO),
    ("Apo", [BIG + 1, BIG], APO),  # fast against slow comes before the upper limit
    ("Apo", [5, BIG], TOO_LONG),
    ("Ppo", [13, 5], PPO),
    ("Ppo", [3, BIG], TOO_LONG),
    ("PpoHistogram", [5, 5, 3], PPO),
    ("PpoHistogram", [5, 13, BIG], TOO_LONG),
    ("MacdHistogram", [26, 12, 9], MACD),
    ("MacdHistogram", [12, 26, BIG], TOO_LONG),
    ("ElderImpulse", [13, 26, 12, 9], MACD),
    ("ElderImpulse", [BIG, 12, 26, 9], TOO_LONG),
    ("ElderImpulse", [13, 12, 26, BIG], TOO_LONG),
    ("Stc", [50, 23, 10, 0.5], STC_FAST),
    ("Stc", [23, 50, 10, 0.0], STC_FACTOR),
    ("Stc", [23, 50, 10, 1.5], STC_FACTOR),
    ("Stc", [23, BIG, 10, 1.5], STC_FACTOR),  # the factor comes before the upper limit
    ("Stc", [BIG + 1, BIG, 10, 0.5], STC_FAST),
    ("Stc", [23, BIG, 10, 0.5], TOO_LONG),
    ("Stc", [23, 50, BIG, 0.5], TOO_LONG),  # the cycle is held to the limit as well
    ("Stc", [23, 50, 1e21, 0.5], TOO_LONG),
    ("Pmo", [1, 20], PMO),
    ("Pmo", [35, 1], PMO),
    ("Pmo", [BIG, 20], TOO_LONG),
    ("Tsi", [25, BIG], TOO_LONG),
    ("Tii", [BIG, 5], TOO_LONG),
    ("Coppock", [14, 11, BIG], TOO_LONG),
    ("DerivativeOscillator", [BIG, 5, 3, 9], TOO_LONG),  # the RSI period is held too
    ("DerivativeOscillator", [1e21, 5, 3, 9], TOO_LONG),
    ("DerivativeOscillator", [14, 5, 3, BIG], TOO_LONG),
    ("WavePm", [BIG, 3], TOO_LONG),
    ("InverseFisherTransform", [0.0], "invalid period: scale must be a positive finite number"),
    ("InverseFisherTransform", [-2.0], "invalid period: scale must be a positive finite number"),
    ("Cfo", [1], "invalid period: linear regression needs period >= 2"),
    ("TsfOscillator", [1], "invalid period: TSF oscillator needs period >= 2"),
    ("TrendStrengthIndex", [1], "invalid period: period must be >= 2 for a regression"),
    ("ZeroLagMacd", [12, 12, 9], "invalid period: ZeroLagMACD fast period must be strictly less than slow"),
    ("ZeroLagMacd", [12, 26, BIG], TOO_LONG),
    ("Kst", [10, 15, 20, 30, 10, 10, 10, 15, BIG], TOO_LONG),
    ("Qqe", [14, 5, 0.0], QQE),
    ("Qqe", [14, 5, -1.0], QQE),
    ("Qqe", [BIG, 5, 0.0], QQE),  # the factor comes before the upper limit
    ("Qqe", [BIG, 5, 4.236], TOO_LONG),
    ("Qqe", [14, BIG, 4.236], TOO_LONG),
    ("Qqe", [2**23 + 1, 5, 4.236], TOO_LONG),  # its change averages run over 2n - 1
]


@pytest.mark.parametrize("name, params, message", CONSTRUCTION_ERRORS,
                         ids=[f"{n}{p}" for n, p, _ in CONSTRUCTION_ERRORS])
def test_construction_errors_of_every_member(name, params, message):
    with pytest.raises(ValueError) as error:
        Indicator(name, params)
    assert str(error.value) == f"{name}: {message}"


@pytest.mark.parametrize("name, params, warmup", [
    ("Rsi", [MAX_PERIOD], MAX_PERIOD + 1),
    ("StochRsi", [MAX_PERIOD, MAX_PERIOD], 2 * MAX_PERIOD),
    ("Stc", [MAX_PERIOD - 1, MAX_PERIOD, MAX_PERIOD, 1.0], 3 * MAX_PERIOD - 2),
    ("DerivativeOscillator", [MAX_PERIOD] * 4, 4 * MAX_PERIOD - 2),
    ("Qqe", [2**23, MAX_PERIOD, 1.0], 5 * 2**23 + MAX_PERIOD - 3),
    ("Kst", [MAX_PERIOD] * 9, 3 * MAX_PERIOD - 1),
    ("ZeroLagMacd", [1, MAX_PERIOD, MAX_PERIOD], 2 * (MAX_PERIOD + (MAX_PERIOD - 1) // 2) - 1),
    ("Dpo", [MAX_PERIOD], MAX_PERIOD),
    ("TrendStrengthIndex", [MAX_PERIOD], MAX_PERIOD),
])
def test_the_largest_periods_build_and_allocate_as_values_arrive(name, params, warmup):
    indicator = Indicator(name, params)
    assert indicator.warmup_period == warmup
    assert [indicator.update(x) for x in random_walk(3, 50)] == [None] * 50

