#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentak::core {

// A multiset of doubles in the IEEE total order (-0.0 before +0.0, a comparison never fails)
// with insertion, removal, rank and k-th smallest in O(log n): a B+ tree whose leaves hold
// the values in order and whose inner nodes keep, per child, the smallest value below it and
// how many values it holds. Nodes live in two pools that grow with the values held, never
// with a bound given in advance.
//
// Equal values have identical bits in the total order, so where one copy sits among its equals
// never shows; removing a value removes exactly one copy.
//
// Allocation happens only in `reserve_insert`; `insert` and `erase` never allocate, so a
// caller that reserves first can change the tree without any failure midway.
class OrderStatisticTree {
  public:
    // Makes room for one `insert`; may throw std::bad_alloc, changing nothing observable.
    void reserve_insert();
    // Requires a `reserve_insert` since the last insert.
    void insert(double x) noexcept;
    // Removes one copy of x; x must be held (an internal fault otherwise).
    void erase(double x) noexcept;

    std::size_t size() const { return size_; }
    // The value of rank k (0 the smallest), k < size().
    double kth_smallest(std::size_t k) const noexcept;
    // How many held values come before x, and how many before or equal to it.
    std::size_t count_below(double x) const noexcept;
    std::size_t count_at_most(double x) const noexcept;

  private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint32_t kLeafCapacity = 64;
    static constexpr std::uint32_t kFanout = 32;
    // Deep enough for 2^32 values at the smallest fill the tree keeps.
    static constexpr int kMaxHeight = 16;

    struct Leaf {
        std::uint32_t size;
        std::int64_t keys[kLeafCapacity];
    };
    struct Inner {
        std::uint32_t size;
        std::uint32_t child[kFanout];
        std::uint32_t count[kFanout];
        std::int64_t low[kFanout];  // the smallest key below each child
    };
    struct Step {
        std::uint32_t node;
        std::uint32_t index;  // the child taken
    };

    std::uint32_t take_leaf() noexcept;
    std::uint32_t take_inner() noexcept;
    void give_leaf(std::uint32_t leaf) noexcept;
    void give_inner(std::uint32_t inner) noexcept;

    // Puts a new child right after `after` in the inner node at path[level], splitting
    // upwards while nodes are full.
    void add_child(Step* path, int level, std::uint32_t child, std::int64_t low,
                   std::uint32_t count) noexcept;
    // Restores the minimum fill of the child path[level].index of path[level].node (whose own
    // node is `child`, a leaf when level is 0), merging or evening it with a neighbour.
    void rebalance(Step* path, int level) noexcept;
    std::uint32_t node_count(std::uint32_t node, bool leaf) const noexcept;
    // Keys before `key`, or before or equal to it when `inclusive`.
    std::size_t count_before(std::int64_t key, bool inclusive) const noexcept;
    std::int64_t node_low(std::uint32_t node, bool leaf) const noexcept;

    std::vector<Leaf> leaves_;
    std::vector<Inner> inners_;
    // Free nodes are chained through their first key (leaves) or first child (inner nodes).
    std::uint32_t free_leaf_ = kNone;
    std::uint32_t free_inner_ = kNone;
    std::size_t free_leaves_ = 0;
    std::size_t free_inners_ = 0;
    std::uint32_t root_ = kNone;
    int height_ = 0;  // inner levels above the leaves
    std::size_t size_ = 0;
};

}  // namespace zentak::core
