// Williams accumulation/distribution.
#include "core/indicators/volume/cumulative_lines.hpp"
#include "core/indicators/volume/volume.hpp"

namespace zentak::core::volume {
namespace {

// Passes each bar that is_valid accepts to WilliamsAdLine and answers that line's update,
// expecting the first value on the second bar.
class Wad {
  public:
    std::optional<double> step(const Candle& bar) { return line_.update(bar); }
    std::size_t warmup() const { return 2; }

  private:
    WilliamsAdLine line_;
};

}  // namespace

BuildResult make_wad() {
    return make_bar<Wad>();
}

}  // namespace zentak::core::volume
