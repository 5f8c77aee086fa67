#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"

namespace zentak::core::profiles {

// The point of control of the last n bars' volume histogram and the bins
// around it that hold the share `pct` of the volume; `Prices` turns the grid,
// the point of control and the area into the three prices answered.
template <class Prices>
class ValueAreaProfile {
  public:
    static constexpr auto fields = VALUE_AREA_OUTPUTS;

    ValueAreaProfile(std::size_t n, std::size_t bins, double pct) : profile_(n, bins), pct_(pct) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        const VolumeHistogram* histogram = profile_.update(bar);
        if (!histogram) return std::nullopt;
        const std::size_t poc = point_of_control(histogram->values());
        return Prices{}(histogram->grid(), poc, value_area(histogram->values(), poc, pct_));
    }
    std::size_t warmup() const { return profile_.period(); }

  private:
    VolumeProfileWindow profile_;
    double pct_;
};

}  // namespace zentak::core::profiles
