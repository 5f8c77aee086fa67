#pragma once

#include <algorithm>
#include <array>

namespace zentak::core::bands {

// A stop on one side of the price, long (below it) or short (above it). On
// each bar it moves only toward the price, to the level the bar offers for
// staying on its side; a close beyond it flips the side, and the stop
// restarts at the level the bar offers for the new side.
class FlippingStop {
  public:
    void start(bool long_side, double stop) {
        long_ = long_side;
        stop_ = stop;
        started_ = true;
    }
    bool started() const { return started_; }
    bool long_side() const { return long_; }

    // `keep`: the bar's level on the current side; `flip`: its level on the
    // other side. Answers whether the side flipped.
    bool update(double close, double keep, double flip) {
        if (long_) {
            stop_ = std::max(stop_, keep);
            if (!(close < stop_)) return false;
        } else {
            stop_ = std::min(stop_, keep);
            if (!(close > stop_)) return false;
        }
        long_ = !long_;
        stop_ = flip;
        return true;
    }

    // The stop and the side as +1 (long) or -1 (short).
    std::array<double, 2> value() const { return {stop_, long_ ? 1.0 : -1.0}; }

  private:
    double stop_ = 0.0;
    bool long_ = true;
    bool started_ = false;
};

// The most favourable price since the side last changed: the highest while
// long, the lowest while short.
class SideExtreme {
  public:
    void reset(double price) { extreme_ = price; }
    double extend(bool long_side, double price) {
        extreme_ = long_side ? std::max(extreme_, price) : std::min(extreme_, price);
        return extreme_;
    }

  private:
    double extreme_ = 0.0;
};

}  // namespace zentak::core::bands
