// The cumulative VWAP with bands k volume-weighted standard deviations of
// the typical price away.
#include <algorithm>
#include <cmath>

#include "core/indicators/range_trend/typical_price.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class VwapStdDevBands {
  public:
    static constexpr auto fields = VWAP_BANDS_OUTPUTS;

    explicit VwapStdDevBands(double k) : k_(k) {}

    std::optional<std::array<double, 4>> step(const Candle& bar) {
        const double tp = range_trend::typical_price(bar);
        // The sums are taken about the first typical price, so that a level
        // far from 0 does not cancel away the variance.
        if (!shifted_) {
            shift_ = tp;
            shifted_ = true;
        }
        const double d = tp - shift_;
        weighted_ += bar.volume * d;
        squares_ += bar.volume * (d * d);
        volume_ += bar.volume;
        if (volume_ == 0.0) return std::nullopt;
        const double mean = weighted_ / volume_;
        const double sigma = std::sqrt(std::max(squares_ / volume_ - mean * mean, 0.0));
        const double vwap = shift_ + mean;
        return std::array{vwap + k_ * sigma, vwap, vwap - k_ * sigma, sigma};
    }
    std::size_t warmup() const { return 1; }

  private:
    double k_;
    double shift_ = 0.0;
    bool shifted_ = false;
    double weighted_ = 0.0;
    double squares_ = 0.0;
    double volume_ = 0.0;
};

}  // namespace

BuildResult make_vwap_std_dev_bands(double k) {
    return make_bar<VwapStdDevBands>(k);
}

}  // namespace zentak::core::volume
