#include "core/primitives/order_statistic_tree.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/error.hpp"

// An inner node's low[i] is exactly the smallest key below child i, so the last child whose
// low is at most a key is the one that holds it even when copies of the key straddle two
// children. Removing a leaf's first key moves the lows up the path; a node other than the root
// never runs empty (it is merged or evened out first), so every low is a held key.

namespace zentak::core {
namespace {

// Sign-magnitude key: with the non-sign bits flipped for negative values, the signed integer
// order of the keys is the IEEE total order of the doubles. The mapping is its own inverse.
std::int64_t total_order_key(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits ^ ((bits >> 63) & INT64_MAX);
}

double from_key(std::int64_t key) {
    return std::bit_cast<double>(key ^ ((key >> 63) & INT64_MAX));
}

// The last child whose separator is at most `key` (the first child when none is).
template <class Inner>
std::uint32_t child_for(const Inner& in, std::int64_t key) {
    return static_cast<std::uint32_t>(std::upper_bound(in.low + 1, in.low + in.size, key) -
                                      (in.low + 1));
}

// The position of the first key not less than `key` in a leaf.
template <class Leaf>
std::uint32_t first_not_below(const Leaf& leaf, std::int64_t key) {
    return static_cast<std::uint32_t>(std::lower_bound(leaf.keys, leaf.keys + leaf.size, key) -
                                      leaf.keys);
}

template <class T>
void insert_at(T* items, std::uint32_t size, std::uint32_t at, T value) {
    std::copy_backward(items + at, items + size, items + size + 1);
    items[at] = value;
}

template <class T>
void erase_at(T* items, std::uint32_t size, std::uint32_t at) {
    std::copy(items + at + 1, items + size, items + at);
}

// Moves n items, the ranges possibly overlapping.
template <class T>
void move_range(const T* from, std::uint32_t n, T* to) {
    std::memmove(to, from, n * sizeof(T));
}

template <class Inner>
std::uint32_t total_count(const Inner& in) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < in.size; ++i) sum += in.count[i];
    return sum;
}

// Grows a node pool by one free node; the only place that allocates.
template <class Node>
std::uint32_t append_node(std::vector<Node>& pool) {
    if (pool.size() == pool.capacity()) pool.reserve(pool.capacity() < 4 ? 4 : 2 * pool.capacity());
    pool.emplace_back();
    return static_cast<std::uint32_t>(pool.size() - 1);
}

}  // namespace

void OrderStatisticTree::reserve_insert() {
    // An insert takes at most one new leaf and one inner node per level plus a new root.
    while (free_leaves_ < 1) give_leaf(append_node(leaves_));
    while (free_inners_ < static_cast<std::size_t>(height_) + 1) give_inner(append_node(inners_));
}

std::uint32_t OrderStatisticTree::take_leaf() noexcept {
    const std::uint32_t leaf = free_leaf_;
    free_leaf_ = static_cast<std::uint32_t>(leaves_[leaf].keys[0]);
    --free_leaves_;
    leaves_[leaf].size = 0;
    return leaf;
}

std::uint32_t OrderStatisticTree::take_inner() noexcept {
    const std::uint32_t inner = free_inner_;
    free_inner_ = inners_[inner].child[0];
    --free_inners_;
    inners_[inner].size = 0;
    return inner;
}

void OrderStatisticTree::give_leaf(std::uint32_t leaf) noexcept {
    leaves_[leaf].keys[0] = free_leaf_;
    free_leaf_ = leaf;
    ++free_leaves_;
}

void OrderStatisticTree::give_inner(std::uint32_t inner) noexcept {
    inners_[inner].child[0] = free_inner_;
    free_inner_ = inner;
    ++free_inners_;
}

std::uint32_t OrderStatisticTree::node_count(std::uint32_t node, bool leaf) const noexcept {
    return leaf ? leaves_[node].size : total_count(inners_[node]);
}

std::int64_t OrderStatisticTree::node_low(std::uint32_t node, bool leaf) const noexcept {
    return leaf ? leaves_[node].keys[0] : inners_[node].low[0];
}

void OrderStatisticTree::insert(double x) noexcept {
    const std::int64_t key = total_order_key(x);
    if (root_ == kNone) {
        root_ = take_leaf();
        height_ = 0;
    }
    Step path[kMaxHeight];
    std::uint32_t node = root_;
    for (int level = 0; level < height_; ++level) {
        Inner& in = inners_[node];
        const std::uint32_t i = child_for(in, key);
        path[level] = {node, i};
        ++in.count[i];
        if (key < in.low[i]) in.low[i] = key;
        node = in.child[i];
    }
    ++size_;
    Leaf& leaf = leaves_[node];
    const std::uint32_t pos = first_not_below(leaf, key);
    if (leaf.size < kLeafCapacity) {
        insert_at(leaf.keys, leaf.size++, pos, key);
        return;
    }
    constexpr std::uint32_t half = kLeafCapacity / 2;
    const std::uint32_t right = take_leaf();
    Leaf& r = leaves_[right];
    std::copy(leaf.keys + half, leaf.keys + kLeafCapacity, r.keys);
    r.size = kLeafCapacity - half;
    leaf.size = half;
    if (pos <= half) {
        insert_at(leaf.keys, leaf.size++, pos, key);
    } else {
        insert_at(r.keys, r.size++, pos - half, key);
    }
    if (height_ > 0) inners_[path[height_ - 1].node].count[path[height_ - 1].index] = leaf.size;
    add_child(path, height_ - 1, right, r.keys[0], r.size);
}

void OrderStatisticTree::add_child(Step* path, int level, std::uint32_t child, std::int64_t low,
                                   std::uint32_t count) noexcept {
    if (level < 0) {
        // The root was split: a new root above the two halves.
        const bool leaf = height_ == 0;
        const std::uint32_t top = take_inner();
        Inner& in = inners_[top];
        in.size = 2;
        in.child[0] = root_;
        in.count[0] = node_count(root_, leaf);
        in.low[0] = node_low(root_, leaf);
        in.child[1] = child;
        in.count[1] = count;
        in.low[1] = low;
        root_ = top;
        ++height_;
        return;
    }
    Inner& in = inners_[path[level].node];
    const std::uint32_t at = path[level].index + 1;
    const auto put = [&](Inner& node, std::uint32_t i) {
        insert_at(node.child, node.size, i, child);
        insert_at(node.count, node.size, i, count);
        insert_at(node.low, node.size, i, low);
        ++node.size;
    };
    if (in.size < kFanout) {
        put(in, at);
        return;
    }
    constexpr std::uint32_t half = kFanout / 2;
    const std::uint32_t right = take_inner();
    Inner& r = inners_[right];
    std::copy(in.child + half, in.child + kFanout, r.child);
    std::copy(in.count + half, in.count + kFanout, r.count);
    std::copy(in.low + half, in.low + kFanout, r.low);
    r.size = kFanout - half;
    in.size = half;
    if (at <= half) {
        put(in, at);
    } else {
        put(r, at - half);
    }
    if (level > 0) inners_[path[level - 1].node].count[path[level - 1].index] = total_count(in);
    add_child(path, level - 1, right, r.low[0], total_count(r));
}

void OrderStatisticTree::erase(double x) noexcept {
    const std::int64_t key = total_order_key(x);
    if (root_ == kNone) internal_fault("sorted window lost track of its oldest value");
    Step path[kMaxHeight];
    std::uint32_t node = root_;
    for (int level = 0; level < height_; ++level) {
        const Inner& in = inners_[node];
        path[level] = {node, child_for(in, key)};
        node = in.child[path[level].index];
    }
    Leaf& leaf = leaves_[node];
    const std::uint32_t pos = first_not_below(leaf, key);
    if (pos == leaf.size || leaf.keys[pos] != key) {
        internal_fault("sorted window lost track of its oldest value");
    }
    erase_at(leaf.keys, leaf.size--, pos);
    --size_;
    for (int level = 0; level < height_; ++level) {
        --inners_[path[level].node].count[path[level].index];
    }
    if (pos == 0 && leaf.size > 0) {
        // The leaf's smallest key changed: so did that of every subtree it is leftmost in.
        for (int level = height_ - 1; level >= 0; --level) {
            inners_[path[level].node].low[path[level].index] = leaf.keys[0];
            if (path[level].index != 0) break;
        }
    }
    rebalance(path, height_ - 1);
    // A root left with one child gives way to it.
    while (height_ > 0 && inners_[root_].size == 1) {
        const std::uint32_t old = root_;
        root_ = inners_[old].child[0];
        give_inner(old);
        --height_;
    }
}

void OrderStatisticTree::rebalance(Step* path, int level) noexcept {
    for (; level >= 0; --level) {
        const bool leaf = level == height_ - 1;
        Inner& p = inners_[path[level].node];
        const std::uint32_t capacity = leaf ? kLeafCapacity : kFanout;
        const std::uint32_t own = leaf ? leaves_[p.child[path[level].index]].size
                                       : inners_[p.child[path[level].index]].size;
        if (own >= capacity / 4 || p.size == 1) return;
        const std::uint32_t left = path[level].index > 0 ? path[level].index - 1 : 0;
        const std::uint32_t a = p.child[left];
        const std::uint32_t b = p.child[left + 1];
        const auto merge_or_even = [&](auto& x, auto& y, auto move_items) {
            const std::uint32_t total = x.size + y.size;
            if (total <= capacity * 3 / 4) {
                move_items(y, 0, y.size, x, x.size);
                x.size = total;
                y.size = 0;
                return true;
            }
            const std::uint32_t target = total / 2;
            if (x.size < target) {
                const std::uint32_t n = target - x.size;
                move_items(y, 0, n, x, x.size);
                move_items(y, n, y.size, y, 0);
                x.size += n;
                y.size -= n;
            } else {
                const std::uint32_t n = x.size - target;
                move_items(y, 0, y.size, y, n);  // make room at the front (copied backwards)
                move_items(x, target, x.size, y, 0);
                x.size = target;
                y.size += n;
            }
            return false;
        };
        bool merged = false;
        if (leaf) {
            const auto move_keys = [](Leaf& from, std::uint32_t begin, std::uint32_t end, Leaf& to,
                                      std::uint32_t at) {
                move_range(from.keys + begin, end - begin, to.keys + at);
            };
            merged = merge_or_even(leaves_[a], leaves_[b], move_keys);
            if (!merged) p.low[left + 1] = leaves_[b].keys[0];
        } else {
            const auto move_entries = [](Inner& from, std::uint32_t begin, std::uint32_t end,
                                         Inner& to, std::uint32_t at) {
                move_range(from.child + begin, end - begin, to.child + at);
                move_range(from.count + begin, end - begin, to.count + at);
                move_range(from.low + begin, end - begin, to.low + at);
            };
            merged = merge_or_even(inners_[a], inners_[b], move_entries);
            if (!merged) p.low[left + 1] = inners_[b].low[0];
        }
        if (!merged) {
            p.count[left] = node_count(a, leaf);
            p.count[left + 1] = node_count(b, leaf);
            return;
        }
        p.count[left] += p.count[left + 1];
        erase_at(p.child, p.size, left + 1);
        erase_at(p.count, p.size, left + 1);
        erase_at(p.low, p.size, left + 1);
        --p.size;
        if (leaf) {
            give_leaf(b);
        } else {
            give_inner(b);
        }
    }
}

double OrderStatisticTree::kth_smallest(std::size_t k) const noexcept {
    std::uint32_t node = root_;
    for (int level = 0; level < height_; ++level) {
        const Inner& in = inners_[node];
        std::uint32_t i = 0;
        while (k >= in.count[i]) k -= in.count[i++];
        node = in.child[i];
    }
    return from_key(leaves_[node].keys[k]);
}

std::size_t OrderStatisticTree::count_before(std::int64_t key, bool inclusive) const noexcept {
    if (root_ == kNone) return 0;
    const auto bound = [&](const std::int64_t* first, const std::int64_t* last) {
        const auto* at = inclusive ? std::upper_bound(first, last, key)
                                   : std::lower_bound(first, last, key);
        return static_cast<std::uint32_t>(at - first);
    };
    std::size_t count = 0;
    std::uint32_t node = root_;
    for (int level = 0; level < height_; ++level) {
        const Inner& in = inners_[node];
        // Every child before the one that can hold the bound holds only keys that count.
        const std::uint32_t i = bound(in.low + 1, in.low + in.size);
        for (std::uint32_t j = 0; j < i; ++j) count += in.count[j];
        node = in.child[i];
    }
    const Leaf& leaf = leaves_[node];
    return count + bound(leaf.keys, leaf.keys + leaf.size);
}

std::size_t OrderStatisticTree::count_below(double x) const noexcept {
    return count_before(total_order_key(x), false);
}

std::size_t OrderStatisticTree::count_at_most(double x) const noexcept {
    return count_before(total_order_key(x), true);
}

}  // namespace zentak::core
