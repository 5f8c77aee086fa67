#pragma once

#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::bands {

struct Channel {
    double highest;
    double lowest;
};

// The highest high and the lowest low of the last n bars, once n bars were
// seen (or of any pairs of an upper and a lower level).
class ChannelExtremes {
  public:
    explicit ChannelExtremes(std::size_t n) : window_(n), n_(n) {}

    std::optional<Channel> update(const Candle& bar) { return update(bar.high, bar.low); }
    std::optional<Channel> update(double high, double low) {
        window_.update(high, low);
        if (!window_.full()) return std::nullopt;
        return Channel{window_.highest(), window_.lowest()};
    }
    std::size_t period() const { return n_; }

  private:
    HighLowWindow window_;
    std::size_t n_;
};

}  // namespace zentak::core::bands
