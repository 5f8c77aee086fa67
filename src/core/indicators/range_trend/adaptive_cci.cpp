// Adaptive CCI: the commodity channel index about an adaptive moving average
// of the typical price, whose speed follows the window's efficiency ratio.
#include <algorithm>
#include <cmath>

#include "core/indicators/range_trend/range_trend.hpp"
#include "core/indicators/range_trend/typical_price.hpp"

namespace zentak::core::range_trend {
namespace {

class AdaptiveCci {
  public:
    explicit AdaptiveCci(std::size_t n) : prices_(n) {}

    std::optional<double> step(const Candle& bar) {
        const double tp = typical_price(bar);
        prices_.push(tp);
        if (!prices_.full()) return std::nullopt;
        if (!has_centre_) {
            double sum = 0.0;
            prices_.for_each([&sum](double v) { sum += v; });
            centre_ = sum / double(prices_.size());
            has_centre_ = true;
        } else {
            const double sc = smoothing();
            centre_ = sc * (tp - centre_) + centre_;
        }
        return channel_index(prices_, centre_);
    }
    std::size_t warmup() const { return prices_.capacity(); }

  private:
    // The squared efficiency-scaled constant between the fast 2/3 and the
    // slow 2/31; the slow one squared on a window that did not move.
    double smoothing() const {
        double volatility = 0.0;
        double previous = prices_.front();
        prices_.for_each([&](double v) {
            volatility += std::fabs(v - previous);
            previous = v;
        });
        if (!(volatility > 0.0)) return 0.004162330905306971;
        const double change = std::fabs(prices_.back() - prices_.front());
        const double er = std::min(change / volatility, 1.0);
        const double sc = er * 0.6021505376344085 + 0.06451612903225806;
        return sc * sc;
    }

    CappedDeque<double> prices_;
    double centre_ = 0.0;
    bool has_centre_ = false;
};

}  // namespace

BuildResult make_adaptive_cci(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "adaptive CCI needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<AdaptiveCci>(period);
}

}  // namespace zentak::core::range_trend
