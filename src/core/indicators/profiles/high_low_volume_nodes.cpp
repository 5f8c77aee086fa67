// High and low volume nodes: the centre of the fullest bin of the last n
// bars' volume histogram, and the centre of its thinnest bin that holds any
// volume at all.
#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"

namespace zentak::core::profiles {
namespace {

// The bin with the smallest positive value, the lowest on ties; `fallback`
// when no bin is positive.
std::size_t thinnest_node(std::span<const double> values, std::size_t fallback) {
    std::size_t best = fallback;
    bool found = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] > 0.0 && (!found || values[i] < values[best])) {
            best = i;
            found = true;
        }
    }
    return best;
}

class HighLowVolumeNodes {
  public:
    static constexpr auto fields = VOLUME_NODES_OUTPUTS;

    HighLowVolumeNodes(std::size_t n, std::size_t bins) : profile_(n, bins) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const VolumeHistogram* histogram = profile_.update(bar);
        if (!histogram) return std::nullopt;
        const std::size_t high_node = point_of_control(histogram->values());
        const std::size_t low_node = thinnest_node(histogram->values(), high_node);
        return std::array{histogram->grid().centre(high_node), histogram->grid().centre(low_node)};
    }
    std::size_t warmup() const { return profile_.period(); }

  private:
    VolumeProfileWindow profile_;
};

}  // namespace

BuildResult make_high_low_volume_nodes(std::size_t period, std::size_t bins) {
    if (const auto error = check_profile(period, bins)) return std::unexpected(*error);
    return make_bar<HighLowVolumeNodes>(period, bins);
}

}  // namespace zentak::core::profiles
