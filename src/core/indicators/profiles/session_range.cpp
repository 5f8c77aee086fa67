// Session ranges: the high − low of the current day's Asian (hours 0–7),
// European (8–15) and American (16–23) blocks, 0 for a block not yet begun
// that day; hours and days on a clock moved by the offset.
#include <algorithm>

#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/session_clock.hpp"

namespace zentak::core::profiles {
namespace {

class SessionRange {
  public:
    static constexpr auto fields = SESSION_RANGE_OUTPUTS;

    explicit SessionRange(std::int32_t offset_minutes) : clock_(offset_minutes) {}

    std::optional<std::array<double, 3>> step(const Candle& bar) {
        if (days_.crossed(clock_.day(bar.timestamp))) blocks_ = {};
        Block& block = blocks_[std::size_t(clock_.hour(bar.timestamp) / 8)];
        block.high = block.started ? std::max(block.high, bar.high) : bar.high;
        block.low = block.started ? std::min(block.low, bar.low) : bar.low;
        block.started = true;
        return std::array{blocks_[0].range(), blocks_[1].range(), blocks_[2].range()};
    }
    std::size_t warmup() const { return 1; }

  private:
    struct Block {
        double high = 0.0;
        double low = 0.0;
        bool started = false;
        double range() const { return started ? high - low : 0.0; }
    };

    SessionClock clock_;
    DayBoundary days_;
    std::array<Block, 3> blocks_{};
};

}  // namespace

BuildResult make_session_range(std::int32_t offset_minutes) {
    return make_bar<SessionRange>(offset_minutes);
}

}  // namespace zentak::core::profiles
