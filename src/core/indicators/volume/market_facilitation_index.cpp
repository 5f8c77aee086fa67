// Market facilitation index: the bar's range per unit of volume.
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class MarketFacilitationIndex {
  public:
    std::optional<double> step(const Candle& bar) {
        if (bar.volume == 0.0) return std::nullopt;
        return (bar.high - bar.low) / bar.volume;
    }
    std::size_t warmup() const { return 1; }
};

}  // namespace

BuildResult make_market_facilitation_index() {
    return make_bar<MarketFacilitationIndex>();
}

}  // namespace zentak::core::volume
