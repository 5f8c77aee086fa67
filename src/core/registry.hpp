#pragma once

// The library's public entry points: the names it knows, the input kind of
// each, and the factory that builds an indicator from a name and its
// positional parameters.

#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "core/parameters.hpp"

namespace zentak::core {

// Why the factory built nothing.
struct FactoryError {
    enum class Kind : std::uint8_t {
        UnknownName,    // not a name of the registry, or its indicator is not built yet
        BadParameters,  // a parameter reader or the indicator's own checks refused
    };

    Kind kind;
    std::string name;     // the requested name (UnknownName) or the built name (BadParameters)
    std::string message;  // empty for UnknownName

    // "unknown indicator: <name>" or "<name>: <message>".
    std::string printed() const;
};

// Builds the indicator `name` from its positional parameters; values beyond
// the indicator's parameters are ignored. Never throws but std::bad_alloc.
std::expected<std::unique_ptr<Indicator>, FactoryError> build(std::string_view name,
                                                              std::span<const double> params);

// The input kind of a name, or nothing for an unknown name or an alias.
// Pure and allocation-free; callable from any thread.
std::optional<InputKind> input_kind(std::string_view name) noexcept;

// Every name the factory accepts, aliases included, in ascending byte order.
std::span<const std::string_view> indicator_names() noexcept;

// What a name's indicator reads from each input.
enum class Reads : std::uint8_t {
    Close,              // the close of each bar
    Bar,                // the whole bar: open, high, low, close, volume, timestamp
    CloseAndReference,  // the close together with a value of a reference series
    Trades,             // the individual trades of each bar
    OrderBook,          // order-book snapshots
    TradesAndBook,      // trades quoted against the order book
    DerivativesTick,    // derivatives ticks
    CrossSection,       // a market cross-section
};

// Whether the factory builds a name's indicator.
enum class Status : std::uint8_t {
    Computes,    // built and computing
    NotBuilt,    // a name this library does not build yet
    NeedsInput,  // reads an input this library does not provide yet
};

struct ParameterInfo {
    std::string_view name;  // snake_case; empty until the member is built
    ParamKind kind;
};

// What a user needs to call an indicator. An alias is described by its
// target's row under its own name, with `alias_of` naming the target.
struct IndicatorInfo {
    std::string_view name;
    std::optional<InputKind> kind;  // nothing for an alias
    std::string_view family;
    Reads reads;
    Status status;
    std::string_view alias_of;  // empty unless the name is an alias
    std::vector<ParameterInfo> parameters;
    // The names of the answer's components, in order: the component names of
    // a multi-output member, the snake_case name of a single-output one
    // ("Sma" answers "sma"), none while the member is not built.
    std::vector<std::string> outputs;
};

// The row of `name`, or nothing for a name the registry does not know.
std::optional<IndicatorInfo> indicator_info(std::string_view name);

std::string_view reads_text(Reads reads) noexcept;
std::string_view status_text(Status status) noexcept;
std::string_view param_kind_text(ParamKind kind) noexcept;

// One parameter given by its name.
struct NamedParameter {
    std::string_view name;
    double value;
};

// Why positional and named parameters could not be laid out as one list:
// a name the member does not have or a position given twice (`misnamed`), or
// a position left out before a named one (the factory's missing-parameter
// refusal).
struct ArrangeError {
    bool misnamed;
    std::string message;
};

// The positional list the factory reads for `name`: `positional` first,
// then each named parameter at its position. Without named parameters, or
// for a name whose member is not built, `positional` as it is.
std::expected<std::vector<double>, ArrangeError> arrange_parameters(
    std::string_view name, std::span<const double> positional,
    std::span<const NamedParameter> named);

}  // namespace zentak::core
