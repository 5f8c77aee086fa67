// PPO minus its exponential signal line.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/ppo_line.hpp"

namespace zentak::core::momentum {
namespace {

// Hands each PPO result, empty or not, to a SignalLine and reports the third entry of its triple,
// the histogram.
class PpoHistogram {
  public:
    PpoHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
        : line_(fast, slow), signal_(signal) {}

    std::optional<double> step(double x) {
        const auto lines = signal_.update(line_.update(x));
        if (!lines) return std::nullopt;
        return (*lines)[2];
    }
    // The signal needs signal_.period() PPO values, the first arriving at line_.warmup(); a PPO
    // warm-up of 26 with signal 9 gives 34.
    std::size_t warmup() const { return line_.warmup() + signal_.period() - 1; }

  private:
    PpoLine line_;
    SignalLine signal_;
};

}  // namespace

BuildResult make_ppo_histogram(std::size_t fast, std::size_t slow, std::size_t signal) {
    if (const auto error = check_macd_periods(fast, slow, PPO_FAST_NOT_BELOW_SLOW, signal)) {
        return std::unexpected(*error);
    }
    return make_scalar<PpoHistogram>(fast, slow, signal);
}

}  // namespace zentak::core::momentum
