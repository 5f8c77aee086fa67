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

#include "core/indicator.hpp"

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

}  // namespace zentak::core
