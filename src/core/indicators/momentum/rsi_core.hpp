#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

namespace zentak::core::momentum {

// Wilder's relative strength of the one-step changes of a series. The first
// input only sets the previous value; the averages of gains and losses are
// seeded with the mean of the first n of each (summed in arrival order, so a
// running sum is the same as summing a list of them), then move by
// fma(avg, n − 1, new)·(1/n). First value on input n + 1.
class RsiCore {
  public:
    explicit RsiCore(std::size_t n)
        : n_(n), n_minus_one_(double(n - 1)), inverse_n_(1.0 / double(n)) {}

    std::optional<double> update(double x) {
        if (!has_prev_) {
            prev_ = x;
            has_prev_ = true;
            return std::nullopt;
        }
        const double d = x - prev_;
        prev_ = x;
        const double gain = d > 0.0 ? d : 0.0;
        const double loss = d < 0.0 ? -d : 0.0;
        if (seen_ < n_) {
            gains_ += gain;
            losses_ += loss;
            if (++seen_ < n_) return std::nullopt;
            gains_ /= double(n_);
            losses_ /= double(n_);
        } else {
            gains_ = std::fma(gains_, n_minus_one_, gain) * inverse_n_;
            losses_ = std::fma(losses_, n_minus_one_, loss) * inverse_n_;
        }
        return strength(gains_, losses_);
    }

    // 100·gains/(gains + losses), exactly 50 when both are zero.
    static double strength(double gains, double losses) {
        const double total = gains + losses;
        return total == 0.0 ? 50.0 : 100.0 * gains / total;
    }

    std::size_t warmup() const { return n_ + 1; }

  private:
    std::size_t n_;
    double n_minus_one_;
    double inverse_n_;
    std::size_t seen_ = 0;
    // The sums of the first n gains and losses while seeding, their averages after.
    double gains_ = 0.0;
    double losses_ = 0.0;
    double prev_ = 0.0;
    bool has_prev_ = false;
};

}  // namespace zentak::core::momentum
