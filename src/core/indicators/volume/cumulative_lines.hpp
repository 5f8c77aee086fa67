#pragma once

// The cumulative volume lines other members and families build on. Each
// `update` takes an accepted bar and answers the line after it.

#include <optional>

#include "core/candle.hpp"
#include "core/indicators/momentum/previous.hpp"
#include "core/indicators/volume/money_flow.hpp"

namespace zentak::core::volume {

// The accumulation/distribution line: the running total of money-flow volume
// from 0, the first bar included.
class AccumulationDistribution {
  public:
    double update(const Candle& bar) {
        total_ += money_flow_volume(bar);
        return total_;
    }

  private:
    double total_ = 0.0;
};

// On-balance volume: the volume added on an up-close and taken away on a
// down-close, from 0; the first bar has no previous close and adds nothing.
class OnBalanceVolume {
  public:
    double update(const Candle& bar) {
        if (const auto pc = previous_.exchange(bar.close)) {
            total_ += close_direction(bar.close, *pc) * bar.volume;
        }
        return total_;
    }

  private:
    momentum::Previous previous_;
    double total_ = 0.0;
};

// Williams' accumulation/distribution line: the running total of the
// Williams steps from the second bar; the first bar only gives the previous
// close and answers nothing.
class WilliamsAdLine {
  public:
    std::optional<double> update(const Candle& bar) {
        const auto pc = previous_.exchange(bar.close);
        if (!pc) return std::nullopt;
        total_ += williams_step(bar, *pc);
        return total_;
    }

  private:
    momentum::Previous previous_;
    double total_ = 0.0;
};

}  // namespace zentak::core::volume
