// New price lines: −1 after n or more higher closes in a row (an extended
// advance), +1 after n or more lower closes in a row.
#include <cstdint>

#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/primitives/select.hpp"

namespace zentak::core::chart_patterns {
namespace {

class NewPriceLines {
  public:
    explicit NewPriceLines(std::size_t n) : n_(n) {}

    // Whether a close is above or below the one before is a coin toss on most
    // data, so the runs and the value are selected without branches.
    std::optional<double> step(const Candle& bar) {
        const double close = bar.close;
        const double previous = previous_;
        previous_ = close;
        if (!seen_) {
            seen_ = true;
            return std::nullopt;
        }
        up_ = select_bits(close > previous, up_ + 1, 0);
        down_ = select_bits(close < previous, down_ + 1, 0);
        return select(up_ >= n_, -1.0, select(down_ >= n_, 1.0, 0.0));
    }
    std::size_t warmup() const { return 2; }

  private:
    std::uint64_t n_;
    std::uint64_t up_ = 0;
    std::uint64_t down_ = 0;
    double previous_ = 0.0;
    bool seen_ = false;
};

}  // namespace

BuildResult make_new_price_lines(std::size_t count) {
    if (const auto error = check_period_at_least(count, 2, "new price lines count must be >= 2")) {
        return std::unexpected(*error);
    }
    return make_bar<NewPriceLines>(count);
}

}  // namespace zentak::core::chart_patterns
