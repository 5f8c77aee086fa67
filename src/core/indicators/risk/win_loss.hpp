#pragma once

#include <cstddef>

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::risk {

// The gains (positive returns) and losses (negative returns, as magnitudes)
// of a window, summed and counted oldest first.
struct WinLoss {
    double gains = 0.0;
    double losses = 0.0;
    std::size_t wins = 0;
    std::size_t losing = 0;

    // Branch-free: adding 0.0 for the other returns leaves each sum as it was.
    explicit WinLoss(const CappedDeque<double>& returns) {
        double g = 0.0;
        double l = 0.0;
        std::size_t w = 0;
        std::size_t k = 0;
        returns.for_each([&](double r) {
            g += r > 0.0 ? r : 0.0;
            l += r < 0.0 ? -r : 0.0;
            w += r > 0.0;
            k += r < 0.0;
        });
        gains = g;
        losses = l;
        wins = w;
        losing = k;
    }

    // (Σ gains/number of gains)/(Σ losses/number of losses); both counts > 0.
    double average_ratio() const { return (gains / double(wins)) / (losses / double(losing)); }
};

}  // namespace zentak::core::risk
