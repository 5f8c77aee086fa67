// Wilder's relative strength index.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/rsi_core.hpp"

namespace zentak::core::momentum {
namespace {

// A thin wrapper around RsiCore: nothing until input period + 1, for example input 15 for period
// 14.
class Rsi {
  public:
    explicit Rsi(std::size_t n) : core_(n) {}

    std::optional<double> step(double x) { return core_.update(x); }
    std::size_t warmup() const { return core_.warmup(); }

  private:
    RsiCore core_;
};

}  // namespace

// Only the general period check applies; any period it accepts goes straight to RsiCore.
BuildResult make_rsi(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Rsi>(period);
}

}  // namespace zentak::core::momentum
