// MESA adaptive moving average, with its following average.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/mama_core.hpp"

namespace zentak::core::cycles {
namespace {

class Mama {
  public:
    static constexpr auto fields = MAMA_OUTPUTS;

    Mama(double fast_limit, double slow_limit) : core_(fast_limit, slow_limit) {}

    // Nothing is reported until the core says the averages are due, from the 33rd input; they
    // already move from the 16th, so the first value carries that earlier smoothing.
    std::optional<std::array<double, 2>> step(double x) {
        if (!core_.update(x)) return std::nullopt;
        return std::array{core_.mama(), core_.fama()};
    }
    std::size_t warmup() const { return MamaCore::REPORT_FROM; }

  private:
    MamaCore core_;
};

}  // namespace

BuildResult make_mama(double fast_limit, double slow_limit) {
    // Invalid limits are returned as the error, and the member is not built.
    if (const auto error = check_mama_limits(fast_limit, slow_limit))
        return std::unexpected(*error);
    return make_scalar<Mama>(fast_limit, slow_limit);
}

}  // namespace zentak::core::cycles
