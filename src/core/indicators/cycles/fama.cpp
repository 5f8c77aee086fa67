// Following adaptive moving average: the slower companion of the MESA
// adaptive average.
#include "core/indicators/cycles/cycles.hpp"
#include "core/indicators/cycles/mama_core.hpp"

namespace zentak::core::cycles {
namespace {

class Fama {
  public:
    Fama(double fast_limit, double slow_limit) : core_(fast_limit, slow_limit) {}

    std::optional<double> step(double x) {
        if (!core_.update(x)) return std::nullopt;
        return core_.fama();
    }
    std::size_t warmup() const { return MamaCore::REPORT_FROM; }

  private:
    MamaCore core_;
};

}  // namespace

BuildResult make_fama(double fast_limit, double slow_limit) {
    if (const auto error = check_mama_limits(fast_limit, slow_limit))
        return std::unexpected(*error);
    return make_scalar<Fama>(fast_limit, slow_limit);
}

}  // namespace zentak::core::cycles
