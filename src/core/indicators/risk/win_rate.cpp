// Win rate: the share of positive returns in the window, counted as they
// arrive and leave.
#include "core/indicators/risk/risk.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::risk {
namespace {

class WinRate {
  public:
    explicit WinRate(std::size_t n) : returns_(n), n_(double(n)) {}

    std::optional<double> step(double r) {
        const auto evicted = returns_.push(r);
        if (r > 0.0) ++wins_;
        if (evicted && *evicted > 0.0) --wins_;
        if (!returns_.full()) return std::nullopt;
        return double(wins_) / n_;
    }
    std::size_t warmup() const { return returns_.capacity(); }

  private:
    CappedDeque<double> returns_;
    double n_;
    std::size_t wins_ = 0;
};

}  // namespace

BuildResult make_win_rate(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<WinRate>(period);
}

}  // namespace zentak::core::risk
