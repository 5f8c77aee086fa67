// Gann HiLo activator: the previous bar's simple average of the lows while
// the trend is up, of the highs while it is down; a close beyond the other
// average turns the trend.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bands {
namespace {

class HiLoActivator {
  public:
    explicit HiLoActivator(std::size_t n) : highs_(n, n), lows_(n, n), n_(double(n)) {}

    std::optional<double> step(const Candle& bar) {
        highs_.push(bar.high);
        lows_.push(bar.low);
        if (!highs_.full()) return std::nullopt;
        std::optional<double> answer;
        if (has_previous_) {
            if (bar.close > high_average_) {
                up_ = true;
            } else if (bar.close < low_average_) {
                up_ = false;
            }
            answer = up_ ? low_average_ : high_average_;
        }
        high_average_ = highs_.sum() / n_;
        low_average_ = lows_.sum() / n_;
        has_previous_ = true;
        return answer;
    }
    std::size_t warmup() const { return highs_.period() + 1; }

  private:
    WindowSum highs_;
    WindowSum lows_;
    double n_;
    double high_average_ = 0.0;
    double low_average_ = 0.0;
    bool has_previous_ = false;
    bool up_ = true;
};

}  // namespace

BuildResult make_hi_lo_activator(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<HiLoActivator>(period);
}

}  // namespace zentak::core::bands
