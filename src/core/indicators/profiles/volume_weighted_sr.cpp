// Volume-weighted support and resistance: the lows and the highs of the last
// n bars averaged with their volumes as weights; the plain averages when the
// window traded nothing.
#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/guarded_sums.hpp"
#include "core/primitives/period.hpp"

namespace zentak::core::profiles {
namespace {

class VolumeWeightedSr {
  public:
    static constexpr auto fields = SUPPORT_RESISTANCE_OUTPUTS;

    // The sums are recomputed exactly every n bars. Volumes are never
    // negative, so the window's volume is 0 exactly when none of its bars
    // traded: that is decided by counting those bars (a whole number, exact
    // in a running sum), never by a running volume sum, which keeps a residue
    // of large volumes that have left.
    explicit VolumeWeightedSr(std::size_t n) : sums_(n, n), n_(double(n)) {}

    std::optional<std::array<double, 2>> step(const Candle& bar) {
        sums_.push({bar.low * bar.volume, bar.high * bar.volume, bar.volume, bar.low, bar.high,
                    bar.volume > 0.0 ? 1.0 : 0.0});
        if (!sums_.full()) return std::nullopt;
        const double volume = sums_.sum(VOLUME);
        if (sums_.sum(TRADED) == 0.0 || !(volume > 0.0)) {
            return std::array{sums_.sum(LOW) / n_, sums_.sum(HIGH) / n_};
        }
        return std::array{sums_.sum(LOW_VOLUME) / volume, sums_.sum(HIGH_VOLUME) / volume};
    }
    std::size_t warmup() const { return sums_.period(); }

  private:
    enum : std::size_t { LOW_VOLUME, HIGH_VOLUME, VOLUME, LOW, HIGH, TRADED };

    GuardedWindowSums<6> sums_;
    double n_;
};

}  // namespace

BuildResult make_volume_weighted_sr(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<VolumeWeightedSr>(period);
}

}  // namespace zentak::core::profiles
