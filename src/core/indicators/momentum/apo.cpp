// Absolute price oscillator: fast EMA minus slow EMA.
#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {
namespace {

class Apo {
  public:
    Apo(std::size_t fast, std::size_t slow) : core_(fast, slow) {}

    // This passes MacdCore's answer through. There is nothing until the fast EMA answers and the
    // slow one is seeded; after that the value is fast minus slow.
    std::optional<double> step(double x) { return core_.update(x); }
    std::size_t warmup() const { return core_.warmup(); }

  private:
    MacdCore core_;
};

}  // namespace

BuildResult make_apo(std::size_t fast, std::size_t slow) {
    // A zero period is refused first, then fast >= slow with the APO message, then any period over
    // the upper limit.
    if (const auto error =
            check_macd_periods(fast, slow, "APO fast period must be strictly less than slow")) {
        return std::unexpected(*error);
    }
    return make_scalar<Apo>(fast, slow);
}

}  // namespace zentak::core::momentum
