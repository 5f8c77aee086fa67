// Yo-yo exit: a level a multiple of the average true range below the close
// that only rises while in the trade; a close below it leaves the trade, and
// a close that far above it again re-enters.
#include <algorithm>

#include "core/indicators/bands/atr_stop.hpp"
#include "core/indicators/bands/bands.hpp"

namespace zentak::core::bands {
namespace {

class YoyoRule {
  public:
    double operator()(double close, double d) {
        if (!started_) {
            started_ = true;
            level_ = close - d;
        } else if (in_trade_) {
            if (close < level_) {
                in_trade_ = false;
            } else {
                level_ = std::max(level_, close - d);
            }
        } else if (close > level_ + d) {
            in_trade_ = true;
            level_ = close - d;
        }
        return level_;
    }

  private:
    double level_ = 0.0;
    bool in_trade_ = true;
    bool started_ = false;
};

}  // namespace

BuildResult make_yoyo_exit(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AtrStop<YoyoRule>>(period, multiplier);
}

}  // namespace zentak::core::bands
