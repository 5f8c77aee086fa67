// Volume profile: the price range of the last n bars that the volume
// histogram is laid over.
#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"

namespace zentak::core::profiles {

BuildResult make_volume_profile(std::size_t period, std::size_t bins) {
    if (const auto error = check_profile(period, bins)) return std::unexpected(*error);
    return make_bar<ProfileRange>(period);
}

}  // namespace zentak::core::profiles
