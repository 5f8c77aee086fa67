// Calmar ratio: the window's mean return over the maximum drawdown of the
// equity compounded from its returns. The mean comes from a running sum.
#include "core/indicators/risk/drawdowns.hpp"
#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/window_sums.hpp"

namespace zentak::core::risk {
namespace {

class CalmarRatio {
  public:
    explicit CalmarRatio(std::size_t n) : returns_(n, Itself{}), n_(double(n)) {}

    std::optional<double> step(double r) {
        returns_.push(r);
        if (!returns_.full()) return std::nullopt;
        LargestDrawdown drawdown(1.0);
        for_each_equity(returns_.window(), [&](double, double equity) { drawdown.add(equity); });
        const double largest = drawdown.value();
        if (largest == 0.0) return 0.0;
        return returns_.sum(0) / n_ / largest;
    }
    std::size_t warmup() const { return returns_.period(); }

  private:
    WindowSums<1, Itself> returns_;
    double n_;
};

}  // namespace

BuildResult make_calmar_ratio(std::size_t period) {
    if (const auto error = check_period_at_least(period, 2, "calmar ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    return make_scalar<CalmarRatio>(period);
}

}  // namespace zentak::core::risk
