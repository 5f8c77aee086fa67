// Hilbert phasor: the in-phase and quadrature parts of the detrended price.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

class HtPhasor {
  public:
    static constexpr auto fields = HT_PHASOR_OUTPUTS;

    std::optional<std::array<double, 2>> step(double x) {
        core_.update(x);
        // The first value waits until the period is measured, on seven of each part.
        if (core_.count() < HilbertCore::PERIOD_FROM) return std::nullopt;
        return std::array{core_.in_phase(), core_.quadrature()};
    }
    std::size_t warmup() const { return HilbertCore::PERIOD_FROM; }

  private:
    HilbertCore core_;
};

}  // namespace

BuildResult make_ht_phasor() {
    return make_scalar<HtPhasor>();
}

}  // namespace zentak::core::cycles
