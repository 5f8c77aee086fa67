// Aroon oscillator: Aroon up less Aroon down.
#include "core/indicators/range_trend/aroon.hpp"
#include "core/indicators/range_trend/range_trend.hpp"

namespace zentak::core::range_trend {
namespace {

class AroonOscillator {
  public:
    explicit AroonOscillator(std::size_t n) : aroon_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto aroon = aroon_.update(bar);
        if (!aroon) return std::nullopt;
        // Up less down spans −100 to 100. For example, with n = 10, a highest high on the newest
        // bar (up 100) and a lowest low on the oldest (down 0) give 100.
        return (*aroon)[0] - (*aroon)[1];
    }
    // This matches AroonCore: n + 1 bars, the span the positions are measured over.
    std::size_t warmup() const { return aroon_.warmup(); }

  private:
    AroonCore aroon_;
};

}  // namespace

BuildResult make_aroon_oscillator(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<AroonOscillator>(period);
}

}  // namespace zentak::core::range_trend
