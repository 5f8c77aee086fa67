// Sample entropy: −ln(A/B), where B counts the pairs of length-m templates of
// the window that match within r = r_factor·σ and A those of them that still
// match one value further. O(n²) per update: r moves with the window's
// deviation, so every pair of values is compared again.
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

        // Pairs (i, i + d) are walked along each diagonal d with the run of
        // consecutive close values ending at t: the pair starting at t − m + 1
        // matches at length m when the run reaches m, and at length m + 1
        // (starting at t − m) when it passes m. The last position of a
        // diagonal starts no template pair of length m.
        std::uint64_t b = 0;
        std::uint64_t a = 0;
        const std::size_t templates = n - m_;
        for (std::size_t d = 1; d < templates; ++d) {
            const std::size_t end = n - d;
            std::size_t run = 0;
            for (std::size_t t = 0; t < end; ++t) {
                run = std::fabs(x_[t] - x_[t + d]) <= r ? run + 1 : 0;
                b += (t + 1 < end) & (run >= m_);
                a += run > m_;
            }
        }
        if (b == 0) return 0.0;
        if (a > 0) return -std::log(double(a) / double(b));
        return std::log(double(b));
    }

  private:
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
