#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/range_trend/previous_bar.hpp"
#include "core/primitives/select.hpp"
#include "core/primitives/smoothers.hpp"
#include "core/primitives/true_range.hpp"
#include "core/primitives/wilder.hpp"

namespace zentak::core::range_trend {

// Wilder running sums of the true range and of the plus and minus directional
// movements, all three seeded together.
struct DirectionalSums {
    double range;
    double plus;
    double minus;
};

// Directional movement of each bar against the one before it. The first bar
// only becomes the previous bar; the sums of period n are due from bar n + 1.
class DirectionalMovement {
  public:
    explicit DirectionalMovement(std::size_t n) : range_(n), plus_(n), minus_(n) {}

    std::optional<DirectionalSums> update(const Candle& bar) {
        if (!previous_.exists) {
            previous_.remember(bar);
            return std::nullopt;
        }
        const double tr = true_range(bar, previous_.close);
        const double up = bar.high - previous_.high;
        const double down = previous_.low - bar.low;
        previous_.remember(bar);
        const auto range = range_.update(tr);
        const auto plus = plus_.update(select((up > down) & (up > 0.0), up, 0.0));
        const auto minus = minus_.update(select((down > up) & (down > 0.0), down, 0.0));
        if (!range) return std::nullopt;
        return DirectionalSums{*range, *plus, *minus};
    }

    // The bar on which the first sums are due.
    std::size_t warmup() const { return range_.period() + 1; }

  private:
    WilderSum range_;
    WilderSum plus_;
    WilderSum minus_;
    PreviousBar previous_;
};

// 100 · S(±DM)/S(TR), 0 when the smoothed range is 0.
inline double directional_index(double movement, double range) {
    return range == 0.0 ? 0.0 : 100.0 * movement / range;
}

// 100 · |+DI − −DI|/(+DI + −DI), 0 when the sum is 0.
inline double directional_spread(double plus_di, double minus_di) {
    const double sum = plus_di + minus_di;
    return sum == 0.0 ? 0.0 : 100.0 * std::fabs(plus_di - minus_di) / sum;
}

// A single-output member on the directional sums: `Pick` turns them into the
// answer (a sum itself, an index or their spread).
template <class Pick>
class DirectionalMember {
  public:
    explicit DirectionalMember(std::size_t n) : movement_(n) {}

    std::optional<double> step(const Candle& bar) {
        const auto sums = movement_.update(bar);
        if (!sums) return std::nullopt;
        return Pick{}(*sums);
    }
    std::size_t warmup() const { return movement_.warmup(); }

  private:
    DirectionalMovement movement_;
};

// +DI, −DI and the average directional index, the Wilder average (plain form)
// of the spreads; the first average is due on bar 2n.
class AdxCore {
  public:
    explicit AdxCore(std::size_t n) : movement_(n), adx_(n) {}

    std::optional<std::array<double, 3>> update(const Candle& bar) {
        const auto sums = movement_.update(bar);
        if (!sums) return std::nullopt;
        const double plus_di = directional_index(sums->plus, sums->range);
        const double minus_di = directional_index(sums->minus, sums->range);
        const auto adx = adx_.update(directional_spread(plus_di, minus_di));
        if (!adx) return std::nullopt;
        return std::array{plus_di, minus_di, *adx};
    }

    std::size_t period() const { return adx_.period(); }
    std::size_t warmup() const { return 2 * adx_.period(); }

  private:
    DirectionalMovement movement_;
    WilderSmoother adx_;
};

}  // namespace zentak::core::range_trend
