// Know sure thing: a weighted sum of four smoothed percent rates of change,
// with an SMA signal line.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/indicators/momentum/lookback.hpp"
#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::momentum {
namespace {

class Kst {
  public:
    static constexpr auto fields = KST_OUTPUTS;

    Kst(const std::array<std::size_t, 4>& rocs, const std::array<std::size_t, 4>& smas,
        std::size_t signal)
        : lookbacks_{Lookback(rocs[0]), Lookback(rocs[1]), Lookback(rocs[2]), Lookback(rocs[3])},
          smas_{RingSma(smas[0]), RingSma(smas[1]), RingSma(smas[2]), RingSma(smas[3])},
          signal_(signal) {}

    // All four lookbacks are pushed on every input, even after one has failed, so each window
    // stays in step with the input count. The flag records whether all four gave a smoothed value.
    std::optional<std::array<double, 2>> step(double x) {
        std::array<double, 4> smoothed;
        bool all = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto old = lookbacks_[i].push(x);
            if (!old) {
                all = false;
                continue;
            }
            const double roc = percent_change(x, *old);
            // A change beyond the largest double never reaches the average.
            const auto sma = std::isfinite(roc) ? smas_[i].update(roc) : std::nullopt;
            if (!sma) {
                all = false;
                continue;
            }
            smoothed[i] = *sma;
        }
        if (!all) return std::nullopt;
        // Weights 1 to 4 go from the first to the fourth smoothed rate. For example, four smoothed
        // values of 1 give 10.
        const double kst = smoothed[0] + 2.0 * smoothed[1] + 3.0 * smoothed[2] + 4.0 * smoothed[3];
        // A sum that overflows is kept out of the signal average, so that input gives nothing.
        if (!std::isfinite(kst)) return std::nullopt;
        const auto signal = signal_.update(kst);
        if (!signal) return std::nullopt;
        return std::array{kst, *signal};
    }
    // Branch i first answers after rocs[i] + smas[i] inputs: rocs[i] + 1 for the first rate, then
    // smas[i] − 1 more for its average. The signal then needs signal − 1 more inputs.
    std::size_t warmup() const {
        std::size_t longest = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            longest = std::max(longest, lookbacks_[i].period() + smas_[i].period());
        }
        // For example, ROCs 10/15/20/30 with SMAs 10/10/10/15 give a longest branch of 30 + 15 =
        // 45. With a signal of 9, output starts at 45 + 8 = 53.
        return longest + signal_.period() - 1;
    }

  private:
    std::array<Lookback, 4> lookbacks_;
    std::array<RingSma, 4> smas_;
    RingSma signal_;
};

}  // namespace

BuildResult make_kst(std::size_t roc1, std::size_t roc2, std::size_t roc3, std::size_t roc4,
                     std::size_t sma1, std::size_t sma2, std::size_t sma3, std::size_t sma4,
                     std::size_t signal) {
    const std::array<std::size_t, 9> periods{roc1, roc2, roc3, roc4,  sma1,
                                             sma2, sma3, sma4, signal};
    // All nine periods are checked for zero before any is checked against the upper limit, so a
    // zero is reported ahead of an over-long period wherever each one sits.
    for (const std::size_t n : periods) {
        if (n == 0) return std::unexpected(CoreError::zero_period());
    }
    for (const std::size_t n : periods) {
        if (n > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    }
    return make_scalar<Kst>(std::array{roc1, roc2, roc3, roc4}, std::array{sma1, sma2, sma3, sma4},
                            signal);
}

}  // namespace zentak::core::momentum
