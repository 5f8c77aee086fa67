#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/error.hpp"
#include "core/primitives/smoothers.hpp"

namespace zentak::core::momentum {

// The difference of a fast and a slow exponential average of one series,
// both seeded with the mean of their first inputs. A value exists on an
// update when the fast average answered and the slow one is seeded.
template <class FastAverage, class SlowAverage>
class BasicMacdCore {
  public:
    BasicMacdCore(std::size_t fast, std::size_t slow) : fast_(fast), slow_(slow) {}

    std::optional<double> update(double x) {
        const auto fast = fast_.update(x);
        slow_.update(x);
        if (!fast || !slow_.seeded()) return std::nullopt;
        return *fast - slow_.value();
    }

    // The slow average's value, once seeded.
    double slow() const { return slow_.value(); }

    // The input on which the first value is due.
    std::size_t warmup() const { return std::max(fast_.period(), slow_.period()); }

  private:
    FastAverage fast_;
    SlowAverage slow_;
};

using MacdCore = BasicMacdCore<Ema, Ema>;

// A line and its exponential signal (SMA-seeded over the first n line
// values): (line, signal, line − signal) once the signal is seeded. A missing
// or non-finite line gives nothing and never reaches the signal.
class SignalLine {
  public:
    explicit SignalLine(std::size_t n) : signal_(n) {}

    std::optional<std::array<double, 3>> update(std::optional<double> line) {
        if (!line || !std::isfinite(*line)) return std::nullopt;
        const auto signal = signal_.update(*line);
        if (!signal) return std::nullopt;
        return std::array{*line, *signal, *line - *signal};
    }

    // Line values until the first answer.
    std::size_t period() const { return signal_.period(); }

  private:
    Ema signal_;
};

// The MACD line with its signal line and histogram.
template <class Core>
class MacdLines {
  public:
    MacdLines(Core core, std::size_t signal) : core_(core), signal_(signal) {}

    std::optional<std::array<double, 3>> update(double x) {
        return signal_.update(core_.update(x));
    }
    std::size_t warmup() const { return core_.warmup() + signal_.period() - 1; }

  private:
    Core core_;
    SignalLine signal_;
};

// The checks the MACD-based members share, in their order: a zero period,
// then fast < slow (refused with `fast_not_below_slow`), then every period
// against the upper limit.
template <class... Periods>
std::optional<CoreError> check_macd_periods(std::size_t fast, std::size_t slow,
                                            std::string_view fast_not_below_slow,
                                            Periods... others) {
    for (const std::size_t n : {fast, slow, std::size_t(others)...}) {
        if (n == 0) return CoreError::zero_period();
    }
    if (fast >= slow) return CoreError::invalid_period(fast_not_below_slow);
    for (const std::size_t n : {fast, slow, std::size_t(others)...}) {
        if (n > MAX_PERIOD) return CoreError::invalid_period(PERIOD_TOO_LONG);
    }
    return std::nullopt;
}

}  // namespace zentak::core::momentum
