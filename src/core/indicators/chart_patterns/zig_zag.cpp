// Zig-zag: each swing extreme on the bar that confirms it, when the price
// has come back the threshold fraction from it, with +1 for a high and −1 for
// a low.
#include <cmath>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/indicators/chart_patterns/swings.hpp"

namespace zentak::core::chart_patterns {
namespace {

class ZigZag {
  public:
    static constexpr auto fields = ZIG_ZAG_OUTPUTS;

    explicit ZigZag(double threshold) : finder_(threshold) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const auto pivot = finder_.update(bar.high, bar.low);
        if (!pivot) return std::nullopt;
        return std::array{pivot->price, pivot->kind};
    }
    std::size_t warmup() const { return 2; }

  private:
    SwingFinder finder_;
};

}  // namespace

BuildResult make_zig_zag(double threshold) {
    if (!(std::isfinite(threshold) && threshold > 0.0 && threshold < 1.0)) {
        return std::unexpected(
            CoreError::invalid_period("ZigZag threshold must be a finite fraction in (0, 1)"));
    }
    return make_bar<ZigZag>(threshold);
}

}  // namespace zentak::core::chart_patterns
