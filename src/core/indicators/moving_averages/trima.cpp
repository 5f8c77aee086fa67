// Triangular moving average: an SMA of period floor(n/2) + 1 over an SMA of
// period ceil(n/2).
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "core/indicators/moving_averages/moving_averages.hpp"
#include "core/primitives/window_sum.hpp"

namespace zentak::core::moving_averages {
namespace {

class Trima {
  public:
    explicit Trima(std::size_t n) : inner_(n - n / 2), outer_(n / 2 + 1), n_(n) {}

    std::optional<double> step(double x) {
        if (fed_ < inner_.period()) ++fed_;
        const auto inner = inner_.update(x);
        if (!inner) return std::nullopt;
        return outer_.update(*inner);
    }
    std::size_t warmup() const { return n_; }

    // Both averages read their windows from columns: the inner one from x a
    // block at a time, the outer one from the block's inner answers.
    std::optional<std::size_t> run_closes(std::span<const double> x, double* out) {
        constexpr std::size_t kBlock = 4096;
        std::vector<double> inner(std::min(kBlock, x.size()));
        std::optional<std::size_t> last;
        for (std::size_t begin = 0; begin < x.size(); begin += kBlock) {
            const std::size_t count = std::min(kBlock, x.size() - begin);
            // The inner average answers from the value that fills its window.
            const std::size_t p = inner_.period();
            const std::size_t first = fed_ == p ? 0 : std::min(count, p - fed_ - 1);
            fed_ = std::min(p, fed_ + count);
            inner_.run(x.subspan(begin, count), inner.data());
            std::fill(out + begin, out + begin + first, std::numeric_limits<double>::quiet_NaN());
            if (first == count) continue;
            const std::span<const double> answered(inner.data() + first, count - first);
            if (const auto row = outer_.run(answered, out + begin + first)) {
                last = begin + first + *row;
            }
        }
        return last;
    }

  private:
    RingSma inner_;
    RingSma outer_;
    std::size_t n_;
    std::size_t fed_ = 0;  // values the inner average has had, up to its period
};

}  // namespace

BuildResult make_trima(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_scalar<Trima>(period);
}

}  // namespace zentak::core::moving_averages
