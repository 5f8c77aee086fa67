// Vortex indicator: the upward and downward vortex movements over the true
// range, summed over the last n bars.
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/guarded_sums.hpp"
#include "core/primitives/true_range.hpp"

namespace zentak::core::range_trend {
namespace {

class Vortex {
  public:
    static constexpr auto fields = VORTEX_OUTPUTS;

    explicit Vortex(std::size_t n) : sums_(n, 16 * std::uint64_t(n)) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        if (!has_previous_) {
            remember(bar);
            return std::nullopt;
        }
        sums_.push({std::fabs(bar.high - previous_low_), std::fabs(bar.low - previous_high_),
                    true_range(bar, previous_close_)});
        remember(bar);
        if (!sums_.full()) return std::nullopt;
        const double range = sums_.settled(2);
        if (range == 0.0) return std::array{0.0, 0.0};
        return std::array{sums_.sum(0) / range, sums_.sum(1) / range};
    }
    std::size_t warmup() const { return sums_.period() + 1; }

  private:
    void remember(const Candle& bar) {
        previous_high_ = bar.high;
        previous_low_ = bar.low;
        previous_close_ = bar.close;
        has_previous_ = true;
    }

    GuardedWindowSums<3> sums_;
    double previous_high_ = 0.0;
    double previous_low_ = 0.0;
    double previous_close_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace

BuildResult make_vortex(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Vortex>(period);
}

}  // namespace zentak::core::range_trend
