/*
 * Builds and runs the indicator lanes of one symbol's re-fold. Each spec entry is first checked
 * against the inputs the re-fold supplies, then built through the core registry and labelled by
 * name and params. update feeds every lane a one-trade bar. write emits the latest answers as a
 * JSON object, one member per distinct label in label order, within the size that build
 * precomputes.
 */
#include "engine/lanes.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/registry.hpp"
#include "engine/report_text.hpp"
#include "json/number_format.hpp"

namespace zentak::engine {

namespace {

// Names of the single-series kind that read a second (reference) series.
constexpr std::array<std::string_view, 24> kPairSeriesNames = {
    "Alpha",
    "Beta",
    "BetaNeutralSpread",
    "Cointegration",
    "DistanceSsd",
    "GrangerCausality",
    "HasbrouckInformationShare",
    "InformationRatio",
    "KalmanHedgeRatio",
    "KendallTau",
    "LeadLagCrossCorrelation",
    "OuHalfLife",
    "PairSpreadZScore",
    "PairwiseBeta",
    "PearsonCorrelation",
    "RelativeStrengthAB",
    "RollingCorrelation",
    "RollingCovariance",
    "SpearmanCorrelation",
    "SpreadAr1Coefficient",
    "SpreadBollingerBands",
    "SpreadHurst",
    "TreynorRatio",
    "VarianceRatio",
};

// What the re-fold never supplies to a name, if anything.
std::optional<std::string_view> missing_input(std::string_view name) {
    // A name the registry does not know yields no missing input here, so core::build decides it
    // later and it is reported as an unknown indicator.
    const auto kind = core::input_kind(name);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case core::InputKind::Trades: return "the individual trades of a bar";
        case core::InputKind::OrderBook: return "an order-book snapshot";
        case core::InputKind::TradesAndBook: return "trades quoted against the book";
        case core::InputKind::Derivatives: return "a derivatives tick";
        case core::InputKind::CrossSection: return "the market cross-section";
        case core::InputKind::SingleSeries: break;
    }
    // A single-series name still fails when it is listed as a pair name, because the re-fold has
    // only the trade bars and no reference series.
    if (std::find(kPairSeriesNames.begin(), kPairSeriesNames.end(), name) !=
        kPairSeriesNames.end()) {
        return "a reference series";
    }
    return std::nullopt;
}

std::expected<std::unique_ptr<core::Indicator>, EngineError> build_lane_indicator(
    const IndicatorRef& ref) {
    if (const auto input = missing_input(ref.name)) {
        std::string message = ref.name;
        message += " reads ";
        message += *input;
        message +=
            ", which the re-fold does not hand the indicators;              it would return "
            "nothing on every event";
        return std::unexpected(EngineError::bad_spec(std::move(message)));
    }
    auto built = core::build(ref.name, ref.params);
    // Whatever the factory's reason, the engine reports the name.
    if (!built) return std::unexpected(EngineError::unknown_indicator(ref.name));
    return std::move(*built);
}

}  // namespace

std::expected<void, EngineError> admit_indicator(const IndicatorRef& ref) {
    auto built = build_lane_indicator(ref);
    if (!built) return std::unexpected(std::move(built.error()));
    return {};
}

std::string lane_label(const IndicatorRef& ref) {
    std::string label = ref.name;
    label += '(';
    for (std::size_t i = 0; i < ref.params.size(); ++i) {
        if (i > 0) label += ',';
        json::append_float_plain(label, ref.params[i]);
    }
    label += ')';
    return label;
}

std::expected<Lanes, EngineError> Lanes::build(const TimelineSpec& spec) {
    Lanes lanes;
    lanes.lanes_.reserve(spec.indicators.size());
    for (const IndicatorRef& ref : spec.indicators) {
        auto indicator = build_lane_indicator(ref);
        if (!indicator) return std::unexpected(std::move(indicator.error()));
        lanes.lanes_.push_back(Lane{lane_label(ref), std::move(*indicator), std::nullopt});
    }
    auto& order = lanes.report_order_;
    order.resize(lanes.lanes_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto& all = lanes.lanes_;
    // Sorting the indices stably by label and then dropping adjacent duplicates keeps, for each
    // label, the first lane in spec order. For example, labels B, A, B give the order 1, 0. All
    // lanes are still updated, but duplicates are never written.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return all[a].label < all[b].label; });
    // Equal labels are the same indicator with the same params: one entry.
    order.erase(
        std::unique(order.begin(), order.end(),
                    [&](std::size_t a, std::size_t b) { return all[a].label == all[b].label; }),
        order.end());
    for (const std::size_t i : order) {
        // For each reported member, this adds the label's worst-case JSON string length, a fixed 6
        // bytes and kMaxNumberText to the starting 2 bytes for the braces, so write stays within
        // max_text.
        lanes.max_text_ += json::max_json_string(all[i].label) + 6 + kMaxNumberText;
    }
    return lanes;
}

void Lanes::update(double price, double quantity) {
    core::IndicatorInput input;
    // The trade becomes a candle with time 0, open, high, low and close all at the price, and the
    // quantity as volume. Each lane's answer, including nullopt, replaces its previous one.
    input.bar = core::Candle{0, price, price, price, price, quantity};
    for (Lane& lane : lanes_) lane.latest = lane.indicator->update(input);
}

char* Lanes::write(char* out) const {
    *out++ = '{';
    bool first = true;
    for (const std::size_t i : report_order_) {
        if (!first) *out++ = ',';
        first = false;
        out = json::write_json_string(out, lanes_[i].label);
        *out++ = ':';
        // A lane whose indicator has not yet answered is written as null rather than as a number.
        if (lanes_[i].latest) {
            out = write_round8(out, *lanes_[i].latest);
        } else {
            out = put(out, "null");
        }
    }
    *out++ = '}';
    return out;
}

}  // namespace zentak::engine
