#pragma once

#include <algorithm>
#include <array>

#include "core/candle.hpp"
#include "core/indicators/price_transforms/avg_price.hpp"
#include "core/indicators/price_transforms/bar_measure.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::bar_oscillators {

// Heikin-Ashi candles: each opens at the midpoint of the previous candle's
// open and close (the first at that of its own bar's) and closes at the mean
// of its bar's four prices; its high and low take in both.
class HeikinAshiCandles {
  public:
    struct Candle4 {
        double open, high, low, close;
    };

    // The candle of a bar's open, high, low and close (the other fields are
    // not read).
    Candle4 update(const Candle& prices) {
        const double open =
            started_ ? midpoint(open_, close_) : midpoint(prices.open, prices.close);
        // The four-price mean, kept finite where the plain sum would overflow.
        const double close =
            price_transforms::without_overflow<price_transforms::avg_price>(prices);
        open_ = open;
        close_ = close;
        started_ = true;
        return {open, std::max(prices.high, std::max(open, close)),
                std::min(prices.low, std::min(open, close)), close};
    }

  private:
    double open_ = 0.0;
    double close_ = 0.0;
    bool started_ = false;
};

}  // namespace zentak::core::bar_oscillators
