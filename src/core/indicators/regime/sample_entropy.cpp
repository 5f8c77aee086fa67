// Sample entropy: −ln(A/B), where B counts the pairs of length-m templates of
// the window that match within r = r_factor·σ and A those of them that still
// match one value further. O(n²·m) per update: r moves with the window's
// deviation, so every pair is compared again.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/indicators/regime/regime.hpp"
#include "core/primitives/window_figure.hpp"

namespace zentak::core::regime {
namespace {

class SampleEntropyFigure {
  public:
    SampleEntropyFigure(std::size_t m, double r_factor) : m_(m), r_factor_(r_factor) {}

    double operator()(const CappedDeque<double>& window) {
        const std::size_t n = window.size();
        // Sized once, on the first full window.
        if (x_.size() != n) x_.resize(n);
        std::size_t at = 0;
        window.for_each([&](double v) { x_[at++] = v; });

        double sum = 0.0;
        for (const double v : x_) sum += v;
        const double mean = sum / double(n);
        double squares = 0.0;
        for (const double v : x_) squares += (v - mean) * (v - mean);
        const double variance = squares / double(n);
        if (variance == 0.0) return 0.0;
        const double r = std::sqrt(variance) * r_factor_;

        std::uint64_t b = 0;
        std::uint64_t a = 0;
        const std::size_t templates = n - m_;
        for (std::size_t i = 0; i < templates; ++i) {
            for (std::size_t j = i + 1; j < templates; ++j) {
                if (!match(i, j, r)) continue;
                ++b;
                if (std::fabs(x_[i + m_] - x_[j + m_]) <= r) ++a;
            }
        }
        if (b == 0) return 0.0;
        if (a > 0) return -std::log(double(a) / double(b));
        return std::log(double(b));
    }

  private:
    bool match(std::size_t i, std::size_t j, double r) const {
        for (std::size_t k = 0; k < m_; ++k) {
            if (!(std::fabs(x_[i + k] - x_[j + k]) <= r)) return false;
        }
        return true;
    }

    std::size_t m_;
    double r_factor_;
    std::vector<double> x_;  // the window, oldest first
};

}  // namespace

BuildResult make_sample_entropy(std::size_t period, std::size_t m, double r_factor) {
    // Both are held to the window limit before m + 2 is formed, so it cannot wrap.
    if (const auto error = check_period(period)) return std::unexpected(*error);
    if (const auto error = check_period(m)) return std::unexpected(*error);
    if (period < m + 2) {
        return std::unexpected(CoreError::invalid_period("sample entropy needs period >= m + 2"));
    }
    if (!(std::isfinite(r_factor) && r_factor > 0.0)) {
        return std::unexpected(
            CoreError::invalid_parameter("sample entropy r_factor must be finite and positive"));
    }
    return make_scalar<WindowFigure<SampleEntropyFigure>>(period, SampleEntropyFigure(m, r_factor));
}

}  // namespace zentak::core::regime
