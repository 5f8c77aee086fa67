#include "core/registry.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/indicators/reference/reference.hpp"
#include "core/parameters.hpp"

namespace zentak::core {
namespace {

using P = ParamKind;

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
    if constexpr (std::is_same_v<T, std::size_t>) return ParamKind::Int;
    if constexpr (std::is_same_v<T, double>) return ParamKind::Float;
    if constexpr (std::is_same_v<T, std::int32_t>) return ParamKind::I32;
    if constexpr (std::is_same_v<T, std::uint32_t>) return ParamKind::U32;
}

template <class T>
T value_of(const ParamValue& v) {
    if constexpr (std::is_same_v<T, std::size_t>) return v.size;
    if constexpr (std::is_same_v<T, double>) return v.real;
    if constexpr (std::is_same_v<T, std::int32_t>) return v.i32;
    if constexpr (std::is_same_v<T, std::uint32_t>) return v.u32;
}

template <class F>
struct Signature;

template <class... A>
struct Signature<BuildResult (*)(A...)> {
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr bool matches(const Layout& layout) {
        if (layout.count != sizeof...(A)) return false;
        std::size_t i = 0;
        return ((layout.kinds[i++] == kind_of<A>()) && ...);
    }
    template <auto make, std::size_t... I>
    static BuildResult call(const ParamValues& values, std::index_sequence<I...>) {
        return make(value_of<A>(values[I])...);
    }
};

using Builder = BuildResult (*)(const ParamValues&);

template <auto make>
BuildResult call_builder(const ParamValues& values) {
    using S = Signature<decltype(make)>;
    return S::template call<make>(values, std::make_index_sequence<S::arity>{});
}

enum class Availability : std::uint8_t { Built, NotBuilt, NeedsInput, Alias };

struct NotBuiltTag {};
struct NeedsInputTag {};
inline constexpr NotBuiltTag NOT_BUILT{};
inline constexpr NeedsInputTag NEEDS_INPUT{};

struct Entry {
    std::string_view name;
    int kind;  // -1 for an alias
    Layout layout;
    Builder builder;
    Availability availability;
    std::string_view target;  // aliases only
};

template <Layout layout, auto make>
constexpr Entry entry(std::string_view name, int kind) {
    using M = std::remove_cvref_t<decltype(make)>;
    if constexpr (std::is_same_v<M, NotBuiltTag>) {
        return {name, kind, layout, nullptr, Availability::NotBuilt, {}};
    } else if constexpr (std::is_same_v<M, NeedsInputTag>) {
        return {name, kind, layout, nullptr, Availability::NeedsInput, {}};
    } else {
        static_assert(Signature<M>::matches(layout),
                      "the builder's parameters do not match the name's layout");
        return {name, kind, layout, &call_builder<make>, Availability::Built, {}};
    }
}

constexpr Entry alias(std::string_view name, std::string_view target) {
    return {name, -1, LAYOUT_NONE, nullptr, Availability::Alias, target};
}

#define INDICATOR(name, kind, layout, make) entry<layout, make>(#name, kind),
#define ALIAS(name, target) alias(#name, #target),
constexpr Entry table[] = {
#include "core/registry_table.def"
};
#undef INDICATOR
#undef ALIAS

constexpr std::size_t NAME_COUNT = std::size(table);
static_assert(NAME_COUNT == 497);

constexpr bool strictly_ascending() {
    for (std::size_t i = 1; i < NAME_COUNT; ++i) {
        if (!(table[i - 1].name < table[i].name)) return false;
    }
    return true;
}
static_assert(strictly_ascending(), "registry rows must be sorted by name, without duplicates");

constexpr const Entry* find(std::string_view name) {
    if (name.size() < 2 || name.size() > 26) return nullptr;
    const Entry* at =
        std::lower_bound(std::begin(table), std::end(table), name,
                         [](const Entry& e, std::string_view n) { return e.name < n; });
    return at != std::end(table) && at->name == name ? at : nullptr;
}

constexpr bool aliases_resolve() {
    for (const Entry& e : table) {
        if (e.availability != Availability::Alias) continue;
        const Entry* target = find(e.target);
        if (!target || target->availability == Availability::Alias) return false;
    }
    return true;
}
static_assert(aliases_resolve(), "every alias must name an indicator");

constexpr auto names = [] {
    std::array<std::string_view, NAME_COUNT> all{};
    for (std::size_t i = 0; i < NAME_COUNT; ++i) all[i] = table[i].name;
    return all;
}();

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

FactoryError bad_parameters(std::string_view name, std::string message) {
    return {FactoryError::Kind::BadParameters, std::string(name), std::move(message)};
}

}  // namespace

std::string FactoryError::printed() const {
    if (kind == Kind::UnknownName) return "unknown indicator: " + name;
    return name + ": " + message;
}

std::expected<std::unique_ptr<Indicator>, FactoryError> build(std::string_view name,
                                                              std::span<const double> params) {
    const Entry* e = find(name);
    if (e && e->availability == Availability::Alias) e = find(e->target);
    if (!e || e->availability == Availability::NotBuilt) {
        return std::unexpected(
            FactoryError{FactoryError::Kind::UnknownName, std::string(name), {}});
    }
    auto values = read_parameters(e->layout, params);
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
    if (!e || e->kind < 0) return std::nullopt;
    return static_cast<InputKind>(e->kind);
}

std::span<const std::string_view> indicator_names() noexcept {
    return names;
}

}  // namespace zentak::core
