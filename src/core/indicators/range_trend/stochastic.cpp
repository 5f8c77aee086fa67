// Stochastic oscillator: where the close sits in the last k bars' range
// (%K), and the simple average of the last d %K values (%D).
#include "core/indicators/range_trend/range_trend.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::range_trend {
namespace {

class Stochastic {
  public:
    static constexpr auto fields = STOCHASTIC_OUTPUTS;

    Stochastic(std::size_t k, std::size_t d) : extremes_(k), d_(d), k_(k) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (seen_ < k_ && ++seen_ < k_) return std::nullopt;
        const double highest = extremes_.highest();
        const double lowest = extremes_.lowest();
        const double k =
            highest == lowest ? 50.0 : 100.0 * (bar.close - lowest) / (highest - lowest);
        const auto d = d_.update(k);
        if (!d) return std::nullopt;
        return std::array{k, *d};
    }
    std::size_t warmup() const { return k_ + d_.period() - 1; }

  private:
    HighLowWindow extremes_;
    RingSma d_;
    std::size_t k_;
    std::size_t seen_ = 0;
};

}  // namespace

BuildResult make_stochastic(std::size_t k_period, std::size_t d_period) {
    if (const auto error = check_period(k_period)) return std::unexpected(*error);
    if (const auto error = check_period(d_period)) return std::unexpected(*error);
    return make_bar<Stochastic>(k_period, d_period);
}

}  // namespace zentak::core::range_trend
