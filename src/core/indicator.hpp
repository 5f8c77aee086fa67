#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/candle.hpp"
#include "core/columns.hpp"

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
    // yet, or the input was refused and changed nothing). A multi-output
    // member answers its first component.
    virtual std::optional<double> update(const IndicatorInput& input) = 0;

    // The named components of the last value; empty for single-output
    // indicators and before the first value.
    virtual OutputList outputs() const = 0;

    // The accepted input (counted from 1) on which the first value is due.
    virtual std::size_t warmup_period() const = 0;

    // The names of the components of a multi-output member, in the order
    // `outputs` lists them; empty for a single-output member.
    virtual std::span<const std::string_view> output_names() const = 0;

    // An independent instance in the same state: feeding both the same inputs
    // gives the same answers, and neither disturbs the other.
    virtual std::unique_ptr<Indicator> clone() const = 0;

    // Feeds every row of `columns` in order, exactly as a loop of `update`
    // would, and writes each answer to row i of `out`: one column per
    // component (one column for a single-output member), NaN where nothing
    // was answered. Makes no virtual call per row.
    virtual void update_columns(const BarColumns& columns, OutputColumns out) = 0;
};

}  // namespace zentak::core
