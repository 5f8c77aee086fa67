// Volume oscillator: the spread of a fast and a slow average volume, as a
// percentage of the slow one.
#include "core/indicators/volume/fast_slow.hpp"
#include "core/indicators/volume/volume.hpp"
#include "core/indicators/volume/volume_weighted.hpp"

namespace zentak::core::volume {
namespace {

class VolumeOscillator {
  public:
    VolumeOscillator(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    std::optional<double> step(const Candle& bar) {
        fast_.push(bar.volume);
        slow_.push(bar.volume);
        if (!slow_.full()) return std::nullopt;
        const double slow = slow_.average();
        if (slow == 0.0) return 0.0;
        return 100.0 * (fast_.average() - slow) / slow;
    }
    std::size_t warmup() const { return slow_.period(); }

  private:
    VolumeAverage fast_;
    VolumeAverage slow_;
};

}  // namespace

BuildResult make_volume_oscillator(std::size_t fast, std::size_t slow) {
    if (const auto error = check_fast_slow(fast, slow, "VolumeOscillator needs fast < slow")) {
        return std::unexpected(*error);
    }
    return make_bar<VolumeOscillator>(fast, slow);
}

}  // namespace zentak::core::volume
