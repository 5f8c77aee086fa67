// TD DeMarker: the mean rise of the highs against the mean rise of the highs
// plus the mean fall of the lows over n bars.
#include <algorithm>

#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/window_sums.hpp"

namespace zentak::core::sequential {
namespace {

class TdDeMarker {
  public:
    explicit TdDeMarker(std::size_t n) : moves_(n), n_(double(n)) {}

    std::optional<double> step(const Candle& bar) {
        const bool first = !has_previous_;
        const double de_max = std::max(bar.high - previous_high_, 0.0);
        const double de_min = std::max(previous_low_ - bar.low, 0.0);
        previous_high_ = bar.high;
        previous_low_ = bar.low;
        has_previous_ = true;
        if (first) return std::nullopt;
        moves_.push({de_max, de_min});
        if (!moves_.full()) return std::nullopt;
        const auto [up, down] = sums_oldest_first(moves_);
        const double mean_up = up / n_;
        const double total = mean_up + down / n_;
        return total == 0.0 ? 0.5 : mean_up / total;
    }
    std::size_t warmup() const { return moves_.capacity() + 1; }

  private:
    CappedDeque<std::array<double, 2>> moves_;
    double n_;
    double previous_high_ = 0.0;
    double previous_low_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_td_de_marker(std::size_t n) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_bar<TdDeMarker>(n);
}

}  // namespace zentak::core::sequential
