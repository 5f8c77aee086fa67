// TD Combo: the countdown of TD Sequential with stricter countdown bars
// (against the previous bar as well) and no reference close.
#include "core/indicators/sequential/countdown.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {

BuildResult make_td_combo(std::size_t setup_lookback, std::size_t setup_length,
                          std::size_t countdown_lookback, std::size_t countdown_length) {
    return make_count_member<CountdownOnly<ComboRule>>(setup_lookback, setup_length,
                                                       countdown_lookback, countdown_length);
}

}  // namespace zentak::core::sequential
