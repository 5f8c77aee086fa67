// Percentage price oscillator: the fast-slow EMA spread in percent of the slow EMA.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/ppo_line.hpp"

namespace zentak::core::momentum {
namespace {

class Ppo {
  public:
    Ppo(std::size_t fast, std::size_t slow) : line_(fast, slow) {}

    std::optional<double> step(double x) { return line_.update(x); }
    std::size_t warmup() const { return line_.warmup(); }

  private:
    PpoLine line_;
};

}  // namespace

BuildResult make_ppo(std::size_t fast, std::size_t slow) {
    if (const auto error = check_macd_periods(fast, slow, PPO_FAST_NOT_BELOW_SLOW)) {
        return std::unexpected(*error);
    }
    return make_scalar<Ppo>(fast, slow);
}

}  // namespace zentak::core::momentum
