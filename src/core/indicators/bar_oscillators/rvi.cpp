// Relative vigor index: the bodies over the ranges of the last n bars, each
// smoothed over four bars with the weights 1, 2, 2, 1.
#include <array>

#include "core/indicators/bar_oscillators/bar_oscillators.hpp"
#include "core/indicators/bar_oscillators/pair_sums.hpp"
#include "core/indicators/bar_oscillators/repeat_last.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::bar_oscillators {
namespace {

class Rvi {
  public:
    explicit Rvi(std::size_t n) : pairs_(4), sums_(pair_sums(n)) {}

    std::optional<double> step(const Candle& bar) {
        pairs_.push({bar.close - bar.open, bar.high - bar.low});
        if (!pairs_.full()) return std::nullopt;
        std::array<double, 2> weighted;
        for (std::size_t k = 0; k < 2; ++k) {
            weighted[k] =
                (pairs_[0][k] + (2.0 * pairs_[1][k] + (2.0 * pairs_[2][k] + pairs_[3][k]))) / 6.0;
        }
        sums_.push(weighted);
        if (!sums_.full()) return std::nullopt;
        const double ranges = sums_.settled(RANGE);
        if (ranges <= 0.0) return last_.repeat();
        return last_.fresh(sums_.sum(BODY) / ranges);
    }
    std::size_t warmup() const { return sums_.period() + 3; }

  private:
    static constexpr std::size_t BODY = 0, RANGE = 1;

    CappedDeque<std::array<double, 2>> pairs_;  // (body, range) of the last four bars
    GuardedWindowSums<2> sums_;
    RepeatLast last_;
};

}  // namespace

BuildResult make_rvi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Rvi>(period);
}

}  // namespace zentak::core::bar_oscillators
