// Murrey math lines: the range of the last n bars cut into eighths, from the
// highest high (8/8) down to the lowest low (0/8).
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::chart_patterns {
namespace {

class MurreyMathLines {
  public:
    static constexpr auto fields = MURREY_MATH_LINES_OUTPUTS;

    explicit MurreyMathLines(std::size_t n) : extremes_(n), n_(n) {}

    std::optional<std::array<double, 9>> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (!extremes_.full()) return std::nullopt;
        const double lowest = extremes_.lowest();
        const double eighth = (extremes_.highest() - lowest) * 0.125;
        std::array<double, 9> levels;
        for (std::size_t k = 0; k <= 8; ++k) levels[8 - k] = double(k) * eighth + lowest;
        return levels;
    }
    std::size_t warmup() const { return n_; }

  private:
    HighLowWindow extremes_;
    std::size_t n_;
};

}  // namespace

BuildResult make_murrey_math_lines(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<MurreyMathLines>(period);
}

}  // namespace zentak::core::chart_patterns
