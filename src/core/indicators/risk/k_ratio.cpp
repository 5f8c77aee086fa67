// K-ratio: the slope of the least-squares line through the cumulated returns
// of the window over the slope's standard error.
#include <cmath>

#include "core/indicators/risk/risk.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::risk {
namespace {

// Abscissas i = 1 … n against c_i, the sum of the i oldest returns.
class KRatioFigure {
  public:
    double operator()(const CappedDeque<double>& returns) {
        const auto n = double(returns.size());
        const double m = (n + 1.0) / 2.0;
        if (sxx_ == 0.0) sxx_ = spread_of_abscissas(returns.size(), m);

        double c_sum = 0.0;
        visit_cumulated(returns, [&](double, double ci) { c_sum += ci; });
        const double c_mean = c_sum / n;

        double sxy = 0.0;
        visit_cumulated(returns, [&](double i, double ci) { sxy += (ci - c_mean) * (i - m); });
        const double b = sxy / sxx_;
        const double a = c_mean - m * b;

        double ssr = 0.0;
        visit_cumulated(returns, [&](double i, double ci) {
            const double e = ci - (i * b + a);
            ssr += e * e;
        });
        if (ssr <= 0.0) return 0.0;
        return b / std::sqrt(ssr / (n - 2.0) / sxx_);
    }

  private:
    // Σ(i − m)², fixed for the period; worked out on the first full window so
    // that a long period costs nothing before its data arrives.
    static double spread_of_abscissas(std::size_t n, double m) {
        double sxx = 0.0;
        for (std::size_t i = 1; i <= n; ++i) {
            const double d = double(i) - m;
            sxx += d * d;
        }
        return sxx;
    }

    template <class Visit>
    static void visit_cumulated(const CappedDeque<double>& returns, Visit&& visit) {
        double c = 0.0;
        double i = 0.0;
        returns.for_each([&](double r) {
            c += r;
            i += 1.0;
            visit(i, c);
        });
    }

    double sxx_ = 0.0;
};

}  // namespace

BuildResult make_k_ratio(std::size_t period) {
    if (const auto error = check_period_at_least(period, 3, "k-ratio needs period >= 3")) {
        return std::unexpected(*error);
    }
    return make_scalar<WindowFigure<KRatioFigure>>(period, KRatioFigure{});
}

}  // namespace zentak::core::risk
