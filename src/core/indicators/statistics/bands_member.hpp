#pragma once

#include <cstddef>
#include <optional>

#include "core/member.hpp"
#include "core/primitives/bollinger_core.hpp"

namespace zentak::core::statistics {

// A member that reads one figure off the Bollinger bands of the last n
// values: `Figure` turns the bands and the newest value into the answer.
template <class Figure>
class BandsMember {
  public:
    BandsMember(std::size_t n, double k) : bands_(n, k) {}

    std::optional<double> step(double x) {
        const auto bands = bands_.update(x);
        if (!bands) return std::nullopt;
        return Figure{}(*bands, x);
    }
    std::size_t warmup() const { return bands_.period(); }

  private:
    BollingerCore bands_;
};

// The period, then the multiplier, which must be finite and above 0.
template <class Figure>
BuildResult make_bands_member(std::size_t n, double k) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    if (!(k > 0.0)) return std::unexpected(CoreError::non_positive_multiplier());
    return make_scalar<BandsMember<Figure>>(n, k);
}

}  // namespace zentak::core::statistics
