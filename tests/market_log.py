"""Small builders of record lines for the query tests."""

import json

PAIR = ["B", "Q"]


def record(ts, symbol, feed):
    return json.dumps({"ts": ts, "symbol": symbol, "feed": feed})


def trade(ts, price, qty="1", side="Buy", symbol="S", timestamp=None):
    return record(ts, symbol, {"kind": "market", "type": "trade", "symbol": PAIR, "price": price,
                               "quantity": qty, "aggressor": side, "timestamp": ts if timestamp is None else timestamp})


def snapshot(ts, bids, asks, symbol="S"):
    return record(ts, symbol, {"kind": "market", "type": "book_snapshot", "symbol": PAIR, "last_update_id": 1,
                               "bids": bids, "asks": asks, "timestamp": ts})


def delta(ts, bids, asks, symbol="S"):
    return record(ts, symbol, {"kind": "market", "type": "book_delta", "symbol": PAIR, "first_update_id": 1,
                               "final_update_id": 2, "bids": bids, "asks": asks, "timestamp": ts})


def ticker(ts, last, symbol="S"):
    return record(ts, symbol, {"kind": "market", "type": "ticker", "symbol": PAIR, "last": last, "bid": last,
                               "ask": last, "volume": "1", "timestamp": ts})


def funding(ts, rate, mark, symbol="S"):
    return record(ts, symbol, {"kind": "funding", "rate": rate, "mark_price": mark})


def order(ts, symbol="S"):
    return record(ts, symbol, {"kind": "market", "type": "order_update", "id": "o", "symbol": PAIR, "side": "Buy",
                               "order_type": "Limit", "status": "New", "quantity": "1", "filled_quantity": "0"})


def run(handle, **cmd):
    return handle.command(json.dumps(cmd))


def load(handle, lines):
    return run(handle, cmd="load", data="\n".join(lines))
