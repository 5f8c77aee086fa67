#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/indicators/momentum/previous.hpp"

namespace zentak::core::momentum {

// Average gain and loss of one-step changes, seeded with the means of the
// first n of each (summed in arrival order, so a running sum is the same as
// summing a list of them); afterwards a member's rule moves them.
class GainLossAverages {
  public:
    explicit GainLossAverages(std::size_t n) : n_(n) {}

    // Answers whether the averages exist after this change. `move(x, avg)`
    // gives an average's next value once seeded.
    template <class Move>
    bool update(double gain, double loss, Move move) {
        if (seen_ < n_) {
            gains_ += gain;
            losses_ += loss;
            if (++seen_ < n_) return false;
            gains_ /= double(n_);
            losses_ /= double(n_);
            return true;
        }
        gains_ = move(gain, gains_);
        losses_ = move(loss, losses_);
        return true;
    }

    bool seeded() const { return seen_ == n_; }
    std::size_t period() const { return n_; }
    // 100·gains/(gains + losses), exactly 50 when both are zero.
    double strength() const { return strength(gains_, losses_); }
    static double strength(double gains, double losses) {
        const double total = gains + losses;
        return total == 0.0 ? 50.0 : 100.0 * gains / total;
    }

  private:
    std::size_t n_;
    std::size_t seen_ = 0;
    // The sums of the first n gains and losses while seeding, their averages after.
    double gains_ = 0.0;
    double losses_ = 0.0;
};

inline double gain_of(double d) {
    return d > 0.0 ? d : 0.0;
}
inline double loss_of(double d) {
    return d < 0.0 ? -d : 0.0;
}

// Wilder's relative strength of the one-step changes of a series: after the
// seed, each average moves by fma(avg, n − 1, new)·(1/n). First value on
// input n + 1.
class RsiCore {
  public:
    explicit RsiCore(std::size_t n)
        : averages_(n), n_minus_one_(double(n - 1)), inverse_n_(1.0 / double(n)) {}

    std::optional<double> update(double x) {
        const auto prev = prev_.exchange(x);
        if (!prev) return std::nullopt;
        const double d = x - *prev;
        const bool ready = averages_.update(gain_of(d), loss_of(d), [this](double v, double avg) {
            return std::fma(avg, n_minus_one_, v) * inverse_n_;
        });
        if (!ready) return std::nullopt;
        return averages_.strength();
    }

    std::size_t warmup() const { return averages_.period() + 1; }

  private:
    GainLossAverages averages_;
    double n_minus_one_;
    double inverse_n_;
    Previous prev_;
};

}  // namespace zentak::core::momentum
