// Median channel: the median of the last n closes with bands k median
// absolute deviations either side.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/distance_quantile.hpp"

namespace zentak::core::bands {
namespace {

class MedianChannel {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    MedianChannel(std::size_t n, double k) : window_(n), n_(n), k_(k) {}

    std::optional<std::array<double, 3>> step(double x) {
        window_.update(x);
        // Until n closes are held no band is given, which is why warmup reports n.
        if (!window_.full()) return std::nullopt;
        const double median = window_.quantile(0.5);
        // The width is k times the median absolute deviation, unscaled: closes 1, 2, 3, 4, 10 have
        // median 3 and distances 0, 1, 1, 2, 7, so the deviation is 1, and with k = 2 the bands
        // are 5 and 1.
        const double width = k_ * distance_quantile(window_, median, 0.5, 1.0);
        return std::array{median + width, median, median - width};
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
    double k_;
};

}  // namespace

BuildResult make_median_channel(std::size_t period, double multiplier) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<MedianChannel>(period, multiplier);
}

}  // namespace zentak::core::bands
