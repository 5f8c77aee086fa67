#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/candle.hpp"

namespace zentak::core {

// What a name's indicator reads from an IndicatorInput.
enum class InputKind : std::uint8_t {
    SingleSeries = 0,   // the bar (or its close), plus `reference` for pair-series names
    Trades = 1,         // the individual trades of the bar
    OrderBook = 2,      // an order-book snapshot
    TradesAndBook = 3,  // trades quoted against the book
    Derivatives = 4,    // a derivatives tick
    CrossSection = 5,   // a market cross-section
};

// Inputs of the market-structure indicators. None of them is read by any
// indicator this library builds yet, so they carry nothing for now.
struct DerivativesTick {};
struct Trade {};
struct OrderBookSnapshot {};
struct CrossSection {};

// Everything an indicator of any kind may read at one moment: borrowed views,
// read only during `update`.
struct IndicatorInput {
    std::optional<double> reference;
    const DerivativesTick* derivatives = nullptr;
    Candle bar;
    std::span<const Trade> trades;
    const OrderBookSnapshot* book = nullptr;
    const CrossSection* cross_section = nullptr;
};

using OutputList = std::vector<std::pair<std::string_view, double>>;

// The interface of every instance the factory hands out.
class Indicator {
  public:
    virtual ~Indicator() = default;

    // Consumes one input and answers the value for it, or nothing (not warm
    // yet, or the input was refused and changed nothing).
    virtual std::optional<double> update(const IndicatorInput& input) = 0;

    // The named components of the last value; empty for single-output
    // indicators and before the first value.
    virtual OutputList outputs() const = 0;

    // The accepted input (counted from 1) on which the first value is due.
    virtual std::size_t warmup_period() const = 0;

    // Updates with one bar per close (open, high and low at the close, volume
    // and timestamp 0) and writes each answer to `out`, NaN for nothing:
    // exactly a loop of update. Members of one series override it with a
    // loop that makes no virtual call per value.
    virtual void update_closes(std::span<const double> closes, std::span<double> out) {
        IndicatorInput input;
        for (std::size_t i = 0; i < closes.size(); ++i) {
            const double x = closes[i];
            input.bar.open = x;
            input.bar.high = x;
            input.bar.low = x;
            input.bar.close = x;
            const auto value = update(input);
            out[i] = value ? *value : std::numeric_limits<double>::quiet_NaN();
        }
    }
};

}  // namespace zentak::core
