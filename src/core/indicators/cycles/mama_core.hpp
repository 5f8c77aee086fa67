#pragma once

// The MESA adaptive average and its following average: the smoothing factor
// follows the rate of change of the Hilbert phase, between the slow and fast
// limits.

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/error.hpp"
#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {

class MamaCore {
  public:
    // The input from which mama and fama are reported.
    static constexpr std::uint64_t REPORT_FROM = 33;

    MamaCore(double fast_limit, double slow_limit) : fast_(fast_limit), slow_(slow_limit) {}

    // Feeds x; answers whether mama and fama are due.
    bool update(double x) {
        core_.update(x);
        // The averages move once the in-phase and quadrature parts exist.
        if (core_.count() < HilbertCore::PHASOR_FROM) return false;
        const double in_phase = core_.in_phase();
        double phase = phase_;
        if (std::fabs(in_phase) > 2.220446049250313e-16) {
            phase = std::atan(core_.quadrature() / in_phase) * 57.29577951308232;
        }
        // fmax keeps a NaN phase (from overflowed parts) out of the factor.
        const double delta = std::fmax(phase_ - phase, 1.0);
        const double alpha = std::fmax(fast_ / delta, slow_);
        phase_ = phase;
        mama_ = (1.0 - alpha) * mama_ + alpha * x;
        fama_ = (1.0 - alpha / 2.0) * fama_ + (alpha / 2.0) * mama_;
        return core_.count() >= REPORT_FROM;
    }

    double mama() const { return mama_; }
    double fama() const { return fama_; }

  private:
    HilbertCore core_;
    double fast_;
    double slow_;
    double phase_ = 0.0;
    double mama_ = 0.0;
    double fama_ = 0.0;
};

// The limits both members check: 0 < slow_limit <= fast_limit <= 1.
inline std::optional<CoreError> check_mama_limits(double fast_limit, double slow_limit) {
    if (slow_limit > 0.0 && slow_limit <= fast_limit && fast_limit <= 1.0) return std::nullopt;
    return CoreError::invalid_period(
        "fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
}

}  // namespace zentak::core::cycles
