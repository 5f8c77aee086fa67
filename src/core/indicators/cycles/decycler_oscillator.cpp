// Decycler oscillator: the difference of a fast and a slow decycler.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

class DecyclerOscillator {
  public:
    DecyclerOscillator(std::size_t fast, std::size_t slow)
        : fast_(double(fast)), slow_(double(slow)) {}

    std::optional<double> step(double x) {
        // Both filters see every close, the first included, so their states stay aligned.
        const double fast = fast_.update(x);
        const double slow = slow_.update(x);
        // Each bracket is a decycler, so the result equals the slow high-pass less the fast one.
        // With x 10, fast 0.3 and slow 0.5 it is 9.7 − 9.5 = 0.2.
        return (x - fast) - (x - slow);
    }
    std::size_t warmup() const { return 1; }

  private:
    TwoPoleHighpass fast_;
    TwoPoleHighpass slow_;
};

}  // namespace

// Fails unless 0 < fast < slow and both periods pass the common limit.
BuildResult make_decycler_oscillator(std::size_t fast, std::size_t slow) {
    if (const auto error =
            check_period_pair(fast, slow, "fast period must be strictly less than slow period")) {
        return std::unexpected(*error);
    }
    return make_scalar<DecyclerOscillator>(fast, slow);
}

}  // namespace zentak::core::cycles
