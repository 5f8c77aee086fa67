#pragma once

#include "core/primitives/capped_deque.hpp"

namespace zentak::core::statistics {

// One pass over a window: its plain sum from the oldest value and whether
// all its values are equal. A window of equal values has no spread, though
// sum/n need not reproduce its value and deviations from that mean would be
// one residue repeated.
struct WindowScan {
    double sum = 0.0;
    bool equal = true;

    explicit WindowScan(const CappedDeque<double>& window) {
        const double first = window.front();
        window.for_each([&](double v) {
            sum += v;
            equal = equal && v == first;
        });
    }
};

}  // namespace zentak::core::statistics
