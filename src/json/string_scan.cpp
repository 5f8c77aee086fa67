/*
 * Out-of-line loops that find where a JSON string's plain run ends once its first sixteen bytes,
 * checked inline, were plain. scan_long_run picks a loop on its first call: AVX2 if the processor
 * supports it, else SSE2. The AVX2 loop reads thirty-two bytes at a time and passes what is left
 * to the SSE2 loop, which passes its last fifteen or fewer bytes to scan_words. Each step carries
 * the non_ascii flag on, taking the top bits of whole chunks but, in the chunk that ends the run,
 * only of the bytes before the ending one.
 */
#include "json/string_scan.hpp"

#if defined(__SSE2__)
#include <immintrin.h>

namespace zentak::json::scan_detail {

PlainRun scan_sse2(std::string_view s, std::size_t i, bool non_ascii) {
    unsigned high_seen = 0;
    for (; i + 16 <= s.size(); i += 16) {
        unsigned high;
        const unsigned hits = special_mask16(s.data() + i, high);
        if (hits != 0) {
            const auto k = static_cast<unsigned>(__builtin_ctz(hits));
            // Only bytes before the ending byte belong to the run: for k = 3 the mask keeps bits 0
            // to 2.
            high_seen |= high & ((1u << k) - 1);
            return {i + k, non_ascii || high_seen != 0};
        }
        high_seen |= high;
    }
    return scan_words(s, i, non_ascii || high_seen != 0);
}

__attribute__((target("avx2"))) PlainRun scan_avx2(std::string_view s, std::size_t i,
                                                   bool non_ascii) {
    std::uint32_t high_seen = 0;
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i last_control = _mm256_set1_epi8(0x1F);
    for (; i + 32 <= s.size(); i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.data() + i));
        const __m256i special = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, quote), _mm256_cmpeq_epi8(v, backslash)),
            _mm256_cmpeq_epi8(_mm256_min_epu8(v, last_control), v));
        const auto hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(special));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
        if (hits != 0) {
            const auto k = static_cast<unsigned>(__builtin_ctz(hits));
            // As in the SSE2 loop, only the top bits of bytes before byte k count.
            high_seen |= high & static_cast<std::uint32_t>((std::uint64_t{1} << k) - 1);
            return {i + k, non_ascii || high_seen != 0};
        }
        high_seen |= high;
    }
    // Fewer than thirty-two bytes remain here.
    return scan_sse2(s, i, non_ascii || high_seen != 0);
}

bool has_avx2() {
    // Initialised once, on the first call.
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

namespace {

using Scan = PlainRun (*)(std::string_view, std::size_t, bool);

Scan chosen_scan() {
    return has_avx2() ? scan_avx2 : scan_sse2;
}

}  // namespace

PlainRun scan_long_run(std::string_view s, std::size_t i, bool non_ascii) {
    // Chosen on the first call, so later calls skip the processor check.
    static const Scan scan = chosen_scan();
    return scan(s, i, non_ascii);
}

}  // namespace zentak::json::scan_detail
#endif
