// Moving-average envelope: the simple average of the closes and lines a fixed
// fraction of it above and below.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::bands {
namespace {

class MaEnvelope {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    MaEnvelope(std::size_t n, double fraction)
        : sma_(n), above_(1.0 + fraction), below_(1.0 - fraction) {}

    std::optional<std::array<double, 3>> step(double x) {
        const auto s = sma_.update(x);
        if (!s) return std::nullopt;
        return std::array{above_ * *s, *s, below_ * *s};
    }
    std::size_t warmup() const { return sma_.period(); }

  private:
    RingSma sma_;
    double above_;
    double below_;
};

}  // namespace

BuildResult make_ma_envelope(std::size_t period, double fraction) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<MaEnvelope>(period, fraction);
}

}  // namespace zentak::core::bands
