#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>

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

    // update(x[i]) for the rows from `i` on, while every stage is seeded
    // and stays finite, with the stage values in registers; emit(i, values)
    // takes each row's values. Answers the first row not run: the end of x,
    // or a row whose update makes a stage non-finite, left to update().
    template <class Emit>
    [[gnu::always_inline]] std::size_t run(std::span<const double> x, std::size_t i, Emit&& emit) {
        if (!stages_[K - 1].seeded()) return i;
        std::array<double, K> values;
        for (std::size_t k = 0; k < K; ++k) values[k] = stages_[k].value();
        // A stage fed a non-finite value is non-finite (alpha > 0), so the
        // last stage is finite exactly when every stage is.
        const auto finite = [](double v) { return v - v == 0.0; };
        if (!finite(values[K - 1])) return i;
        const ExponentialRule rule = stages_[0].rule();
        for (; i < x.size(); ++i) {
            std::array<double, K> next;
            double feed = x[i];
            for (std::size_t k = 0; k < K; ++k) {
                next[k] = rule(feed, values[k]);
                feed = next[k];
            }
            if (!finite(feed)) break;
            values = next;
            emit(i, values);
        }
        for (std::size_t k = 0; k < K; ++k) stages_[k].resume(values[k]);
        return i;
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

    // step(x[i]) for every i: the chain runs in registers wherever it can,
    // and step takes the rows before it is seeded and any row that makes a
    // stage non-finite. Inlined, so the fused multiply-adds compile to the
    // caller's instructions.
    [[gnu::always_inline]] std::optional<std::size_t> run_closes(std::span<const double> x,
                                                                 double* out) {
        const Mix mix = mix_;
        std::optional<std::size_t> last;
        std::size_t i = 0;
        while (i < x.size()) {
            const std::size_t from = i;
            i = chain_.run(x, i, [&](std::size_t row, const std::array<double, K>& values) {
                out[row] = mix(values);
            });
            if (i > from) last = i - 1;
            if (i == x.size()) break;
            const auto answer = step(x[i]);
            out[i] = answer ? *answer : std::numeric_limits<double>::quiet_NaN();
            if (answer) last = i;
            ++i;
        }
        return last;
    }

  private:
    EmaChain<K> chain_;
    Mix mix_;
    std::size_t warmup_;
};

}  // namespace zentak::core
