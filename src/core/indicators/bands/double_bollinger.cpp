// Two pairs of Bollinger bands about one mean: the outer pair k_outer
// standard deviations away, the inner pair k_inner.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/bollinger_core.hpp"

namespace zentak::core::bands {
namespace {

class DoubleBollinger {
  public:
    static constexpr auto fields = DOUBLE_BOLLINGER_OUTPUTS;

    DoubleBollinger(std::size_t n, double k_inner, double k_outer)
        : outer_(n, k_outer), k_inner_(k_inner) {}

    // The outer core, built with k_outer, gives the outer bands, the middle and σ; the inner pair
    // is rebuilt from that same σ, so one window serves both pairs.
    std::optional<std::array<double, 5>> step(double x) {
        const auto b = outer_.update(x);
        if (!b) return std::nullopt;
        const double inner = k_inner_ * b->sigma;
        // Ordered from top to bottom: outer upper, inner upper, middle, inner lower, outer lower.
        return std::array{b->upper, b->middle + inner, b->middle, b->middle - inner, b->lower};
    }
    std::size_t warmup() const { return outer_.period(); }

  private:
    BollingerCore outer_;
    double k_inner_;
};

}  // namespace

BuildResult make_double_bollinger(std::size_t period, double k_inner, double k_outer) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (const auto error = check_multiplier(k_inner)) return std::unexpected(*error);
    if (const auto error = check_multiplier(k_outer)) return std::unexpected(*error);
    // Equal multipliers are refused as well, so whenever σ > 0 the inner pair lies strictly inside
    // the outer one.
    if (!(k_outer > k_inner)) {
        return std::unexpected(
            CoreError::invalid_period("double bollinger requires k_outer > k_inner"));
    }
    return make_scalar<DoubleBollinger>(period, k_inner, k_outer);
}

}  // namespace zentak::core::bands
