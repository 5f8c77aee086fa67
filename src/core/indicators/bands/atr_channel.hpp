#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/candle.hpp"
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::bands {

// A centre line of the closes with bands a multiple of the average true
// range either side, once both exist. `Centre` is an average of the closes
// (update(x) answering once it is warm, period()).
template <class Centre>
class AtrChannel {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    AtrChannel(Centre centre, std::size_t atr_period, double multiplier)
        : centre_(std::move(centre)), atr_(atr_period), multiplier_(multiplier) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        const auto middle = centre_.update(bar.close);
        const auto atr = atr_.update(bar);
        if (!middle || !atr) return std::nullopt;
        const double width = multiplier_ * *atr;
        return std::array{*middle + width, *middle, *middle - width};
    }
    std::size_t warmup() const { return std::max(centre_.period(), atr_.period()); }

  private:
    Centre centre_;
    AverageTrueRange atr_;
    double multiplier_;
};

}  // namespace zentak::core::bands
