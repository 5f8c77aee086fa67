#include "market/market_tables.hpp"

namespace zentak::market {

std::uint32_t TextInterner::intern(std::string_view text) {
    if (has_last_ && texts_[last_id_] == text) return last_id_;
    std::uint32_t id;
    if (auto it = ids_.find(text); it != ids_.end()) {
        id = it->second;
    } else {
        id = static_cast<std::uint32_t>(texts_.size());
        texts_.emplace_back(text);
        ids_.emplace(std::string(text), id);
    }
    last_id_ = id;
    has_last_ = true;
    return id;
}

PairId Payloads::intern_pair(std::string_view base, std::string_view quote) {
    const std::uint32_t b = pair_texts.intern(base);
    const std::uint32_t q = pair_texts.intern(quote);
    const std::uint64_t key = (static_cast<std::uint64_t>(b) << 32) | q;
    if (auto it = pair_ids.find(key); it != pair_ids.end()) return it->second;
    const auto id = static_cast<PairId>(pairs.size());
    pairs.emplace_back(b, q);
    pair_ids.emplace(key, id);
    return id;
}

}  // namespace zentak::market
