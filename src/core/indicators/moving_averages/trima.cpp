// Triangular moving average: an SMA of period floor(n/2) + 1 over an SMA of
// period ceil(n/2).
#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::moving_averages {
namespace {

class Trima {
  public:
    explicit Trima(std::size_t n) : inner_(n - n / 2), outer_(n / 2 + 1), n_(n) {}

    std::optional<double> step(double x) {
        const auto inner = inner_.update(x);
        if (!inner) return std::nullopt;
        return outer_.update(*inner);
    }
    std::size_t warmup() const { return n_; }

  private:
    RingSma inner_;
    RingSma outer_;
    std::size_t n_;
};

}  // namespace

BuildResult make_trima(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Trima>(period);
}

}  // namespace zentak::core::moving_averages
