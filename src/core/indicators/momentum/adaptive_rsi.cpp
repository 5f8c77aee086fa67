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
    explicit AdaptiveRsi(std::size_t n) : prices_(n + 1), moves_(n), averages_(n) {}

    std::optional<double> step(double x) {
        prices_.push(x);
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        const double d = x - *prev;
        const double move = std::fabs(d);
        if (const auto evicted = moves_.push(move)) path_ -= *evicted;
        path_ += move;
        const double sc = averages_.seeded() ? smoothing(x) : 0.0;
        const bool ready = averages_.update(
            gain_of(d), loss_of(d), [sc](double v, double avg) { return (v - avg) * sc + avg; });
        if (!ready) return std::nullopt;
        return averages_.strength();
    }
    std::size_t warmup() const { return prices_.capacity(); }

  private:
    // (er·(2/3 − 2/31) + 2/31)², er = |x − x(t − n)|/path clamped to [0, 1];
    // the slow rate alone on a path of length 0.
    double smoothing(double x) const {
        if (path_ == 0.0) return 0.004162330905306971;
        const double er = std::clamp(std::fabs(x - prices_.front()) / path_, 0.0, 1.0);
        const double root = er * 0.6021505376344085 + 0.06451612903225806;
        return root * root;
    }

    CappedDeque<double> prices_;
    CappedDeque<double> moves_;
    double path_ = 0.0;
    GainLossAverages averages_;
    Previous prev_;
};

}  // namespace

BuildResult make_adaptive_rsi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<AdaptiveRsi>(period);
}

}  // namespace zentak::core::momentum
