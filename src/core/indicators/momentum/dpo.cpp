// Detrended price oscillator: the value floor(n/2) + 1 places before the
// newest, less the SMA of the newest n values.
#include <algorithm>

#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::momentum {
namespace {

class Dpo {
  public:
    explicit Dpo(std::size_t n) : sum_(n, n), shifted_(n / 2 + 2), n_(double(n)) {}

    std::optional<double> step(double x) {
        sum_.push(x);
        shifted_.push(x);
        if (!sum_.full() || !shifted_.full()) return std::nullopt;
        return shifted_.front() - sum_.sum() / n_;
    }
    std::size_t warmup() const { return std::max(sum_.period(), shifted_.capacity()); }

  private:
    WindowSum sum_;
    // The newest floor(n/2) + 2 values: the oldest is the shifted one.
    CappedDeque<double> shifted_;
    double n_;
};

}  // namespace

BuildResult make_dpo(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Dpo>(period);
}

}  // namespace zentak::core::momentum
