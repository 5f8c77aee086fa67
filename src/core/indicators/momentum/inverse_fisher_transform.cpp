// Inverse Fisher transform: tanh(scale·x).
#include <cmath>

#include "core/indicators/momentum/momentum.hpp"

namespace zentak::core::momentum {
namespace {

class InverseFisherTransform {
  public:
    explicit InverseFisherTransform(double scale) : scale_(scale) {}

    // Each input is mapped on its own into (−1, 1), so output starts on the first input. For
    // example, scale 0.5 and x = 2 give tanh(1) ≈ 0.762.
    std::optional<double> step(double x) { return std::tanh(scale_ * x); }
    std::size_t warmup() const { return 1; }

  private:
    double scale_;
};

}  // namespace

BuildResult make_inverse_fisher_transform(double scale) {
    // The negated test also refuses NaN, because every comparison with NaN is false.
    if (!(std::isfinite(scale) && scale > 0.0)) {
        return std::unexpected(CoreError::invalid_period("scale must be a positive finite number"));
    }
    return make_scalar<InverseFisherTransform>(scale);
}

}  // namespace zentak::core::momentum
