#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/candle.hpp"
#include "core/error.hpp"
#include "core/indicators/profiles/profile_histogram.hpp"
#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/high_low_window.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::profiles {

// The window length, then the bin count: each a period.
inline std::optional<CoreError> check_profile(std::size_t n, std::size_t bins) {
    if (const auto error = check_period(n)) return error;
    return check_period(bins);
}

inline constexpr std::string_view VALUE_AREA_PCT_RANGE = "value_area_pct must be in (0, 1]";

// A value area's share of the volume: in (0, 1].
constexpr bool value_area_share(double pct) {
    return pct > 0.0 && pct <= 1.0;
}

struct ProfileBar {
    double high;
    double low;
    double volume;
};

// The last n bars of a profile with the lowest low and highest high among
// them.
class ProfileWindow {
  public:
    explicit ProfileWindow(std::size_t n) : bars_(n), extremes_(n) {}

    void push(const Candle& bar) {
        bars_.push({bar.high, bar.low, bar.volume});
        extremes_.update(bar.high, bar.low);
    }

    bool full() const { return bars_.full(); }
    std::size_t period() const { return bars_.capacity(); }
    double lo() const { return extremes_.lowest(); }
    double hi() const { return extremes_.highest(); }
    const CappedDeque<ProfileBar>& bars() const { return bars_; }

  private:
    CappedDeque<ProfileBar> bars_;
    HighLowWindow extremes_;
};

// The volume histogram of the last n bars over B bins, rebuilt on every bar
// once the window is full.
class VolumeProfileWindow {
  public:
    VolumeProfileWindow(std::size_t n, std::size_t bins) : window_(n), bins_(bins) {}

    // The window's histogram once the window is full, else nothing.
    const VolumeHistogram* update(const Candle& bar) {
        window_.push(bar);
        if (!window_.full()) return nullptr;
        histogram_.start(PriceGrid(window_.lo(), window_.hi(), bins_));
        window_.bars().for_each(
            [this](const ProfileBar& b) { histogram_.add(b.high, b.low, b.volume); });
        return &histogram_;
    }

    std::size_t period() const { return window_.period(); }
    std::size_t bins() const { return bins_; }

  private:
    ProfileWindow window_;
    VolumeHistogram histogram_;
    std::size_t bins_;
};

// The lowest low and the highest high of the last n bars, from the bar that
// fills the window: all that the volume and time-at-price profiles answer.
// Their histograms are not built, since no caller could read them and the
// two prices do not depend on them.
class ProfileRange {
  public:
    static constexpr auto fields = PROFILE_RANGE_OUTPUTS;

    explicit ProfileRange(std::size_t n) : extremes_(n), n_(n) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        extremes_.update(bar.high, bar.low);
        if (!extremes_.full()) return std::nullopt;
        return std::array{extremes_.lowest(), extremes_.highest()};
    }
    std::size_t warmup() const { return n_; }

  private:
    HighLowWindow extremes_;
    std::size_t n_;
};

}  // namespace zentak::core::profiles
