// Rolling median of the last n values.
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::moving_averages {
namespace {

// Keeps the last n inputs ordered and reads the middle one, or the two middle ones, by rank.
class MedianMa {
  public:
    explicit MedianMa(std::size_t n) : window_(n), n_(n) {}

    std::optional<double> step(double x) {
        window_.update(x);
        if (!window_.full()) return std::nullopt;
        // An odd n takes rank n/2; for example, n = 5 takes the third smallest, rank 2.
        if (n_ % 2 == 1) return window_.kth_smallest(n_ / 2);
        // An even n takes the midpoint of ranks n/2 − 1 and n/2; for example, n = 4 takes ranks 1
        // and 2.
        return midpoint(window_.kth_smallest(n_ / 2), window_.kth_smallest(n_ / 2 - 1));
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
};

}  // namespace

BuildResult make_median_ma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<MedianMa>(period);
}

}  // namespace zentak::core::moving_averages
