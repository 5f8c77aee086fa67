// Accumulation/distribution line.
#include "core/indicators/volume/cumulative_lines.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

class Adl {
  public:
    // Answers on every bar, the first included: the line starts at 0 and adds each bar's
    // money-flow volume.
    std::optional<double> step(const Candle& bar) { return line_.update(bar); }
    std::size_t warmup() const { return 1; }

  private:
    AccumulationDistribution line_;
};

}  // namespace

BuildResult make_adl() {
    return make_bar<Adl>();
}

}  // namespace zentak::core::volume
