#pragma once

// Volume-weighted sums of a price: cumulative, and over a window of the last
// n bars.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/range_trend/typical_price.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::volume {

// Σ price·volume and Σ volume since the last clear.
class PriceVolumeSums {
  public:
    void add(double price, double volume) {
        weighted_ += price * volume;
        volume_ += volume;
    }
    void clear() {
        weighted_ = 0.0;
        volume_ = 0.0;
    }

    // Σ price·volume / Σ volume; nothing while the volume is 0. Volumes are
    // never negative, so their sum is 0 only when every one of them is.
    std::optional<double> average() const {
        if (volume_ == 0.0) return std::nullopt;
        return weighted_ / volume_;
    }

  private:
    double weighted_ = 0.0;
    double volume_ = 0.0;
};

// The volume-weighted average of the typical price from the first bar.
class CumulativeVwap {
  public:
    std::optional<double> step(const Candle& bar) {
        sums_.add(range_trend::typical_price(bar), bar.volume);
        return sums_.average();
    }
    std::size_t warmup() const { return 1; }

  private:
    PriceVolumeSums sums_;
};

// The last n (price, volume) pairs with Σ price·volume, Σ volume and Σ price,
// recomputed exactly every `recompute_every` pushes. The sums are settled
// before they are read, so a window of zero volumes is seen as one even after
// large volumes have left it.
class PriceVolumeWindow {
  public:
    PriceVolumeWindow(std::size_t n, std::uint64_t recompute_every)
        : sums_(n, recompute_every), n_(double(n)) {}

    void push(double price, double volume) { sums_.push({price * volume, volume, price}); }

    bool full() const { return sums_.full(); }
    std::size_t period() const { return sums_.period(); }

    // Σ price·volume / Σ volume; nothing while the window's volume is 0.
    std::optional<double> weighted_average() {
        const double volume = sums_.settled(VOLUME);
        const double weighted = sums_.settled(WEIGHTED);
        if (volume == 0.0) return std::nullopt;
        return weighted / volume;
    }
    // Σ price / n over a full window.
    double mean_price() const { return sums_.sum(PRICE) / n_; }

  private:
    static constexpr std::size_t WEIGHTED = 0, VOLUME = 1, PRICE = 2;

    GuardedWindowSums<3> sums_;
    double n_;
};

// The simple average of the last n volumes, its sum recomputed exactly every
// 16 windows as a ring average's is, and settled before it is read so that a
// window of zero volumes averages exactly 0.
class VolumeAverage {
  public:
    explicit VolumeAverage(std::size_t n) : sums_(n, 16 * std::uint64_t(n)), n_(double(n)) {}

    void push(double volume) { sums_.push({volume}); }
    bool full() const { return sums_.full(); }
    std::size_t period() const { return sums_.period(); }
    double average() { return sums_.settled(0) / n_; }

  private:
    GuardedWindowSums<1> sums_;
    double n_;
};

}  // namespace zentak::core::volume
