// True strength index: the one-step change and its magnitude, each smoothed
// by an EMA of the long period and then one of the short period.
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {
namespace {

// EMA_short(EMA_long(x)), the second fed only with values of the first.
class DoubleSmoothed {
  public:
    DoubleSmoothed(std::size_t first, std::size_t second) : first_(first), second_(second) {}

    std::optional<double> update(double x) {
        const auto first = first_.update(x);
        if (!first) return std::nullopt;
        return second_.update(*first);
    }

  private:
    Ema first_;
    Ema second_;
};

class Tsi {
  public:
    Tsi(std::size_t long_period, std::size_t short_period)
        : num_(long_period, short_period),
          den_(long_period, short_period),
          warmup_(long_period + short_period) {}

    std::optional<double> step(double x) {
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        const double m = x - *prev;
        if (!std::isfinite(m)) return std::nullopt;
        const auto num = num_.update(m);
        const auto den = den_.update(std::fabs(m));
        if (!num || !den) return std::nullopt;
        return *den == 0.0 ? 0.0 : 100.0 * *num / *den;
    }
    std::size_t warmup() const { return warmup_; }

  private:
    DoubleSmoothed num_;
    DoubleSmoothed den_;
    std::size_t warmup_;
    Previous prev_;
};

}  // namespace

BuildResult make_tsi(std::size_t long_period, std::size_t short_period) {
    for (const std::size_t n : {long_period, short_period}) {
        if (const auto error = check_period(n)) return std::unexpected(*error);
    }
    return make_scalar<Tsi>(long_period, short_period);
}

}  // namespace zentak::core::momentum
