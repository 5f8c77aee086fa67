// Disparity index: the distance of x from its SMA in percent of the SMA.
#include <cstdint>

#include "core/indicators/momentum/momentum.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::momentum {
namespace {

class DisparityIndex {
  public:
    explicit DisparityIndex(std::size_t n)
        : sum_(n, 16 * static_cast<std::uint64_t>(n)), n_(double(n)) {}

    std::optional<double> step(double x) {
        const auto& window = sum_.window();
        if (window.full()) nonzero_ -= window.front() != 0.0;
        nonzero_ += x != 0.0;
        sum_.push(x);
        if (!sum_.full()) return std::nullopt;
        // A window of zeros averages to exactly 0, whatever residue the
        // running sum kept from the values that left it.
        const double sma = nonzero_ == 0 ? 0.0 : sum_.sum() / n_;
        return sma == 0.0 ? 0.0 : 100.0 * (x - sma) / sma;
    }
    std::size_t warmup() const { return sum_.period(); }

  private:
    WindowSum sum_;
    double n_;
    std::size_t nonzero_ = 0;
};

}  // namespace

BuildResult make_disparity_index(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<DisparityIndex>(period);
}

}  // namespace zentak::core::momentum
