#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/volume/volume_weighted.hpp"

namespace zentak::core::volume {

// A bar drawn with a width of its volume against the average volume of the
// last n bars (0 while that average is not positive); `Height` gives the
// other dimension of the bar.
template <class Height, const std::array<std::string_view, 2>& Fields>
class VolumeWidthBar {
  public:
    static constexpr auto fields = Fields;

    explicit VolumeWidthBar(std::size_t n) : average_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        average_.push(bar.volume);
        if (!average_.full()) return std::nullopt;
        const double average = average_.average();
        return std::array{Height{}(bar), average > 0.0 ? bar.volume / average : 0.0};
    }
    std::size_t warmup() const { return average_.period(); }

  private:
    VolumeAverage average_;
};

}  // namespace zentak::core::volume
