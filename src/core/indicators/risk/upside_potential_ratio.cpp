// Upside potential ratio: the mean gain above a minimum acceptable return per
// unit of downside deviation below it, from running sums of both.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/indicators/risk/window_sums.hpp"

namespace zentak::core::risk {
namespace {

// max(r − mar, 0) and min(r − mar, 0)².
struct UpsideAndDownside {
    double mar;

    std::array<double, 2> operator()(double r) const {
        const double d = r - mar;
        return {d > 0.0 ? d : 0.0, d < 0.0 ? d * d : 0.0};
    }
};

class UpsidePotentialRatio {
  public:
    UpsidePotentialRatio(std::size_t n, double mar)
        : sums_(n, UpsideAndDownside{mar}), n_(double(n)) {}

    std::optional<double> step(double r) {
        sums_.push(r);
        if (!sums_.full()) return std::nullopt;
        const double downside = sums_.sum(DOWNSIDE) / n_;
        if (downside <= 0.0) return 0.0;
        return (sums_.sum(UPSIDE) / n_) / std::sqrt(downside);
    }
    std::size_t warmup() const { return sums_.period(); }

  private:
    static constexpr std::size_t UPSIDE = 0;
    static constexpr std::size_t DOWNSIDE = 1;

    WindowSums<2, UpsideAndDownside> sums_;
    double n_;
};

}  // namespace

BuildResult make_upside_potential_ratio(std::size_t period, double mar) {
    if (const auto error =
            check_period_at_least(period, 2, "upside potential ratio needs period >= 2")) {
        return std::unexpected(*error);
    }
    if (!std::isfinite(mar))
        return std::unexpected(CoreError::invalid_parameter("mar must be finite"));
    return make_scalar<UpsidePotentialRatio>(period, mar);
}

}  // namespace zentak::core::risk
