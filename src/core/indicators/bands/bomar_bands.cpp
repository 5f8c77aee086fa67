// Bomar bands: bands about the mean of the last n closes, as far out as the
// `coverage` quantile of the closes' relative distances from the mean.
#include <cmath>
#include <cstdint>

#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/distance_quantile.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::bands {
namespace {

class BomarBands {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    BomarBands(std::size_t n, double coverage)
        : window_(n),
          sum_(n, 16 * static_cast<std::uint64_t>(n)),
          n_(double(n)),
          coverage_(coverage) {}

    std::optional<std::array<double, 3>> step(double x) {
        window_.update(x);
        sum_.push({x});
        if (!sum_.full()) return std::nullopt;
        // Settled, so that a mean of 0 is not a residue that passes the test.
        const double g = sum_.settled(0) / n_;
        if (g == 0.0) return std::array{g, g, g};
        const double size = std::fabs(g);
        const double t = distance_quantile(window_, g, coverage_, size);
        // A mean far smaller than the closes (a few units in the last place of 0
        // among closes of 1 and -1) overflows the relative distances; their
        // quantile times |g| is then the quantile of the distances themselves.
        const double width =
            std::isfinite(t) ? size * t : distance_quantile(window_, g, coverage_, 1.0);
        return std::array{g + width, g, g - width};
    }
    std::size_t warmup() const { return sum_.period(); }

  private:
    SortedWindow window_;
    GuardedWindowSums<1> sum_;
    double n_;
    double coverage_;
};

}  // namespace

BuildResult make_bomar_bands(std::size_t period, double coverage) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!(coverage > 0.0 && coverage <= 1.0)) {
        return std::unexpected(CoreError::invalid_parameter(
            "bomar bands coverage must be a finite value in (0.0, 1.0]"));
    }
    return make_scalar<BomarBands>(period, coverage);
}

}  // namespace zentak::core::bands
