// Moving-average convergence/divergence: the MACD line, its exponential
// signal line and their difference.
#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {
namespace {

// Emits the whole MACD triple each step in the order macd, signal, histogram that `fields` names;
// all state lives in MacdLines.
class MacdIndicator {
  public:
    static constexpr auto fields = MACD_OUTPUTS;

    MacdIndicator(std::size_t fast, std::size_t slow, std::size_t signal)
        : lines_(MacdCore(fast, slow), signal) {}

    std::optional<std::array<double, 3>> step(double x) { return lines_.update(x); }
    std::size_t warmup() const { return lines_.warmup(); }

  private:
    MacdLines<MacdCore> lines_;
};

}  // namespace

// Uses the same check and message as make_macd_histogram, so both members accept exactly the same
// periods.
BuildResult make_macd_indicator(std::size_t fast, std::size_t slow, std::size_t signal) {
    if (const auto error = check_macd_periods(
            fast, slow, "fast period must be strictly less than slow period", signal)) {
        return std::unexpected(*error);
    }
    return make_scalar<MacdIndicator>(fast, slow, signal);
}

}  // namespace zentak::core::momentum
