// Naked point of control: the bars are cut into consecutive blocks of n; each
// full block leaves the centre of its volume point of control behind, and a
// left price stays "naked" until a later bar's range reaches it. Every bar
// answers the naked price nearest to its close, or the close when none is
// left.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"
#include "core/primitives/growth.hpp"

namespace zentak::core::profiles {
namespace {

// The naked prices ordered by price and then by the order they were left in,
// so that revisiting a range and finding the nearest price cost O(log m) even
// when a trend leaves thousands of them behind.
class NakedPrices {
  public:
    // Drops every price in [low, high].
    void revisit(double low, double high) {
        prices_.erase(prices_.lower_bound({low, 0}),
                      prices_.upper_bound({high, std::numeric_limits<std::uint64_t>::max()}));
    }

    void leave(double price) { prices_.insert({price, left_++}); }

    // The price nearest to x; of prices equally near, the one left first.
    // Distances grow with the distance in price on either side of x, so the
    // candidates are the runs of equal distance next to x on both sides.
    std::optional<double> nearest(double x) const {
        const auto above = prices_.lower_bound({x, 0});
        std::optional<Left> best;
        const auto consider = [&](Left candidate) {
            if (!best) {
                best = candidate;
                return;
            }
            const double d = std::fabs(candidate.price - x);
            const double best_d = std::fabs(best->price - x);
            if (d < best_d || (d == best_d && candidate.order < best->order)) best = candidate;
        };
        // Upward: each run of one price starts with the first left of it.
        for (auto it = above; it != prices_.end();) {
            if (best && std::fabs(it->price - x) > std::fabs(best->price - x)) break;
            consider(*it);
            it = prices_.upper_bound({it->price, std::numeric_limits<std::uint64_t>::max()});
        }
        // Downward: step to the start of each run of one price.
        for (auto it = above; it != prices_.begin();) {
            const auto first = prices_.lower_bound({std::prev(it)->price, 0});
            if (best && std::fabs(first->price - x) > std::fabs(best->price - x)) break;
            consider(*first);
            it = first;
        }
        if (!best) return std::nullopt;
        return best->price;
    }

  private:
    struct Left {
        double price;
        std::uint64_t order;
        bool operator<(const Left& other) const {
            return price < other.price || (price == other.price && order < other.order);
        }
    };

    std::set<Left> prices_;
    std::uint64_t left_ = 0;
};

class NakedPoc {
  public:
    NakedPoc(std::size_t n, std::size_t bins) : n_(n), bins_(bins) {}

    std::optional<double> step(const Candle& bar) {
        naked_.revisit(bar.low, bar.high);
        join_block(bar);
        if (!completed_) return std::nullopt;
        return naked_.nearest(bar.close).value_or(bar.close);
    }
    std::size_t warmup() const { return n_; }

  private:
    void join_block(const Candle& bar) {
        reserve_one_more(block_, n_);
        block_.push_back({bar.high, bar.low, bar.volume});
        lo_ = block_.size() == 1 ? bar.low : std::min(lo_, bar.low);
        hi_ = block_.size() == 1 ? bar.high : std::max(hi_, bar.high);
        if (block_.size() < n_) return;
        histogram_.start(PriceGrid(lo_, hi_, bins_));
        for (const ProfileBar& b : block_) histogram_.add(b.high, b.low, b.volume);
        naked_.leave(histogram_.grid().centre(point_of_control(histogram_.values())));
        block_.clear();
        completed_ = true;
    }

    std::size_t n_;
    std::size_t bins_;
    std::vector<ProfileBar> block_;
    double lo_ = 0.0;
    double hi_ = 0.0;
    VolumeHistogram histogram_;
    NakedPrices naked_;
    bool completed_ = false;
};

}  // namespace

BuildResult make_naked_poc(std::size_t block_length, std::size_t bins) {
    if (const auto error = check_profile(block_length, bins)) return std::unexpected(*error);
    return make_bar<NakedPoc>(block_length, bins);
}

}  // namespace zentak::core::profiles
