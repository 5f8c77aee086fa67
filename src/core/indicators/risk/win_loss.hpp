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

    explicit WinLoss(const CappedDeque<double>& returns) {
        returns.for_each([this](double r) {
            if (r > 0.0) {
                gains += r;
                ++wins;
            } else if (r < 0.0) {
                losses += -r;
                ++losing;
            }
        });
    }

    // (Σ gains/number of gains)/(Σ losses/number of losses); both counts > 0.
    double average_ratio() const { return (gains / double(wins)) / (losses / double(losing)); }
};

}  // namespace zentak::core::risk
