"""Deterministic generator of realistic record logs (JSON lines).

Prices follow a seeded random walk per symbol, and each symbol keeps a model
of its book so that deltas stay consistent with it: levels that the price
walks through are removed, so books stay uncrossed. The mix is about 60% trades,
30% book deltas, a 20-level snapshot every `snapshot_every` records of a
symbol, and a sprinkling of tickers, funding observations and other events.
Decimals are written both as JSON numbers and as strings.

    python bench/generate_log.py --records 100000 --symbols 4 --seed 7 > log.jsonl
"""

import argparse
import json
import random
import sys

SYMBOLS = ["BTCUSDT", "ETHUSDT", "SOLUSDT", "XRPUSDT", "ADAUSDT", "DOGEUSDT", "BNBUSDT", "AVAXUSDT",
           "DOTUSDT", "LINKUSDT", "LTCUSDT", "TRXUSDT", "ATOMUSDT", "NEARUSDT", "APTUSDT", "ARBUSDT"]
START_PRICES = [43000.0, 2300.0, 98.0, 0.62, 0.55, 0.09, 310.0, 36.0, 7.2, 14.5, 72.0, 0.105, 9.8, 3.4, 8.9, 1.7]


def symbol_name(index):
    if index < len(SYMBOLS):
        return SYMBOLS[index]
    return f"SYM{index}USDT"


class SymbolWalk:
    def __init__(self, index, rng):
        self.name = symbol_name(index)
        self.pair = [self.name[:-4], "USDT"]
        self.rng = rng
        self.price = START_PRICES[index % len(START_PRICES)] * (1 + 0.01 * index)
        # Tick size: about five significant digits.
        digits = max(0, 5 - len(str(int(self.price))))
        self.decimals = min(digits, 8)
        self.tick = 10 ** -self.decimals
        self.update_id = 1000
        self.timestamp = 1_700_000_000_000
        self.bids = set()  # prices in ticks
        self.asks = set()

    def step(self):
        self.price *= 1 + self.rng.gauss(0, 0.0001)
        self.timestamp += self.rng.randint(1, 50)

    def mid_ticks(self):
        return round(self.price / self.tick)

    def at_ticks(self, ticks):
        return self.decimal(ticks * self.tick)

    def snapshot_levels(self):
        mid = self.mid_ticks()
        self.bids = {mid - k for k in range(1, 21)}
        self.asks = {mid + k for k in range(1, 21)}
        bids = [[self.at_ticks(t), self.qty()] for t in sorted(self.bids, reverse=True)]
        asks = [[self.at_ticks(t), self.qty()] for t in sorted(self.asks)]
        return bids, asks

    def delta_levels(self):
        """Removes the levels the price has walked through, then sets or
        removes a few levels near the price."""
        mid = self.mid_ticks()
        changes = {"bids": [], "asks": []}
        for side, book, crossed, sign in (("bids", self.bids, lambda t: t >= mid, -1),
                                          ("asks", self.asks, lambda t: t <= mid, 1)):
            for t in sorted(t for t in book if crossed(t)):
                book.discard(t)
                changes[side].append([self.at_ticks(t), "0"])
            for _ in range(self.rng.randint(0, 3)):
                t = mid + sign * self.rng.randint(1, 25)
                if self.rng.random() < 0.8:
                    book.add(t)
                    changes[side].append([self.at_ticks(t), self.qty()])
                else:
                    book.discard(t)
                    changes[side].append([self.at_ticks(t), "0"])
        return changes["bids"], changes["asks"]

    def fmt(self, value, decimals=None):
        decimals = self.decimals if decimals is None else decimals
        return f"{value:.{decimals}f}"

    def decimal(self, value, decimals=None):
        """A decimal as a string or as a JSON number, half and half."""
        text = self.fmt(value, decimals)
        if self.rng.random() < 0.5:
            return text
        number = float(text)
        return int(number) if number.is_integer() and "." not in text else number

    def qty(self):
        return self.decimal(self.rng.expovariate(1.0) * 2 + 0.001, 3)

    def level(self, offset_ticks):
        return [self.at_ticks(self.mid_ticks() + offset_ticks), self.qty()]


def market(walk, ts, event):
    return {"ts": ts, "symbol": walk.name, "feed": {"kind": "market", **event}}


def generate(records, symbols=3, seed=1, snapshot_every=200):
    """Yields the records of a log as dicts, ascending ts."""
    rng = random.Random(seed)
    walks = [SymbolWalk(i, rng) for i in range(symbols)]
    counts = [0] * symbols
    ts = 1_000
    for _ in range(records):
        ts += rng.randint(0, 3)
        i = rng.randrange(symbols)
        walk = walks[i]
        walk.step()
        counts[i] += 1
        r = rng.random()
        if counts[i] == 1 or counts[i] % snapshot_every == 0:
            walk.update_id += 1
            bids, asks = walk.snapshot_levels()
            yield market(walk, ts, {
                "type": "book_snapshot", "symbol": {"base": walk.pair[0], "quote": walk.pair[1]},
                "last_update_id": walk.update_id, "bids": bids, "asks": asks, "timestamp": walk.timestamp})
        elif r < 0.60:
            yield market(walk, ts, {
                "type": "trade", "symbol": {"base": walk.pair[0], "quote": walk.pair[1]},
                "price": walk.decimal(walk.price), "quantity": walk.qty(),
                "aggressor": "Buy" if rng.random() < 0.5 else "Sell", "timestamp": walk.timestamp})
        elif r < 0.90:
            first = walk.update_id + 1
            walk.update_id += rng.randint(1, 5)
            bids, asks = walk.delta_levels()
            yield market(walk, ts, {
                "type": "book_delta", "symbol": walk.pair, "first_update_id": first,
                "final_update_id": walk.update_id, "bids": bids, "asks": asks,
                "timestamp": walk.timestamp})
        elif r < 0.95:
            yield market(walk, ts, {
                "type": "ticker", "symbol": walk.pair, "last": walk.decimal(walk.price),
                "bid": walk.level(-1)[0], "ask": walk.level(1)[0],
                "volume": walk.decimal(rng.uniform(1000, 50000), 2), "timestamp": walk.timestamp})
        elif r < 0.97:
            yield {"ts": ts, "symbol": walk.name, "feed": {
                "kind": "funding", "rate": round(rng.gauss(0.0001, 0.00005), 8),
                "mark_price": round(walk.price, walk.decimals)}}
        else:
            yield market(walk, ts, other_event(walk, rng))


def other_event(walk, rng):
    choice = rng.randrange(9)
    pair = {"base": walk.pair[0], "quote": walk.pair[1]}
    if choice == 0:
        return {"type": "order_update", "id": f"o{rng.randrange(10**6)}", "client_order_id": None,
                "symbol": walk.pair, "side": "Buy", "order_type": "Limit", "status": "New",
                "quantity": walk.qty(), "filled_quantity": "0", "price": walk.decimal(walk.price)}
    if choice == 1:
        return {"type": "balance_update", "asset": "USDT", "free": walk.decimal(rng.uniform(0, 1e5), 2),
                "locked": "0"}
    if choice == 2:
        return {"type": "derivatives", "OpenInterest": {
            "symbol": pair, "open_interest": walk.decimal(rng.uniform(1e3, 1e6), 1), "timestamp": walk.timestamp}}
    if choice == 3:
        return {"type": "derivatives", "MarkIndex": {
            "symbol": pair, "mark_price": walk.decimal(walk.price), "index_price": walk.decimal(walk.price),
            "timestamp": walk.timestamp}}
    if choice == 4:
        return {"type": "derivatives", "Liquidation": {
            "symbol": pair, "side": "Sell", "price": walk.decimal(walk.price), "quantity": walk.qty(),
            "timestamp": walk.timestamp}}
    if choice == 5:
        return {"type": "derivatives", "Funding": {
            "symbol": pair, "rate": walk.decimal(rng.gauss(0.0001, 0.00005), 8),
            "mark_price": walk.decimal(walk.price), "timestamp": walk.timestamp}}
    if choice == 6:
        return {"type": "derivatives", "LongShortRatio": {
            "symbol": pair, "long_size": walk.decimal(rng.uniform(1e3, 1e5), 2),
            "short_size": walk.decimal(rng.uniform(1e3, 1e5), 2), "timestamp": walk.timestamp}}
    if choice == 7:
        return {"type": "subscribed", "channel": "trades"}
    return {"type": "disconnected" if rng.random() < 0.5 else "reconnected"}


def generate_text(records, symbols=3, seed=1, snapshot_every=200):
    """The whole log as one JSON-lines string."""
    return "\n".join(json.dumps(r, separators=(",", ":")) for r in generate(records, symbols, seed, snapshot_every)) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--records", type=int, default=10_000)
    parser.add_argument("--symbols", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--snapshot-every", type=int, default=200)
    args = parser.parse_args(argv)
    for record in generate(args.records, args.symbols, args.seed, args.snapshot_every):
        sys.stdout.write(json.dumps(record, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
