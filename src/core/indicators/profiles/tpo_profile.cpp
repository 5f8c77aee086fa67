// Time-at-price profile: the price range of the last n bars that the
// time-at-price histogram is laid over. The histogram itself is built by
// SinglePrints, the member that reads it; over a flat window (every high
// equal to every low) it counts all the bars in bin 0.
#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"

namespace zentak::core::profiles {

BuildResult make_tpo_profile(std::size_t period, std::size_t bins) {
    if (const auto error = check_profile(period, bins)) return std::unexpected(*error);
    return make_bar<ProfileRange>(period);
}

}  // namespace zentak::core::profiles
