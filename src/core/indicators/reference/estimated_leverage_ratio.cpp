// Estimated leverage ratio: the close over the reference value, 0 when the
// reference is not positive. Keeps no state.
#include "core/indicators/reference/reference.hpp"

namespace zentak::core::reference {
namespace {

class EstimatedLeverageRatio {
  public:
    std::optional<double> step(double close, double reference) const {
        return reference > 0.0 ? close / reference : 0.0;
    }
    std::size_t warmup() const { return 1; }
};

}  // namespace

BuildResult make_estimated_leverage_ratio() {
    return make_with_reference<EstimatedLeverageRatio>();
}

}  // namespace zentak::core::reference
