// Elder's impulse system: +1 when both an EMA and the MACD histogram rose
// strictly since the last update that had both, −1 when both fell, else 0.
#include <algorithm>

#include "core/indicators/momentum/macd_core.hpp"
#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {
namespace {

class ElderImpulse {
  public:
    ElderImpulse(std::size_t ema, std::size_t fast, std::size_t slow, std::size_t signal)
        : ema_(ema), lines_(MacdCore(fast, slow), signal) {}

    std::optional<double> step(double x) {
        const auto ema = ema_.update(x);
        const auto lines = lines_.update(x);
        if (!ema || !lines) return std::nullopt;
        // Index 2 of SignalLine's triple is line − signal, which is the histogram.
        const double histogram = (*lines)[2];
        // The pair is stored before the comparison, so the next update compares against this one.
        // Updates where either answer is missing leave the stored pair untouched.
        const bool had_pair = has_prev_;
        const double prev_ema = prev_ema_;
        const double prev_histogram = prev_histogram_;
        prev_ema_ = *ema;
        prev_histogram_ = histogram;
        has_prev_ = true;
        // The first update that has both answers only records a baseline.
        if (!had_pair) return std::nullopt;
        // Both values must move strictly the same way. For example, a rising EMA with a flat
        // histogram gives 0.
        if (*ema > prev_ema && histogram > prev_histogram) return 1.0;
        if (*ema < prev_ema && histogram < prev_histogram) return -1.0;
        return 0.0;
    }
    // Output starts one input after the later of the EMA and the MACD lines, because the first
    // pair is only stored.
    std::size_t warmup() const { return std::max(ema_.period(), lines_.warmup()) + 1; }

  private:
    Ema ema_;
    MacdLines<MacdCore> lines_;
    double prev_ema_ = 0.0;
    double prev_histogram_ = 0.0;
    bool has_prev_ = false;
};

}  // namespace

BuildResult make_elder_impulse(std::size_t ema, std::size_t fast, std::size_t slow,
                               std::size_t signal) {
    // Fast must be below slow. The EMA and signal periods are checked only for zero and against
    // the upper limit.
    if (const auto error = check_macd_periods(
            fast, slow, "fast period must be strictly less than slow period", ema, signal)) {
        return std::unexpected(*error);
    }
    return make_scalar<ElderImpulse>(ema, fast, slow, signal);
}

}  // namespace zentak::core::momentum
