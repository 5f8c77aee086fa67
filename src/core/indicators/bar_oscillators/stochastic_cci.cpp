// Stochastic CCI: where the commodity channel index sits in the range of its
// last n values, in percent; 50 over a window of equal values.
#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/range_trend/cci.hpp"
#include "core/primitives/rolling_range.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class StochasticCci {
  public:
    explicit StochasticCci(std::size_t n) : cci_(n), range_(n), n_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto cci = cci_.step(bar);
        if (!cci) return std::nullopt;
        const auto extremes = range_.update(*cci);
        if (seen_ < n_ && ++seen_ < n_) return std::nullopt;
        if (extremes.max == extremes.min) return 50.0;
        return 100.0 * (*cci - extremes.min) / (extremes.max - extremes.min);
    }
    std::size_t warmup() const { return 2 * n_ - 1; }

  private:
    range_trend::Cci cci_;
    RollingRange range_;
    std::size_t n_;
    std::size_t seen_ = 0;
};

}  // namespace

BuildResult make_stochastic_cci(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<StochasticCci>(period);
}

}  // namespace zentak::core::bar_oscillators
