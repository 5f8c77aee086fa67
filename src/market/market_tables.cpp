/*
 * Interns texts into dense ids with an open-addressed slot table, and pairs of texts into PairIds.
 * intern probes linearly from the text's hash and appends a new text only when it reaches an empty
 * slot. grow rebuilds the slots at double size before an insert could fill more than half of them.
 * intern_pair interns base and quote first, then looks up their ids packed into one 64-bit key, so
 * a pair's id depends on its two text ids in order.
 */
#include "market/market_tables.hpp"

#include <algorithm>
#include <cstring>

namespace zentak::market {

namespace {

// A quick hash of a short text, eight bytes at a time.
std::uint64_t text_hash(std::string_view text) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    }
    // The last bytes in fixed-size loads (which may overlap: the length is
    // already in the hash), as a copy of a variable length is a call.
    const std::size_t left = text.size() - i;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + i);
    std::uint64_t rest = 0;
    if (left >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, p, sizeof head);
        std::memcpy(&tail, p + left - 4, sizeof tail);
        rest = (std::uint64_t{head} << 32) | tail;
    } else if (left > 0) {
        // One to three bytes load the first, middle and last byte: for left 1 all three are p[0],
        // for left 2 they are p[0], p[1], p[1].
        rest = std::uint64_t{p[0]} << 16 | std::uint64_t{p[left / 2]} << 8 | p[left - 1];
    }
    h = (h ^ rest) * 0x94D049BB133111EBULL;
    return h ^ (h >> 29);
}

}  // namespace

std::uint32_t TextInterner::intern(std::string_view text) {
    if (has_last_ && texts_[last_id_] == text) return last_id_;
    // Growing before the insert keeps at most half the slots used. The first call grows the empty
    // vector to 16; with 7 texts and 16 slots the 8th fits (16 > 16 is false), and the 9th grows
    // the table to 32.
    if (2 * (texts_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = text_hash(text) & mask;
    while (slots_[slot] != 0 && texts_[slots_[slot] - 1] != text) slot = (slot + 1) & mask;
    if (slots_[slot] == 0) {
        texts_.emplace_back(text);
        slots_[slot] = static_cast<std::uint32_t>(texts_.size());
    }
    last_id_ = slots_[slot] - 1;
    has_last_ = true;
    return last_id_;
}

void TextInterner::grow() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(16, 2 * slots_.size()), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t id = 0; id < texts_.size(); ++id) {
        std::size_t slot = text_hash(texts_[id]) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = id + 1;
    }
    slots_.swap(slots);
}

PairId Payloads::intern_pair(std::string_view base, std::string_view quote) {
    const std::uint32_t b = pair_texts.intern(base);
    const std::uint32_t q = pair_texts.intern(quote);
    // Base id in the high 32 bits, quote id in the low ones, so (A, B) and (B, A) get different
    // pairs.
    const std::uint64_t key = (static_cast<std::uint64_t>(b) << 32) | q;
    if (auto it = pair_ids.find(key); it != pair_ids.end()) return it->second;
    const auto id = static_cast<PairId>(pairs.size());
    pairs.emplace_back(b, q);
    pair_ids.emplace(key, id);
    return id;
}

}  // namespace zentak::market
