// Zero-lag EMA: an EMA of 2·x − x(t − lag), lag = floor((n − 1)/2).
#include "core/indicators/moving_averages/zlema.hpp"

#include "core/indicators/moving_averages/moving_averages.hpp"

namespace zentak::core::moving_averages {

BuildResult make_zlema(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Zlema>(period);
}

}  // namespace zentak::core::moving_averages
