// Ulcer index: the root mean square of the percentage falls of each level
// below the maximum of the last n levels, over the last n such falls.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/window_sums.hpp"
#include "core/primitives/max_queue.hpp"

namespace zentak::core::risk {
namespace {

class UlcerIndex {
  public:
    explicit UlcerIndex(std::size_t n) : highs_(n), squares_(n, Itself{}), n_(n) {}

    std::optional<double> step(double x) {
        const double high = highs_.update(x);
        if (seen_ < n_) ++seen_;
        if (seen_ < n_) return std::nullopt;
        double square = 0.0;
        if (high != 0.0) {
            const double p = 100.0 * (x - high) / high;
            square = p * p;
        }
        squares_.push(square);
        if (!squares_.full()) return std::nullopt;
        return std::sqrt(squares_.sum(0) / double(n_));
    }
    std::size_t warmup() const { return 2 * n_ - 1; }

  private:
    MaxQueue highs_;
    WindowSums<1, Itself> squares_;
    std::size_t n_;
    std::size_t seen_ = 0;
};

}  // namespace

BuildResult make_ulcer_index(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<UlcerIndex>(period);
}

}  // namespace zentak::core::risk
