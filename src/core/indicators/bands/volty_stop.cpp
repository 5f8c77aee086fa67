// Volatility stop: a multiple of the average true range from the best close
// since the last turn; the side turns when the close moves that far against
// it.
#include <algorithm>

#include "core/indicators/bands/atr_stop.hpp"
#include "core/indicators/bands/bands.hpp"

namespace zentak::core::bands {
namespace {

class VoltyRule {
  public:
    double operator()(double close, double d) {
        if (!started_) {
            started_ = true;
            reference_ = close;
            return close - d;
        }
        if (long_) {
            if (close < reference_ - d) {
                long_ = false;
                reference_ = close;
                return close + d;
            }
            reference_ = std::max(reference_, close);
            return reference_ - d;
        }
        if (close > reference_ + d) {
            long_ = true;
            reference_ = close;
            return close - d;
        }
        reference_ = std::min(reference_, close);
        return reference_ + d;
    }

  private:
    double reference_ = 0.0;
    bool long_ = true;
    bool started_ = false;
};

}  // namespace

BuildResult make_volty_stop(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AtrStop<VoltyRule>>(period, multiplier);
}

}  // namespace zentak::core::bands
