// Expectancy: the window's mean return in units of its average loss, from
// running sums and a count of the losses.
#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/window_sums.hpp"

namespace zentak::core::risk {
namespace {

class Expectancy {
  public:
    explicit Expectancy(std::size_t n) : sums_(n, ReturnAndLoss{}), n_(double(n)) {}

    std::optional<double> step(double r) {
        const auto evicted = sums_.push(r);
        if (r < 0.0) ++losing_;
        if (evicted && *evicted < 0.0) --losing_;
        if (!sums_.full()) return std::nullopt;
        if (losing_ == 0) return 0.0;
        return (sums_.sum(RETURN) / n_) / (sums_.sum(LOSS) / double(losing_));
    }
    std::size_t warmup() const { return sums_.period(); }

  private:
    static constexpr std::size_t RETURN = 0;
    static constexpr std::size_t LOSS = 1;

    WindowSums<2, ReturnAndLoss> sums_;
    double n_;
    std::size_t losing_ = 0;
};

}  // namespace

BuildResult make_expectancy(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Expectancy>(period);
}

}  // namespace zentak::core::risk
