// The MACD histogram alone: MACD line minus its exponential signal.
#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {
namespace {

// Wraps MacdLines over MacdCore and reports only the third entry of each triple, the histogram in
// MACD_OUTPUTS order; it declares no `fields` list.
class MacdHistogram {
  public:
    MacdHistogram(std::size_t fast, std::size_t slow, std::size_t signal)
        : lines_(MacdCore(fast, slow), signal) {}

    std::optional<double> step(double x) {
        const auto lines = lines_.update(x);
        // Nothing is emitted until MacdLines has a full triple, which happens at its warm-up.
        if (!lines) return std::nullopt;
        return (*lines)[2];
    }
    std::size_t warmup() const { return lines_.warmup(); }

  private:
    MacdLines<MacdCore> lines_;
};

}  // namespace

// The periods and signal go through check_macd_periods with fast required strictly below slow; any
// error is returned before anything is constructed.
BuildResult make_macd_histogram(std::size_t fast, std::size_t slow, std::size_t signal) {
    if (const auto error = check_macd_periods(
            fast, slow, "fast period must be strictly less than slow period", signal)) {
        return std::unexpected(*error);
    }
    return make_scalar<MacdHistogram>(fast, slow, signal);
}

}  // namespace zentak::core::momentum
