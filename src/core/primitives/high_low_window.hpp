#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "core/primitives/growth.hpp"
#include "core/primitives/select.hpp"

namespace zentak::core {

// The maximum of the last n inputs and how many inputs ago it arrived; of
// equal values the most recent counts. The inputs are cut into blocks of n:
// the window is the end of the previous block and the start of the current
// one, so its maximum is the larger of a suffix maximum of the previous
// block (all computed in one backward pass when that block closed) and the
// running maximum of the current block. Amortised O(1) with no loop that
// depends on the data, unlike a monotonic queue whose pops mispredict.
// Storage grows with the inputs up to n slots.
class SlidingMax {
  public:
    explicit SlidingMax(std::size_t n) : n_(n) {}

    void update(double x) {
        const Slot input{x, count_};
        if (slots_.size() < n_) {
            reserve_one_more(slots_, n_);
            slots_.push_back(input);
        } else {
            // This slot held the previous block's suffix from here on, which
            // no longer reaches into the window.
            slots_[offset_] = input;
        }
        running_ = offset_ == 0 ? input : larger(input, running_);
        if (offset_ + 1 == n_) {
            maximum_ = running_;
            close_block();
            offset_ = 0;
        } else {
            maximum_ = count_ < n_ ? running_ : larger(running_, slots_[offset_ + 1]);
            ++offset_;
        }
        ++count_;
    }

    double value() const { return maximum_.value; }
    // Whether n inputs have arrived, so that the maximum is over a whole window.
    bool full() const { return count_ >= n_; }
    // 0 when the maximum is the newest input.
    std::uint64_t age() const { return count_ - 1 - maximum_.number; }

  private:
    struct Slot {
        double value;
        std::uint64_t number;
    };

    // The newer slot wins a tie.
    static Slot larger(const Slot& newer, const Slot& older) {
        const bool take_newer = newer.value >= older.value;
        return {select(take_newer, newer.value, older.value),
                select_bits(take_newer, newer.number, older.number)};
    }

    // Replaces the block's inputs by their suffix maxima, the later of equal
    // values kept.
    void close_block() {
        Slot best = slots_[n_ - 1];
        for (std::size_t i = n_ - 1; i-- > 0;) {
            best = larger(best, slots_[i]);
            slots_[i] = best;
        }
    }

    std::vector<Slot> slots_;
    std::size_t n_;
    std::size_t offset_ = 0;  // the current input's place in its block
    std::uint64_t count_ = 0;
    Slot running_{0.0, 0};
    Slot maximum_{0.0, 0};
};

// The highest high and the lowest low of the last n bars, each with the
// number of bars since it was made; on a tie the most recent bar wins, as in
// a scan that moves the extreme's position forward on equal values. The lows
// run through a sliding maximum negated, which is exact.
class HighLowWindow {
  public:
    explicit HighLowWindow(std::size_t n) : highs_(n), negated_lows_(n) {}

    void update(double high, double low) {
        highs_.update(high);
        negated_lows_.update(-low);
    }

    bool full() const { return highs_.full(); }
    double highest() const { return highs_.value(); }
    double lowest() const { return -negated_lows_.value(); }
    std::uint64_t highest_age() const { return highs_.age(); }
    std::uint64_t lowest_age() const { return negated_lows_.age(); }

  private:
    SlidingMax highs_;
    SlidingMax negated_lows_;
};

// The same blocked scheme over a column, for the windows of the n values of
// x ending at each row from `first` (at least n - 1) on; of equal values the
// OLDEST counts (which differs only for the two zeros). Blocks of n rows
// start at the first window's start; a window is the end of the previous
// block, whose suffix extremes a backward pass took, and the start of the
// current one, whose prefix extremes the forward pass carries. No branch
// depends on the data. Hands them over a block at a time:
//     emit(row, count, highest, lowest)
// for the windows ending at rows row to row + count - 1.
template <class Emit>
void column_window_extremes(std::span<const double> x, std::size_t n, std::size_t first,
                            Emit&& emit) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::size_t origin = first + 1 - n;
    const double* v = x.data() + origin;
    const std::size_t rows = x.size() - origin;
    // The previous block's extremes after offset o, at o (none at n - 1),
    // and the current block's windows.
    std::vector<double> columns(4 * n);
    double* suffix_highs = columns.data();
    double* suffix_lows = suffix_highs + n;
    double* highs = suffix_lows + n;
    double* lows = highs + n;
    // Takes them for the block at `start`; answers the whole block's.
    const auto close_block = [&](std::size_t start) {
        double high = -inf;
        double low = inf;
        for (std::size_t o = n; o-- > 0;) {
            suffix_highs[o] = high;
            suffix_lows[o] = low;
            const double y = v[start + o];
            high = high > y ? high : y;
            low = low < y ? low : y;
        }
        return std::pair(high, low);
    };
    const auto whole = close_block(0);
    emit(first, 1, &whole.first, &whole.second);
    for (std::size_t start = n; start < rows; start += n) {
        const std::size_t count = std::min(n, rows - start);
        double high = -inf;
        double low = inf;
        for (std::size_t o = 0; o < count; ++o) {
            const double y = v[start + o];
            high = y > high ? y : high;
            low = y < low ? y : low;
            highs[o] = high > suffix_highs[o] ? high : suffix_highs[o];
            lows[o] = low < suffix_lows[o] ? low : suffix_lows[o];
        }
        emit(origin + start, count, static_cast<const double*>(highs),
             static_cast<const double*>(lows));
        if (start + count < rows) close_block(start);
    }
}

}  // namespace zentak::core
