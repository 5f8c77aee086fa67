// Decycler: the close less its two-pole high-pass, so the trend that remains
// once cycles shorter than the period are taken out.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/filters.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::cycles {
namespace {

class Decycler {
  public:
    explicit Decycler(std::size_t period) : highpass_(double(period)) {}

    std::optional<double> step(double x) { return x - highpass_.update(x); }
    std::size_t warmup() const { return 1; }

  private:
    TwoPoleHighpass highpass_;
};

}  // namespace

BuildResult make_decycler(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Decycler>(period);
}

}  // namespace zentak::core::cycles
