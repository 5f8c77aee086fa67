// Empirical mode decomposition, trend part: the mean of a band-pass over two
// of its periods.
#include <cstdint>

#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

class EmpiricalModeDecomposition {
  public:
    explicit EmpiricalModeDecomposition(std::size_t period)
        : bandpass_(double(period), 1.2566370614359172), window_(2 * period) {}

    std::optional<double> step(double x) {
        const double bp = bandpass_.update(x);
        // A plain running sum: the evicted value out, the new one in.
        if (const auto oldest = window_.push(bp)) sum_ -= *oldest;
        sum_ += bp;
        if (count_ < PEAKS) ++count_;
        // The peak and valley envelopes (the fraction's threshold) do not
        // change the trend value; only the wait for 50 of them remains.
        if (!window_.full() || count_ < PEAKS) return std::nullopt;
        return sum_ / double(window_.capacity());
    }
    std::size_t warmup() const { return window_.capacity() > PEAKS ? window_.capacity() : PEAKS; }

  private:
    static constexpr std::size_t PEAKS = 50;
    Bandpass bandpass_;
    CappedDeque<double> window_;
    double sum_ = 0.0;
    std::size_t count_ = 0;
};

}  // namespace

BuildResult make_empirical_mode_decomposition(std::size_t period, double fraction) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (!(fraction > 0.0 && fraction <= 1.0)) {
        return std::unexpected(CoreError::invalid_period("fraction must be in (0, 1]"));
    }
    return make_scalar<EmpiricalModeDecomposition>(period);
}

}  // namespace zentak::core::cycles
