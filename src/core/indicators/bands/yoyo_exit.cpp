// Yo-yo exit: a level a multiple of the average true range below the close
// that only rises while in the trade; a close below it leaves the trade, and
// a close that far above it again re-enters.
#include <algorithm>

#include "core/indicators/bands/bands.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::bands {
namespace {

class YoyoExit {
  public:
    YoyoExit(std::size_t n, double multiplier) : atr_(n), multiplier_(multiplier) {}

    std::optional<double> step(const Candle& bar) {
        const auto atr = atr_.update(bar);
        if (!atr) return std::nullopt;
        const double d = multiplier_ * *atr;
        const double close = bar.close;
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
    std::size_t warmup() const { return atr_.period(); }

  private:
    AverageTrueRange atr_;
    double multiplier_;
    double level_ = 0.0;
    bool in_trade_ = true;
    bool started_ = false;
};

}  // namespace

BuildResult make_yoyo_exit(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<YoyoExit>(period, multiplier);
}

}  // namespace zentak::core::bands
