// Value at risk: the loss at the window's (1 − confidence) quantile of
// returns, interpolated between neighbouring sorted returns.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/tails.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::risk {
namespace {

class ValueAtRisk {
  public:
    // h lies in [0, n − 1] for a confidence in (0, 1), so its floor and ceiling
    // are ranks of the full window.
    ValueAtRisk(std::size_t n, double confidence)
        : sorted_(n),
          n_(n),
          h_(double(n - 1) * (1.0 - confidence)),
          lo_(static_cast<std::size_t>(std::floor(h_))),
          hi_(static_cast<std::size_t>(std::ceil(h_))) {}

    std::optional<double> step(double r) {
        sorted_.update(r);
        if (!sorted_.full()) return std::nullopt;
        const double low = sorted_.kth_smallest(lo_);
        if (lo_ == hi_) return as_loss(low);
        const double high = sorted_.kth_smallest(hi_);
        return as_loss(low + (high - low) * (h_ - double(lo_)));
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow sorted_;
    std::size_t n_;
    double h_;
    std::size_t lo_;
    std::size_t hi_;
};

}  // namespace

BuildResult make_value_at_risk(std::size_t period, double confidence) {
    if (const auto error = check_period_at_least(period, 2, "value-at-risk needs period >= 2")) {
        return std::unexpected(*error);
    }
    if (const auto error = check_confidence(confidence)) return std::unexpected(*error);
    return make_scalar<ValueAtRisk>(period, confidence);
}

}  // namespace zentak::core::risk
