// TD D-Wave: numbers the waves between alternating fractal pivots 1 to 8 and
// round again.
#include "core/indicators/chart_patterns/fractals.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

class TdDWave {
  public:
    explicit TdDWave(std::size_t n) : pivots_(n), warmup_(2 * n + 1) {}

    std::optional<double> step(const Candle& bar) {
        // A pivot of the other kind starts a wave; one of the same kind only
        // extends the wave it belongs to.
        if (pivots_.update(bar) == Added::Appended) wave_ = wave_ % 8 + 1;
        if (wave_ == 0) return std::nullopt;
        return double(wave_);
    }
    std::size_t warmup() const { return warmup_; }

  private:
    using Added = chart_patterns::FractalPivots<1>::Added;

    chart_patterns::FractalPivots<1> pivots_;
    std::size_t warmup_;
    unsigned wave_ = 0;
};

}  // namespace

BuildResult make_td_d_wave(std::size_t n) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_bar<TdDWave>(n);
}

}  // namespace zentak::core::sequential
