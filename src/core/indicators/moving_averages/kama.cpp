// Kaufman adaptive moving average: the smoothing constant follows the
// efficiency ratio (net move over path length) of the last er_period changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/capped_deque.hpp"
#include "core/primitives/column_run.hpp"
#include "core/primitives/lanes.hpp"

namespace zentak::core::moving_averages {
namespace {

class Kama {
  public:
    Kama(std::size_t er_period, std::size_t fast, std::size_t slow)
        : window_(er_period + 1),
          fast_sc_(2.0 / (double(fast) + 1.0)),
          slow_sc_(2.0 / (double(slow) + 1.0)) {}

    std::optional<double> step(double x) {
        window_.push(x);
        if (!window_.full()) return std::nullopt;
        const double oldest = window_.front();
        double volatility = 0.0;
        double previous = oldest;
        window_.for_each([&](double v) {
            volatility += std::fabs(v - previous);
            previous = v;
        });
        const double prev = has_value_ ? value_ : oldest;
        value_ = advance(smoothing(std::fabs(x - oldest), volatility), x, prev);
        has_value_ = true;
        return value_;
    }
    std::size_t warmup() const { return window_.capacity(); }

    // step(x[i]) for every i; once the window holds only values of x, it is
    // read from x, and the ring takes the last window at the end. The moves
    // |x[k] - x[k - 1]| are taken once per chunk of rows; the path lengths of
    // a few windows are summed side by side from them, each in the order
    // step sums it (its first term, |oldest - oldest|, adds nothing to 0.0),
    // and their smoothing constants come before the one chain that needs the
    // previous average. The groups stay small: the chain's waiting steps
    // fill the scheduler, and a long one keeps the next group's sums from
    // overlapping with it. Inlined, so that the batch loop's fma build has
    // its own copy with the shorter instruction forms.
    [[gnu::always_inline]] std::optional<std::size_t> run_closes(std::span<const double> x,
                                                                 double* out) {
        const std::size_t n = window_.capacity();
        std::optional<std::size_t> last;
        std::size_t i = step_rows(x, n, out, last, [this](double v) { return step(v); });
        if (i == x.size()) return last;
        constexpr std::size_t kChunk = 2048;
        constexpr std::size_t kGroups = 2;
        constexpr std::size_t kGroup = kGroups * kLanes;
        std::vector<double> chunk_moves(kChunk + n);
        const double* v = x.data();
        double value = value_;  // a value exists once the window was full
        while (i < x.size()) {
            const std::size_t end = std::min(x.size(), i + kChunk);
            // moves[k] = |v[k] - v[k - 1]| for the moves inside the windows
            // of rows i to end - 1: row r's are those of k = r + 2 - n to r.
            const std::size_t from = i + 2 - n;
            for (std::size_t k = from; k < end; ++k) {
                chunk_moves[k - from] = std::fabs(v[k] - v[k - 1]);
            }
            const double* moves = chunk_moves.data() - from;
            for (; i + kGroup <= end; i += kGroup) {
                std::array<Lanes, kGroups> volatility{};
                for (std::size_t k = i + 2 - n; k <= i; ++k) {
                    for (std::size_t g = 0; g < kGroups; ++g) {
                        volatility[g] += load_lanes(moves + k + kLanes * g);
                    }
                }
                std::array<double, kGroup> sc;
                for (std::size_t g = 0; g < kGroups; ++g) {
                    const std::size_t row = i + kLanes * g;
                    const Lanes direction =
                        abs_lanes(load_lanes(v + row) - load_lanes(v + row + 1 - n));
                    const Lanes lanes = smoothing(direction, volatility[g]);
                    store_lanes(sc.data() + kLanes * g, lanes);
                }
                for (std::size_t j = 0; j < kGroup; ++j) {
                    value = advance(sc[j], v[i + j], value);
                    out[i + j] = value;
                }
            }
            for (; i < end; ++i) {
                double volatility = 0.0;
                for (std::size_t k = i + 2 - n; k <= i; ++k) volatility += moves[k];
                value = advance(smoothing(std::fabs(v[i] - v[i + 1 - n]), volatility), v[i], value);
                out[i] = value;
            }
        }
        value_ = value;
        for (std::size_t k = x.size() - n; k < x.size(); ++k) window_.push(x[k]);
        return x.size() - 1;
    }

  private:
    // The smoothing constant from the window's net move and path length, for
    // one window or for lanes of them.
    template <class T>
    [[gnu::always_inline]] T smoothing(T direction, T volatility) const {
        // Divided first and chosen after, so that lanes need no branch.
        const T ratio = direction / volatility;
        const T er = volatility != 0.0 ? ratio : T{};
        const T root = (fast_sc_ - slow_sc_) * er + slow_sc_;
        return root * root;
    }
    static double advance(double sc, double x, double prev) { return sc * (x - prev) + prev; }

    CappedDeque<double> window_;
    double fast_sc_;
    double slow_sc_;
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace

BuildResult make_kama(std::size_t er_period, std::size_t fast, std::size_t slow) {
    if (er_period == 0 || fast == 0 || slow == 0) return std::unexpected(CoreError::zero_period());
    if (fast >= slow) {
        return std::unexpected(
            CoreError::invalid_period("KAMA fast period must be strictly less than slow"));
    }
    // The window holds er_period + 1 values, so it gets the common upper limit.
    if (er_period > MAX_PERIOD) return std::unexpected(CoreError::invalid_period(PERIOD_TOO_LONG));
    return make_scalar<Kama>(er_period, fast, slow);
}

}  // namespace zentak::core::moving_averages
