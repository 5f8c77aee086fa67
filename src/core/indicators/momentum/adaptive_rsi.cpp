// RSI whose smoothing constant follows the efficiency ratio of the last n
// changes (net move over path length), between the rates of 2 and 30 periods.
#include <algorithm>
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::momentum {
namespace {

class AdaptiveRsi {
  public:
    explicit AdaptiveRsi(std::size_t n) : prices_(n + 1), moves_(n) {}

    std::optional<double> step(double x) {
        prices_.push(x);
        if (!has_prev_) {
            prev_ = x;
            has_prev_ = true;
            return std::nullopt;
        }
        const double d = x - prev_;
        prev_ = x;
        const double gain = d > 0.0 ? d : 0.0;
        const double loss = d < 0.0 ? -d : 0.0;
        const double move = std::fabs(d);
        if (const auto evicted = moves_.push(move)) path_ -= *evicted;
        path_ += move;
        const std::size_t n = moves_.capacity();
        if (seen_ < n) {
            gains_ += gain;
            losses_ += loss;
            if (++seen_ < n) return std::nullopt;
            gains_ /= double(n);
            losses_ /= double(n);
        } else {
            double sc = 0.004162330905306971;
            if (path_ != 0.0) {
                const double er = std::clamp(std::fabs(x - prices_.front()) / path_, 0.0, 1.0);
                const double root = er * 0.6021505376344085 + 0.06451612903225806;
                sc = root * root;
            }
            gains_ = (gain - gains_) * sc + gains_;
            losses_ = (loss - losses_) * sc + losses_;
        }
        return RsiCore::strength(gains_, losses_);
    }
    std::size_t warmup() const { return prices_.capacity(); }

  private:
    CappedDeque<double> prices_;
    CappedDeque<double> moves_;
    double path_ = 0.0;
    std::size_t seen_ = 0;
    // The sums of the first n gains and losses while seeding, their averages after.
    double gains_ = 0.0;
    double losses_ = 0.0;
    double prev_ = 0.0;
    bool has_prev_ = false;
};

}  // namespace

BuildResult make_adaptive_rsi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<AdaptiveRsi>(period);
}

}  // namespace zentak::core::momentum
