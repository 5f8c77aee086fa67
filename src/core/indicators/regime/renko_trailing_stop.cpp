// Renko trailing stop: a base that moves in whole bricks with the value and
// a stop one brick behind it; the direction flips when the value moves more
// than a brick against the base.
#include <cmath>

#include "core/indicators/regime/regime.hpp"
#include "core/indicators/regime/trailing_stops.hpp"

namespace zentak::core::regime {
namespace {

class RenkoTrailingStop {
  public:
    explicit RenkoTrailingStop(double brick) : brick_(brick) {}

    // The brick count k stays a double and is never converted to an
    // integer. A move of more bricks than a double counts (k infinite) cannot
    // be laid out: that update answers nothing and leaves the base as it was,
    // like a refused input.
    std::optional<double> step(double x) {
        if (!started_) {
            started_ = true;
            base_ = x;
            return x - brick_;
        }
        if (up_) {
            if (x < base_ - brick_) {
                up_ = false;
                base_ = x;
                return x + brick_;
            }
            const double k = std::floor((x - base_) / brick_);
            if (!std::isfinite(k)) return std::nullopt;
            if (k >= 1.0) base_ = base_ + k * brick_;
            return base_ - brick_;
        }
        if (x > base_ + brick_) {
            up_ = true;
            base_ = x;
            return base_ - brick_;
        }
        const double k = std::floor((base_ - x) / brick_);
        if (!std::isfinite(k)) return std::nullopt;
        if (k >= 1.0) base_ = base_ - k * brick_;
        return base_ + brick_;
    }
    std::size_t warmup() const { return 1; }

  private:
    double brick_;
    double base_ = 0.0;
    bool up_ = true;
    bool started_ = false;
};

}  // namespace

BuildResult make_renko_trailing_stop(double brick_size) {
    if (const auto error = check_stop_size(brick_size)) return std::unexpected(*error);
    return make_scalar<RenkoTrailingStop>(brick_size);
}

}  // namespace zentak::core::regime
