#pragma once

// The flat containers of a symbol's fold: book sides and the footprint kept
// as sorted vectors, keyed by decimal price (compared numerically, so 1.5 and
// 1.50 are one key, which keeps the text of the price that made it).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "decimal/decimal.hpp"
#include "market/events.hpp"

namespace zentak::engine {

// One side of a book, sorted with the best price at the back, where a book
// changes most: bids ascending, asks descending.
template <bool Asks>
class BookSide {
  public:
    void clear() { levels_.clear(); }
    bool empty() const { return levels_.empty(); }
    std::size_t size() const { return levels_.size(); }
    const Decimal& best_price() const { return levels_.back().price; }

    // Inserts the price with this quantity, or replaces the quantity of the
    // level already there.
    void set(const market::BookLevel& level) {
        const auto at = position(level.price);
        if (at != levels_.end() && at->price == level.price) {
            at->quantity = level.quantity;
        } else {
            levels_.insert(at, level);
        }
    }

    // Removes the price's level, if there is one.
    void erase(const Decimal& price) {
        const auto at = position(price);
        if (at != levels_.end() && at->price == price) levels_.erase(at);
    }

    // The levels from the best one on.
    auto best_first() const { return levels_.rbegin(); }
    auto worst_end() const { return levels_.rend(); }

  private:
    // Whether price a sorts before price b: further from the best price.
    static bool before(const Decimal& a, const Decimal& b) { return Asks ? b < a : a < b; }

    // The first level whose price does not sort before `price`.
    std::vector<market::BookLevel>::iterator position(const Decimal& price) {
        return std::lower_bound(levels_.begin(), levels_.end(), price,
                                [](const market::BookLevel& level, const Decimal& p) {
                                    return before(level.price, p);
                                });
    }

    std::vector<market::BookLevel> levels_;
};

// Traded volume per price and aggressor side, ascending by price. Rows live
// in the middle of their storage with room at both ends: a walking price
// mostly adds new highs and new lows, which then move nothing.
class Footprint {
  public:
    struct Row {
        Decimal price;
        Decimal buy;
        Decimal sell;
    };

    // The row of `price`, created with both volumes zero when there is none.
    Row& at(const Decimal& price) {
        // Trades come in runs at one price: try the last row found first.
        if (last_ < end_ && rows_[last_].price == price) return rows_[last_];
        const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = rows_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto it = std::lower_bound(
            first, last, price, [](const Row& row, const Decimal& p) { return row.price < p; });
        std::size_t i = static_cast<std::size_t>(it - rows_.begin());
        if (it == last || it->price != price) i = insert(i, price);
        last_ = i;
        return rows_[i];
    }

    std::size_t size() const { return end_ - begin_; }
    // Rows from the highest price down.
    auto highest_first() const {
        return rows_.rbegin() + static_cast<std::ptrdiff_t>(rows_.size() - end_);
    }

  private:
    // A new row for `price` before storage index i; answers the row's index.
    std::size_t insert(std::size_t i, const Decimal& price) {
        if (begin_ == 0 && end_ == rows_.size()) {
            const std::size_t offset = i - begin_;
            grow();
            i = begin_ + offset;
        }
        const bool room_below = begin_ > 0;
        const bool room_above = end_ < rows_.size();
        // Move whichever part is shorter, where there is room.
        if (room_below && (i - begin_ <= end_ - i || !room_above)) {
            std::move(rows_.begin() + static_cast<std::ptrdiff_t>(begin_),
                      rows_.begin() + static_cast<std::ptrdiff_t>(i),
                      rows_.begin() + static_cast<std::ptrdiff_t>(begin_ - 1));
            --begin_;
            --i;
        } else {
            std::move_backward(rows_.begin() + static_cast<std::ptrdiff_t>(i),
                               rows_.begin() + static_cast<std::ptrdiff_t>(end_),
                               rows_.begin() + static_cast<std::ptrdiff_t>(end_ + 1));
            ++end_;
        }
        rows_[i] = Row{price, Decimal(), Decimal()};
        return i;
    }

    // Doubles the storage, the rows in its middle.
    void grow() {
        const std::size_t count = size();
        std::vector<Row> rows(std::max<std::size_t>(16, 2 * rows_.size()));
        const std::size_t begin = (rows.size() - count) / 2;
        std::copy(rows_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  rows_.begin() + static_cast<std::ptrdiff_t>(end_),
                  rows.begin() + static_cast<std::ptrdiff_t>(begin));
        rows_ = std::move(rows);
        begin_ = begin;
        end_ = begin + count;
        last_ = end_;
    }

    std::vector<Row> rows_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t last_ = 0;  // index of the last row found
};

}  // namespace zentak::engine
