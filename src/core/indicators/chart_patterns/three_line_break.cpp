// Three-line break: a new line for each close beyond the newest line in the
// current direction; a reversal needs a close beyond every line listed. The
// value is the direction of the lines.
#include "core/indicators/chart_patterns/chart_patterns.hpp"
#include "core/primitives/high_low_window.hpp"

namespace zentak::core::chart_patterns {
namespace {

class ThreeLineBreak {
  public:
    // The listed lines are the last n line closes, so their extremes are
    // those of a window over the lines alone: amortised O(1) per line rather
    // than a scan of the list on every bar.
    explicit ThreeLineBreak(std::size_t n) : lines_(n) {}

    std::optional<double> step(const Candle& bar) {
        const double close = bar.close;
        if (!started_) {
            started_ = true;
            add_line(close);
            return std::nullopt;
        }
        if (direction_ >= 0) {
            if (close > newest_) {
                add_line(close);
                direction_ = 1;
            } else if (close < lines_.lowest()) {
                add_line(close);
                direction_ = -1;
            }
        } else {
            if (close < newest_) {
                add_line(close);
            } else if (close > lines_.highest()) {
                add_line(close);
                direction_ = 1;
            }
        }
        if (direction_ == 0) return std::nullopt;
        return double(direction_);
    }
    std::size_t warmup() const { return 2; }

  private:
    void add_line(double close) {
        lines_.update(close, close);
        newest_ = close;
    }

    HighLowWindow lines_;
    double newest_ = 0.0;
    int direction_ = 0;
    bool started_ = false;
};

}  // namespace

BuildResult make_three_line_break(std::size_t lines) {
    if (const auto error = check_period(lines)) return std::unexpected(*error);
    return make_bar<ThreeLineBreak>(lines);
}

}  // namespace zentak::core::chart_patterns
