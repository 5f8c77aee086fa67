#pragma once

#include <optional>

#include "core/candle.hpp"

namespace zentak::core::volume {

// The negative and positive volume indices: from 1000, the index moves by the
// close's relative change on the bars whose volume `Moves(volume, previous
// volume)` picks, and stays put on the others.
template <class Moves>
class VolumeIndex {
  public:
    std::optional<double> step(const Candle& bar) {
        if (has_previous_ && previous_close_ != 0.0 && Moves{}(bar.volume, previous_volume_)) {
            index_ = index_ * (bar.close - previous_close_) / previous_close_ + index_;
        }
        previous_close_ = bar.close;
        previous_volume_ = bar.volume;
        has_previous_ = true;
        return index_;
    }
    std::size_t warmup() const { return 1; }

  private:
    double index_ = 1000.0;
    double previous_close_ = 0.0;
    double previous_volume_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace zentak::core::volume
