/*
 * Turns MacdCore's fast-minus-slow spread into percent of the slow average, for both PPO members,
 * and holds the error message both builders pass to check_macd_periods.
 */
#pragma once

#include <cstddef>
#include <optional>

#include "core/indicators/momentum/macd_core.hpp"

namespace zentak::core::momentum {

// Percentage price oscillator: 100·(fast − slow)/slow, 0 when the slow
// average is exactly 0.
class PpoLine {
  public:
    PpoLine(std::size_t fast, std::size_t slow) : core_(fast, slow) {}

    std::optional<double> update(double x) {
        const auto spread = core_.update(x);
        if (!spread) return std::nullopt;
        const double slow = core_.slow();
        // Example: a spread of 1.5 with a slow average of 50 gives 3.
        return slow == 0.0 ? 0.0 : 100.0 * *spread / slow;
    }
    std::size_t warmup() const { return core_.warmup(); }

  private:
    MacdCore core_;
};

inline constexpr std::string_view PPO_FAST_NOT_BELOW_SLOW = "PPO fast period must be < slow period";

}  // namespace zentak::core::momentum
