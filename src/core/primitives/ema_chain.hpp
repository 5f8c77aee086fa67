#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/primitives/smoothers.hpp"

namespace zentak::core {

// K exponential averages of one period in series: stage k + 1 is fed only on
// the updates where stage k produced a finite value. Answers the values of
// all stages on the updates where the last stage produced one.
template <std::size_t K>
class EmaChain {
  public:
    explicit EmaChain(std::size_t n) : stages_(make_stages(n, std::make_index_sequence<K>{})) {}

    std::optional<std::array<double, K>> update(double x) {
        std::array<double, K> values;
        double feed = x;
        for (std::size_t k = 0; k < K; ++k) {
            const auto v = stages_[k].update(feed);
            if (!v || !std::isfinite(*v)) return std::nullopt;
            values[k] = *v;
            feed = *v;
        }
        return values;
    }

    // Inputs until the last stage produces its first value.
    static std::size_t warmup(std::size_t n) { return K * n - (K - 1); }

  private:
    template <std::size_t... I>
    static std::array<Ema, K> make_stages(std::size_t n, std::index_sequence<I...>) {
        return {((void)I, Ema(n))...};
    }

    std::array<Ema, K> stages_;
};

// A member whose value mixes the stages of an EmaChain: `Mix` turns the
// stage values into the output.
template <std::size_t K, class Mix>
class ChainedAverage {
  public:
    ChainedAverage(std::size_t n, Mix mix)
        : chain_(n), mix_(mix), warmup_(EmaChain<K>::warmup(n)) {}

    std::optional<double> step(double x) {
        const auto stages = chain_.update(x);
        if (!stages) return std::nullopt;
        return mix_(*stages);
    }
    std::size_t warmup() const { return warmup_; }

  private:
    EmaChain<K> chain_;
    Mix mix_;
    std::size_t warmup_;
};

}  // namespace zentak::core
