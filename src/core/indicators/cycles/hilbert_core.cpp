#include "core/indicators/cycles/hilbert_core.hpp"

namespace zentak::core::cycles {
namespace {

// sin(2πj/k) and cos(2πj/k) for cycle lengths k = 1 … 50 and j < k.
struct PhaseTables {
    double sin[HilbertCore::LOOKBACK + 1][HilbertCore::LOOKBACK];
    double cos[HilbertCore::LOOKBACK + 1][HilbertCore::LOOKBACK];
};

// A plain function, not a lambda: a lambda is constexpr and the compiler may
// then fold the table at build time with sin and cos rounded differently (in
// the last bit) from the ones every other member calls at run time.
PhaseTables build_phase_tables() {
    PhaseTables t{};
    for (std::size_t k = 1; k <= HilbertCore::LOOKBACK; ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            const double angle = TWO_PI * double(j) / double(k);
            t.sin[k][j] = std::sin(angle);
            t.cos[k][j] = std::cos(angle);
        }
    }
    return t;
}

// Built once per process on first use (the initialisation of a local static
// is thread-safe) and only read afterwards.
const PhaseTables& phase_tables() {
    static const PhaseTables tables = build_phase_tables();
    return tables;
}

}  // namespace

CyclePhase cycle_phase(const HilbertCore& core) {
    const double smooth_period = core.smooth_period();
    const std::size_t held = core.smooth_held();
    // Range-checked before the conversion: the rounded period is limited to
    // [1, held] (a NaN period counts as 1).
    const double rounded = std::floor(smooth_period + 0.5);
    const std::size_t k = rounded >= double(held) ? held
                          : rounded >= 1.0        ? std::size_t(rounded)
                                                  : 1;
    const PhaseTables& tables = phase_tables();
    double real = 0.0;
    double imag = 0.0;
    for (std::size_t j = 0; j < k; ++j) {
        const double s = core.smooth(j);
        real += tables.sin[k][j] * s;
        imag += tables.cos[k][j] * s;
    }
    double phase;
    if (std::fabs(imag) > 0.001) {
        phase = std::atan(real / imag) * 57.29577951308232 + 90.0;
    } else {
        phase = real < 0.0 ? 0.0 : 180.0;
    }
    phase += 360.0 / smooth_period;
    if (imag < 0.0) phase += 180.0;
    if (phase > 315.0) phase -= 360.0;
    return {phase, k};
}

}  // namespace zentak::core::cycles
