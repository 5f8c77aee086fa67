// Time-based stop: the fraction of the allotted bars that have passed, up to
// the whole.
#include <algorithm>

#include "core/indicators/bands/bands.hpp"

namespace zentak::core::bands {
namespace {

class TimeBasedStop {
  public:
    explicit TimeBasedStop(std::size_t period) : period_(period) {}

    std::optional<double> step(const Candle&) {
        // Counting stops at the period, where the fraction reaches 1.
        count_ = std::min(count_ + 1, period_);
        return std::min(double(count_) / double(period_), 1.0);
    }
    std::size_t warmup() const { return 1; }

  private:
    std::size_t period_;
    std::size_t count_ = 0;
};

}  // namespace

BuildResult make_time_based_stop(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<TimeBasedStop>(period);
}

}  // namespace zentak::core::bands
