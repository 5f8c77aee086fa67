// Elastic volume-weighted moving average: each bar moves the value toward
// its close by its share of the volume of the last n bars.
#include "core/indicators/volume/volume.hpp"
#include "core/primitives/guarded_sums.hpp"

namespace zentak::core::volume {
namespace {

class Evwma {
  public:
    explicit Evwma(std::size_t n) : volumes_(n, 16 * std::uint64_t(n)) {}

    std::optional<double> step(const Candle& bar) {
        volumes_.push({bar.volume});
        if (!volumes_.full()) return std::nullopt;
        // Settled: volumes that left must not leave a residue that passes for
        // volume in the window.
        const double total = volumes_.settled(0);
        const double previous = has_value_ ? value_ : bar.close;
        value_ = total > 0.0 ? (bar.volume * bar.close + (total - bar.volume) * previous) / total
                             : previous;
        has_value_ = true;
        return value_;
    }
    std::size_t warmup() const { return volumes_.period(); }

  private:
    GuardedWindowSums<1> volumes_;
    double value_ = 0.0;
    bool has_value_ = false;
};

}  // namespace

BuildResult make_evwma(std::size_t period) {
    if (const auto error = check_period(period)) return std::unexpected(*error);
    return make_bar<Evwma>(period);
}

}  // namespace zentak::core::volume
