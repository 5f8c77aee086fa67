/*
 * Maps indicator names to rows of a sorted compile-time table, one row per name, each holding a
 * parameter layout, parameter and output names, a family, and a builder, an availability tag or an
 * alias target. The rows come from registry_table.def through the INDICATOR and ALIAS macros, and
 * static_asserts check the table while it compiles: sort order, alias targets, builder signatures
 * against layouts, and parameter names. Every public function looks a name up by binary search in
 * `find` and follows an alias one hop to its target. `build` then reads the parameters by the
 * row's layout and calls the builder through a uniform adapter, while `indicator_info` and
 * `arrange_parameters` read the same row to describe it or to place keyword arguments.
 */
#include "core/registry.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "core/indicators/bands/bands.hpp"
#include "core/indicators/candlesticks/candlesticks.hpp"
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/indicators/price_transforms/price_transforms.hpp"
#include "core/indicators/profiles/profiles.hpp"
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/indicators/reference/reference.hpp"
#include "core/indicators/regime/regime.hpp"
#include "core/indicators/return_volatility/return_volatility.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/indicators/statistics/statistics.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/parameters.hpp"

namespace zentak::core {
namespace {

using P = ParamKind;

// Each layout lists parameter kinds in the order a builder takes them; `entry` rejects at compile
// time a builder whose parameter types differ from its row's layout.
inline constexpr Layout LAYOUT_NONE{};
inline constexpr Layout LAYOUT_INT{P::Int};
inline constexpr Layout LAYOUT_FLOAT{P::Float};
inline constexpr Layout LAYOUT_I32{P::I32};
inline constexpr Layout LAYOUT_INT_INT{P::Int, P::Int};
inline constexpr Layout LAYOUT_INT_FLOAT{P::Int, P::Float};
inline constexpr Layout LAYOUT_INT_I32{P::Int, P::I32};
inline constexpr Layout LAYOUT_FLOAT_FLOAT{P::Float, P::Float};
inline constexpr Layout LAYOUT_FLOAT_INT{P::Float, P::Int};
inline constexpr Layout LAYOUT_INT_INT_INT{P::Int, P::Int, P::Int};
inline constexpr Layout LAYOUT_INT_INT_FLOAT{P::Int, P::Int, P::Float};
inline constexpr Layout LAYOUT_INT_FLOAT_FLOAT{P::Int, P::Float, P::Float};
inline constexpr Layout LAYOUT_INT_FLOAT_INT{P::Int, P::Float, P::Int};
inline constexpr Layout LAYOUT_INT_FLOAT_U32{P::Int, P::Float, P::U32};
inline constexpr Layout LAYOUT_FLOAT_FLOAT_FLOAT{P::Float, P::Float, P::Float};
inline constexpr Layout LAYOUT_U32_U32_I32{P::U32, P::U32, P::I32};
inline constexpr Layout LAYOUT_INT_INT_INT_INT{P::Int, P::Int, P::Int, P::Int};
inline constexpr Layout LAYOUT_INT_INT_INT_FLOAT{P::Int, P::Int, P::Int, P::Float};
inline constexpr Layout LAYOUT_FLOAT_X8{P::Float, P::Float, P::Float, P::Float,
                                        P::Float, P::Float, P::Float, P::Float};
inline constexpr Layout LAYOUT_INT_X9{P::Int, P::Int, P::Int, P::Int, P::Int,
                                      P::Int, P::Int, P::Int, P::Int};

// How a builder's parameter types map to the readers' kinds and values.
template <class T>
constexpr ParamKind kind_of() {
    // Only these four C++ types have a kind; `Signature::matches` compares the result with the
    // layout slot by slot.
    if constexpr (std::is_same_v<T, std::size_t>) return ParamKind::Int;
    if constexpr (std::is_same_v<T, double>) return ParamKind::Float;
    if constexpr (std::is_same_v<T, std::int32_t>) return ParamKind::I32;
    if constexpr (std::is_same_v<T, std::uint32_t>) return ParamKind::U32;
}

template <class T>
T value_of(const ParamValue& v) {
    // Picks the field of the parameter value that matches T, the same pairing of type and kind as
    // `kind_of`, so a value read for a layout slot is taken from the field its kind filled.
    if constexpr (std::is_same_v<T, std::size_t>) return v.size;
    if constexpr (std::is_same_v<T, double>) return v.real;
    if constexpr (std::is_same_v<T, std::int32_t>) return v.i32;
    if constexpr (std::is_same_v<T, std::uint32_t>) return v.u32;
}

template <class F>
struct Signature;

// Takes a builder's function pointer type apart into its parameter types A... so they can be
// checked against a layout and fed from a ParamValues.
template <class... A>
struct Signature<BuildResult (*)(A...)> {
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr bool matches(const Layout& layout) {
        if (layout.count != sizeof...(A)) return false;
        std::size_t i = 0;
        // The fold over && runs left to right and stops at the first mismatch, so i walks the
        // slots in order: a make(size_t, double) matches LAYOUT_INT_FLOAT but not
        // LAYOUT_FLOAT_INT.
        return ((layout.kinds[i++] == kind_of<A>()) && ...);
    }
    template <auto make, std::size_t... I>
    static BuildResult call(const ParamValues& values, std::index_sequence<I...>) {
        // Expands values[0] to values[arity - 1], each converted to the type of the builder
        // parameter at that position.
        return make(value_of<A>(values[I])...);
    }
};

using Builder = BuildResult (*)(const ParamValues&);

// One instantiation per builder gives every row the same Builder pointer type, whatever the
// builder's own parameters are.
template <auto make>
BuildResult call_builder(const ParamValues& values) {
    using S = Signature<decltype(make)>;
    return S::template call<make>(values, std::make_index_sequence<S::arity>{});
}

// Built rows carry a builder; NotBuilt and NeedsInput rows carry a null builder; Alias rows carry
// only a target name.
enum class Availability : std::uint8_t { Built, NotBuilt, NeedsInput, Alias };

struct NotBuiltTag {};
struct NeedsInputTag {};
inline constexpr NotBuiltTag NOT_BUILT{};
inline constexpr NeedsInputTag NEEDS_INPUT{};

// The families of the catalogue, each with what its members read.
enum class Family : std::uint8_t {
    moving_averages,
    momentum,
    statistics,
    return_volatility,
    risk,
    cycles,
    regime,
    range_trend,
    volume,
    bands,
    bands_on_close,
    candlesticks,
    chart_patterns,
    sequential,
    profiles,
    bar_oscillators,
    price_transforms,
    pair_series,
    leverage,
    trades,
    order_book,
    trades_and_book,
    derivatives,
    cross_section,
};

struct FamilyRow {
    Family family;
    std::string_view text;
    Reads reads;
};

constexpr FamilyRow families[] = {
    {Family::moving_averages, "moving averages", Reads::Close},
    {Family::momentum, "momentum oscillators", Reads::Close},
    {Family::statistics, "statistics and regression", Reads::Close},
    {Family::return_volatility, "return volatility", Reads::Close},
    {Family::risk, "risk and performance ratios", Reads::Close},
    {Family::cycles, "cycles and filters", Reads::Close},
    {Family::regime, "entropy, complexity and regime", Reads::Close},
    {Family::range_trend, "range, trend and direction", Reads::Bar},
    {Family::volume, "volume and money flow", Reads::Bar},
    {Family::bands, "bands, channels and stops", Reads::Bar},
    // The same family's members that read the close alone.
    {Family::bands_on_close, "bands, channels and stops", Reads::Close},
    {Family::candlesticks, "candlestick patterns", Reads::Bar},
    {Family::chart_patterns, "chart patterns, pivots and Fibonacci tools", Reads::Bar},
    {Family::sequential, "sequential counts", Reads::Bar},
    {Family::profiles, "market and volume profiles", Reads::Bar},
    {Family::bar_oscillators, "bar oscillators and smoothed candles", Reads::Bar},
    {Family::price_transforms, "price transforms, candle measures and range volatility",
     Reads::Bar},
    {Family::pair_series, "pair series", Reads::CloseAndReference},
    {Family::leverage, "leverage", Reads::CloseAndReference},
    {Family::trades, "trade flow", Reads::Trades},
    {Family::order_book, "order book", Reads::OrderBook},
    {Family::trades_and_book, "trades against the book", Reads::TradesAndBook},
    {Family::derivatives, "derivatives", Reads::DerivativesTick},
    {Family::cross_section, "market breadth", Reads::CrossSection},
};

constexpr bool families_in_declaration_order() {
    for (std::size_t i = 0; i < std::size(families); ++i) {
        // The enumerators have no explicit values, so they count up from 0 in declaration order.
        if (static_cast<std::size_t>(families[i].family) != i) return false;
    }
    return true;
}
static_assert(families_in_declaration_order());

// The parameter names of a row, split from its "fast slow signal" text.
struct ParamNames {
    std::array<std::string_view, MAX_PARAMETERS> names{};
    std::size_t count = 0;
    bool well_formed = true;

    // Splits on single spaces: "fast slow signal" gives three names and "" gives none. A leading
    // or doubled space gives an empty word and marks the text malformed, as does a word beyond
    // MAX_PARAMETERS; one trailing space is dropped.
    constexpr explicit ParamNames(std::string_view text) {
        while (!text.empty()) {
            // find answers npos when no space is left, and the min turns that into the length of
            // the last word.
            const std::size_t end = std::min(text.find(' '), text.size());
            if (end == 0 || count == MAX_PARAMETERS) {
                well_formed = false;
                return;
            }
            names[count++] = text.substr(0, end);
            // Skips the word and its space; the min keeps the last word, which has no space after
            // it, from stepping past the end.
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    }
};

// What a row says of its outputs.
struct SingleTag {};
struct UnknownTag {};
inline constexpr SingleTag SINGLE{};
inline constexpr UnknownTag UNKNOWN{};

// Single names the one output after the indicator itself in snake case, Listed points at the row's
// own names, Unknown lists nothing.
struct OutputNames {
    enum class Shape : std::uint8_t { Single, Listed, Unknown } shape;
    std::span<const std::string_view> listed;
};

constexpr OutputNames outputs_of(SingleTag) {
    return {OutputNames::Shape::Single, {}};
}
constexpr OutputNames outputs_of(UnknownTag) {
    return {OutputNames::Shape::Unknown, {}};
}
template <std::size_t K>
constexpr OutputNames outputs_of(const std::array<std::string_view, K>& listed) {
    // The span refers to the caller's array, so that array has to outlive the table.
    return {OutputNames::Shape::Listed, listed};
}

struct Entry {
    std::string_view name;
    int kind;  // -1 for an alias
    Family family;
    Layout layout;
    ParamNames param_names;
    OutputNames outputs;
    Builder builder;
    Availability availability;
    std::string_view target;  // aliases only
};

// The type of `make` chooses the row's availability: the two tags give a row without a builder,
// and anything else must be a builder whose signature fits the layout.
template <Layout layout, auto make>
constexpr Entry entry(std::string_view name, int kind, Family family, std::string_view params,
                      OutputNames outputs) {
    using M = std::remove_cvref_t<decltype(make)>;
    const ParamNames names(params);
    if constexpr (std::is_same_v<M, NotBuiltTag>) {
        return {name, kind, family, layout, names, outputs, nullptr, Availability::NotBuilt, {}};
    } else if constexpr (std::is_same_v<M, NeedsInputTag>) {
        return {name, kind, family, layout, names, outputs, nullptr, Availability::NeedsInput, {}};
    } else {
        static_assert(Signature<M>::matches(layout),
                      "the builder's parameters do not match the name's layout");
        return {
            name, kind, family, layout, names, outputs, &call_builder<make>, Availability::Built,
            {}};
    }
}

constexpr Entry alias(std::string_view name, std::string_view target) {
    // An alias has kind -1, no parameters and unknown outputs; its family is the first enumerator
    // but is never read, since callers move on to the target row first.
    return {name,           -1,
            Family{},       LAYOUT_NONE,
            ParamNames(""), outputs_of(UNKNOWN),
            nullptr,        Availability::Alias,
            target};
}

// #name turns the bare identifier into the row's name, and the trailing comma makes each expansion
// one element of `table`.
#define INDICATOR(name, kind, family, layout, params, outputs, make) \
    entry<layout, make>(#name, kind, Family::family, params, outputs_of(outputs)),
#define ALIAS(name, target) alias(#name, #target),
constexpr Entry table[] = {
#include "core/registry_table.def"
};
#undef INDICATOR
#undef ALIAS

constexpr std::size_t NAME_COUNT = std::size(table);
// Adding or removing a row in the table file needs this count changed with it.
static_assert(NAME_COUNT == 497);

// `find` searches with lower_bound, which needs ascending names; the strict comparison also
// rejects two rows with one name.
constexpr bool strictly_ascending() {
    for (std::size_t i = 1; i < NAME_COUNT; ++i) {
        if (!(table[i - 1].name < table[i].name)) return false;
    }
    return true;
}
static_assert(strictly_ascending(), "registry rows must be sorted by name, without duplicates");

constexpr const Entry* find(std::string_view name) {
    // Names shorter than 2 or longer than 26 characters are answered with null before any search.
    if (name.size() < 2 || name.size() > 26) return nullptr;
    const Entry* at =
        std::lower_bound(std::begin(table), std::end(table), name,
                         [](const Entry& e, std::string_view n) { return e.name < n; });
    // lower_bound gives the first row not less than name, which is the match only if the names are
    // equal.
    return at != std::end(table) && at->name == name ? at : nullptr;
}

// A target must exist and must not itself be an alias, so one hop from an alias always lands on a
// real row.
constexpr bool aliases_resolve() {
    for (const Entry& e : table) {
        if (e.availability != Availability::Alias) continue;
        const Entry* target = find(e.target);
        if (!target || target->availability == Availability::Alias) return false;
    }
    return true;
}
static_assert(aliases_resolve(), "every alias must name an indicator");

// A built member names every parameter and its outputs; a row not built yet
// names all of its parameters or none.
constexpr bool rows_describe_their_members() {
    for (const Entry& e : table) {
        const ParamNames& p = e.param_names;
        // Every row names all of its parameters or none; a built row must name all of them and
        // must describe its outputs.
        if (!p.well_formed || (p.count != 0 && p.count != e.layout.count)) return false;
        if (e.availability != Availability::Built) continue;
        if (p.count != e.layout.count) return false;
        if (e.outputs.shape == OutputNames::Shape::Unknown) return false;
    }
    return true;
}
static_assert(rows_describe_their_members(),
              "every built row names each parameter and its outputs");

// Built once at compile time in table order, so the list `indicator_names` hands out is sorted.
constexpr auto names = [] {
    std::array<std::string_view, NAME_COUNT> all{};
    for (std::size_t i = 0; i < NAME_COUNT; ++i) all[i] = table[i].name;
    return all;
}();

// Kinds 1 to 5 each name their input; any other kind, 0 included, is reported as needing a paired
// reference series. Only rows marked NeedsInput reach this.
std::string_view missing_input(const Entry& e) {
    switch (e.kind) {
        case 1: return "needs the trades of each bar, an input this library does not provide yet";
        case 2: return "needs order-book snapshots, an input this library does not provide yet";
        case 3:
            return "needs trades quoted against the order book, an input this library does not "
                   "provide yet";
        case 4: return "needs derivatives ticks, an input this library does not provide yet";
        case 5: return "needs a market cross-section, an input this library does not provide yet";
        default:
            return "needs a paired reference series, an input this library does not provide yet";
    }
}

// "MacdIndicator" as "macd_indicator", "RSquared" as "r_squared",
// "OIWeighted" as "oi_weighted": a word starts at a capital that follows a
// small letter or a digit, or that begins a capitalised word after capitals.
std::string snake_case(std::string_view name) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (upper(c) && i > 0) {
            const char before = name[i - 1];
            const bool after_capital_word =
                upper(before) && i + 1 < name.size() && lower(name[i + 1]);
            if (!upper(before) || after_capital_word) text += '_';
        }
        // Lowers by offset, so only ASCII capitals change; other characters are copied as they
        // are.
        text += upper(c) ? char(c - 'A' + 'a') : c;
    }
    return text;
}

FactoryError bad_parameters(std::string_view name, std::string message) {
    return {FactoryError::Kind::BadParameters, std::string(name), std::move(message)};
}

}  // namespace

std::string FactoryError::printed() const {
    // An unknown name carries no message, so only the name is printed.
    if (kind == Kind::UnknownName) return "unknown indicator: " + name;
    return name + ": " + message;
}

std::expected<std::unique_ptr<Indicator>, FactoryError> build(std::string_view name,
                                                              std::span<const double> params) {
    // An alias is followed once; a row not built yet is reported as an unknown name, under the
    // name as the caller gave it.
    const Entry* e = find(name);
    if (e && e->availability == Availability::Alias) e = find(e->target);
    if (!e || e->availability == Availability::NotBuilt) {
        return std::unexpected(
            FactoryError{FactoryError::Kind::UnknownName, std::string(name), {}});
    }
    // Parameters are checked before the missing-input test, so a NeedsInput row with wrong
    // parameters reports the parameters first.
    auto values = read_parameters(e->layout, params);
    // Parameter errors carry the resolved row's name, which for an alias is its target.
    if (!values) return std::unexpected(bad_parameters(e->name, std::move(values.error())));
    if (e->availability == Availability::NeedsInput) {
        return std::unexpected(bad_parameters(e->name, std::string(missing_input(*e))));
    }
    auto built = e->builder(*values);
    if (!built) return std::unexpected(bad_parameters(e->name, built.error().display()));
    return std::move(*built);
}

std::optional<InputKind> input_kind(std::string_view name) noexcept {
    const Entry* e = find(name);
    // Alias rows hold kind -1, so asking by an alias answers nothing even when its target has a
    // kind.
    if (!e || e->kind < 0) return std::nullopt;
    return static_cast<InputKind>(e->kind);
}

std::span<const std::string_view> indicator_names() noexcept {
    return names;
}

std::optional<IndicatorInfo> indicator_info(std::string_view name) {
    const Entry* e = find(name);
    if (!e) return std::nullopt;
    IndicatorInfo info;
    info.name = e->name;
    if (e->kind >= 0) info.kind = static_cast<InputKind>(e->kind);
    // The row's own name and kind stay in the answer; family, status, parameters and outputs come
    // from the target.
    if (e->availability == Availability::Alias) {
        info.alias_of = e->target;
        e = find(e->target);
    }
    // Indexing by the enumerator is sound because the families table is in declaration order,
    // checked above.
    info.family = families[static_cast<std::size_t>(e->family)].text;
    info.reads = families[static_cast<std::size_t>(e->family)].reads;
    // After the alias hop the row can only be Built, NotBuilt or NeedsInput, so the last arm means
    // NeedsInput.
    info.status = e->availability == Availability::Built      ? Status::Computes
                  : e->availability == Availability::NotBuilt ? Status::NotBuilt
                                                              : Status::NeedsInput;
    // A not-built row that names no parameters still lists its layout's kinds, each with an empty
    // name.
    for (std::size_t i = 0; i < e->layout.count; ++i) {
        info.parameters.push_back({e->param_names.names[i], e->layout.kinds[i]});
    }
    switch (e->outputs.shape) {
        case OutputNames::Shape::Single: info.outputs.push_back(snake_case(e->name)); break;
        case OutputNames::Shape::Listed:
            info.outputs.assign(e->outputs.listed.begin(), e->outputs.listed.end());
            break;
        case OutputNames::Shape::Unknown: break;
    }
    return info;
}

std::string_view reads_text(Reads reads) noexcept {
    switch (reads) {
        case Reads::Close: return "close";
        case Reads::Bar: return "bar";
        case Reads::CloseAndReference: return "close and reference";
        case Reads::Trades: return "trades";
        case Reads::OrderBook: return "order book";
        case Reads::TradesAndBook: return "trades and order book";
        case Reads::DerivativesTick: return "derivatives tick";
        case Reads::CrossSection: return "market cross-section";
    }
    // Reached only for a value outside the enumerators; the caller gets an empty view.
    return {};
}

std::string_view status_text(Status status) noexcept {
    switch (status) {
        case Status::Computes: return "computes";
        case Status::NotBuilt: return "not built yet";
        case Status::NeedsInput: return "needs an input this library does not provide yet";
    }
    return {};
}

std::string_view param_kind_text(ParamKind kind) noexcept {
    switch (kind) {
        case ParamKind::Int: return "int";
        case ParamKind::Float: return "float";
        case ParamKind::I32: return "i32";
        case ParamKind::U32: return "u32";
    }
    return {};
}

// The positional values come first and keyword values fill the slots after them by parameter name.
// With names "fast slow signal", positional [12] and slow=26, the answer is [12, 26]; with
// signal=9 in place of slow it fails, since slow, #1, is missing. Unknown or not-built names, and
// calls without keywords, get the positional values back unchanged.
std::expected<std::vector<double>, ArrangeError> arrange_parameters(
    std::string_view name, std::span<const double> positional,
    std::span<const NamedParameter> named) {
    std::vector<double> params(positional.begin(), positional.end());
    const Entry* e = find(name);
    if (e && e->availability == Availability::Alias) e = find(e->target);
    if (named.empty() || !e || e->availability != Availability::Built) return params;

    const ParamNames& names = e->param_names;
    std::array<std::optional<double>, MAX_PARAMETERS> slots{};
    for (const NamedParameter& given : named) {
        const auto at =
            std::find(names.names.begin(), names.names.begin() + names.count, given.name);
        const auto i = static_cast<std::size_t>(at - names.names.begin());
        std::string message(name);
        // A name the row does not have is rejected and the message lists the names it has; this
        // error and the one for a repeated value carry true, a missing parameter carries false.
        if (i == names.count) {
            message += "() got an unexpected keyword argument '";
            message += given.name;
            if (names.count == 0) {
                message += "'; it takes no parameters";
            } else {
                message += "'; its parameters are ";
                for (std::size_t k = 0; k < names.count; ++k) {
                    if (k > 0) message += ", ";
                    message += names.names[k];
                }
            }
            return std::unexpected(ArrangeError{true, std::move(message)});
        }
        // A slot below the positional count already has a positional value; a filled slot means
        // the same keyword came twice.
        if (i < params.size() || slots[i]) {
            message += "() got multiple values for parameter '";
            message += given.name;
            message += "'";
            return std::unexpected(ArrangeError{true, std::move(message)});
        }
        slots[i] = given.value;
    }
    std::size_t end = names.count;
    while (end > params.size() && !slots[end - 1]) --end;
    for (std::size_t i = params.size(); i < end; ++i) {
        if (!slots[i]) {
            // This message uses the resolved row's name, where the keyword errors above use the
            // name as the caller gave it.
            std::string message(e->name);
            message += ": missing parameter #";
            message += std::to_string(i);
            message += " (";
            message += names.names[i];
            message += ")";
            return std::unexpected(ArrangeError{false, std::move(message)});
        }
        params.push_back(*slots[i]);
    }
    return params;
}

}  // namespace zentak::core
