// Gain-to-pain ratio: the window's summed returns over its summed losses,
// from running sums.
#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/window_sums.hpp"

namespace zentak::core::risk {
namespace {

// Keeps a running sum of the returns and one of the loss magnitudes through WindowSums, so a step
// does not rescan the window except when the sums are recomputed.
class GainToPainRatio {
  public:
    explicit GainToPainRatio(std::size_t n) : sums_(n, ReturnAndLoss{}) {}

    std::optional<double> step(double r) {
        sums_.push(r);
        if (!sums_.full()) return std::nullopt;
        const double pain = sums_.sum(PAIN);
        // When the summed losses are 0, as with no negative return in the window, the ratio is
        // answered as 0 rather than infinite.
        if (pain == 0.0) return 0.0;
        // The numerator is the plain sum of returns, negatives included: {0.03, -0.01, 0.02} gives
        // 0.04 / 0.01 = 4.
        return sums_.sum(GAIN) / pain;
    }
    std::size_t warmup() const { return sums_.period(); }

  private:
    static constexpr std::size_t GAIN = 0;
    static constexpr std::size_t PAIN = 1;

    WindowSums<2, ReturnAndLoss> sums_;
};

}  // namespace

BuildResult make_gain_to_pain_ratio(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<GainToPainRatio>(period);
}

}  // namespace zentak::core::risk
