// Profile shape: where the point of control of the last n bars' volume
// histogram sits, +1 in the top third of the bins, −1 in the bottom third,
// 0 between.
#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"

namespace zentak::core::profiles {
namespace {

class ProfileShape {
  public:
    ProfileShape(std::size_t n, std::size_t bins)
        : profile_(n, bins), bottom_end_(bins / 3), top_start_(bins - bins / 3) {}

    std::optional<double> step(const Candle& bar) {
        const VolumeHistogram* histogram = profile_.update(bar);
        if (!histogram) return std::nullopt;
        const std::size_t poc = point_of_control(histogram->values());
        if (poc >= top_start_) return 1.0;
        if (poc < bottom_end_) return -1.0;
        return 0.0;
    }
    std::size_t warmup() const { return profile_.period(); }

  private:
    VolumeProfileWindow profile_;
    std::size_t bottom_end_;
    std::size_t top_start_;
};

}  // namespace

BuildResult make_profile_shape(std::size_t period, std::size_t bins) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (const auto error = check_period_at_least(bins, 3, "profile shape needs bins >= 3")) {
        return std::unexpected(*error);
    }
    return make_bar<ProfileShape>(period, bins);
}

}  // namespace zentak::core::profiles
