// ATR trailing stop: a stop a multiple of the average true range from the
// close that trails below a rising close and above a falling one, and jumps
// to the other side when the close crosses it.
#include <algorithm>

#include "core/indicators/bands/atr_stop.hpp"
#include "core/indicators/bands/bands.hpp"

namespace zentak::core::bands {
namespace {

class TrailingRule {
  public:
    double operator()(double close, double d) {
        const double s = stop_;
        if (!started_) {
            stop_ = close - d;
            started_ = true;
        } else if (close > s) {
            stop_ = previous_close_ > s ? std::max(close - d, s) : close - d;
        } else {
            // A close exactly on the stop counts as a cross from above.
            stop_ = close < s && previous_close_ < s ? std::min(close + d, s) : close + d;
        }
        previous_close_ = close;
        return stop_;
    }

  private:
    double stop_ = 0.0;
    double previous_close_ = 0.0;
    bool started_ = false;
};

}  // namespace

BuildResult make_atr_trailing_stop(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AtrStop<TrailingRule>>(period, multiplier);
}

}  // namespace zentak::core::bands
