/*
 * Turns an error kind into its display text through a table indexed by the kind's numeric value,
 * and ends the process on internal faults.
 */
#include "core/error.hpp"

#include <array>

namespace zentak::core {
namespace {

struct KindText {
    CoreError::Kind kind;
    std::string_view text;
    // True where the text is a prefix that the error's detail completes.
    bool has_detail;
};

// Kinds and their display texts side by side, in declaration order.
constexpr std::array<KindText, 11> kind_texts{{
    {CoreError::Kind::ZeroPeriod, "period must be greater than zero", false},
    {CoreError::Kind::InvalidPeriod, "invalid period: ", true},
    {CoreError::Kind::NonFiniteInput, "input value must be finite (got NaN or infinity)", false},
    {CoreError::Kind::InvalidCandle, "invalid candle: ", true},
    {CoreError::Kind::InvalidTick, "invalid tick: ", true},
    {CoreError::Kind::NonPositiveMultiplier, "multiplier must be greater than zero", false},
    {CoreError::Kind::InvalidOrderBook, "invalid order book: ", true},
    {CoreError::Kind::InvalidTrade, "invalid trade: ", true},
    {CoreError::Kind::InvalidDerivativesTick, "invalid derivatives tick: ", true},
    {CoreError::Kind::InvalidCrossSection, "invalid cross-section: ", true},
    {CoreError::Kind::InvalidParameter, "invalid parameter: ", true},
}};

// Row i must hold kind i, so display can index by the enum's value; the static_assert fails the
// build if a kind is added or moved without its row.
constexpr bool table_in_declaration_order() {
    for (std::size_t i = 0; i < kind_texts.size(); ++i) {
        if (static_cast<std::size_t>(kind_texts[i].kind) != i) return false;
    }
    return true;
}
static_assert(table_in_declaration_order());

}  // namespace

std::string CoreError::display() const {
    const KindText& entry = kind_texts[static_cast<std::size_t>(kind)];
    std::string text(entry.text);
    // For example, an invalid candle with detail "volume must be finite" shows as "invalid candle:
    // volume must be finite".
    if (entry.has_detail) text += detail;
    return text;
}

}  // namespace zentak::core

#include <cstdio>
#include <cstdlib>

namespace zentak::core {

void internal_fault(const char* what) noexcept {
    // Writes to stderr and aborts, with no unwinding and no return to the caller.
    std::fprintf(stderr, "zentak-core internal fault: %s\n", what);
    std::abort();
}

}  // namespace zentak::core
