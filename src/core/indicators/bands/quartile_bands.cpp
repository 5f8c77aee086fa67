// Quartile bands: the upper quartile, the median and the lower quartile of
// the last n closes.
#include "core/indicators/bands/bands.hpp"
#include "core/primitives/sorted_window.hpp"

namespace zentak::core::bands {
namespace {

class QuartileBands {
  public:
    static constexpr auto fields = BAND_OUTPUTS;

    explicit QuartileBands(std::size_t n) : window_(n), n_(n) {}

    std::optional<std::array<double, 3>> step(double x) {
        window_.update(x);
        if (!window_.full()) return std::nullopt;
        return std::array{window_.quantile(0.75), window_.quantile(0.5), window_.quantile(0.25)};
    }
    std::size_t warmup() const { return n_; }

  private:
    SortedWindow window_;
    std::size_t n_;
};

}  // namespace

BuildResult make_quartile_bands(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<QuartileBands>(period);
}

}  // namespace zentak::core::bands
