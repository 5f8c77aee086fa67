// TRIX: the one-step percent change of a triple exponential average.
#include "core/indicators/momentum/momentum.hpp"
#include "core/indicators/momentum/previous.hpp"
#include "core/primitives/ema_chain.hpp"

namespace zentak::core::momentum {
namespace {

class Trix {
  public:
    explicit Trix(std::size_t n) : chain_(n), warmup_(EmaChain<3>::warmup(n) + 1) {}

    std::optional<double> step(double x) {
        const auto stages = chain_.update(x);
        if (!stages) return std::nullopt;
        const double e3 = (*stages)[2];
        const auto prev = prev_.exchange(e3);
        if (!prev) return std::nullopt;
        // Divided before the zero test, so the test is a select and not a
        // branch around the division.
        const double change = 100.0 * (e3 - *prev) / *prev;
        return *prev == 0.0 ? 0.0 : change;
    }
    std::size_t warmup() const { return warmup_; }

  private:
    EmaChain<3> chain_;
    std::size_t warmup_;
    Previous prev_;
};

}  // namespace

BuildResult make_trix(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Trix>(period);
}

}  // namespace zentak::core::momentum
