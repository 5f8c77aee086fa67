// Better volume: each bar's volume and range against the other n − 1 bars of
// its window. Climax: range times volume above all of theirs; churn: volume
// per unit of range above all of theirs; low volume: below all of theirs.
#include <limits>

#include "core/indicators/volume/volume.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::volume {
namespace {

class BetterVolume {
  public:
    explicit BetterVolume(std::size_t n)
        : others_(n - 1),
          // A window of one bar has no others; its sliding maxima are never
          // read, and are made for one slot so that they are valid.
          climax_(others_ > 0 ? others_ : 1),
          churn_(others_ > 0 ? others_ : 1),
          negated_volume_(others_ > 0 ? others_ : 1) {}

    std::optional<double> step(const Candle& bar) {
        constexpr double none = -std::numeric_limits<double>::infinity();
        const double range = bar.high - bar.low;
        const double volume = bar.volume;
        const double climax_measure = range * volume;
        // Bars without range take no part in the churn comparison.
        const double churn_measure = range > 0.0 ? volume / range : none;
        const bool warm = seen_ >= others_;
        double code = 0.0;
        // Against an empty set of other bars (n = 1) no comparison holds.
        if (warm && others_ > 0) code = category(bar, climax_measure, churn_measure, volume);
        if (others_ > 0) {
            climax_.update(climax_measure);
            churn_.update(churn_measure);
            negated_volume_.update(-volume);
        }
        if (!warm) {
            ++seen_;
            return std::nullopt;
        }
        return code;
    }
    std::size_t warmup() const { return others_ + 1; }

  private:
    double category(const Candle& bar, double climax_measure, double churn_measure,
                    double volume) const {
        constexpr double none = -std::numeric_limits<double>::infinity();
        const bool climax = climax_measure > climax_.value();
        const bool churn =
            churn_measure != none && churn_.value() != none && churn_measure > churn_.value();
        if (climax && churn) return 4.0;
        if (climax) return bar.close >= bar.open ? 3.0 : -3.0;
        if (churn) return 2.0;
        if (volume < -negated_volume_.value()) return 1.0;
        return 0.0;
    }

    std::size_t others_;
    std::size_t seen_ = 0;
    SlidingMax climax_;
    SlidingMax churn_;
    SlidingMax negated_volume_;
};

}  // namespace

BuildResult make_better_volume(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<BetterVolume>(period);
}

}  // namespace zentak::core::volume
