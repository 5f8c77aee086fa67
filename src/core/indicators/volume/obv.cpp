// On-balance volume.
#include "core/indicators/volume/cumulative_lines.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

// Hands each bar that passes is_valid to OnBalanceVolume and answers whatever that line's update
// answers, reporting a one-bar warmup.
class Obv {
  public:
    std::optional<double> step(const Candle& bar) { return line_.update(bar); }
    std::size_t warmup() const { return 1; }

  private:
    OnBalanceVolume line_;
};

}  // namespace

BuildResult make_obv() {
    return make_bar<Obv>();
}

}  // namespace zentak::core::volume
