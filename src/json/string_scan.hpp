#pragma once

// Finding where the plain run of a JSON string ends: the first quote,
// backslash or control character at or after a position, and whether the
// run passed a byte above 0x7F (only such a run needs its UTF-8 checked).
//
// Sixteen bytes at a time with SSE2, which every x86-64 processor has, inline
// since most strings of a log are shorter than that; a run still plain after
// its first sixteen bytes goes on thirty-two at a time where the processor
// has AVX2, chosen once at run time. Elsewhere, and for the last bytes of a
// text, eight at a time in a 64-bit word. Loads never pass the text's end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zentak::json {

struct PlainRun {
    std::size_t end;  // the byte that ends the run, or the text's size
    bool non_ascii;   // a byte of the run is above 0x7F
};

namespace scan_detail {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of each byte of w that is a quote, a backslash or a control
// character. The lowest flagged byte is exact (borrows only run upwards).
inline std::uint64_t special_bytes(std::uint64_t w) {
    const std::uint64_t quote = w ^ (kOnes * '"');
    const std::uint64_t backslash = w ^ (kOnes * '\\');
    return (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
            ((w - kOnes * 0x20) & ~w)) &
           kHighs;
}

// The run from i, eight bytes at a time, then byte by byte.
inline PlainRun scan_words(std::string_view s, std::size_t i, bool non_ascii) {
    const std::size_t n = s.size();
    std::uint64_t high = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, sizeof w);
        const std::uint64_t hits = special_bytes(w);
        if (hits != 0) {
            const auto k = static_cast<unsigned>(__builtin_ctzll(hits));  // 8 * byte + 7
            high |= w & kHighs & ((std::uint64_t{1} << (k - 7)) - 1);
            return {i + k / 8, non_ascii || high != 0};
        }
        high |= w & kHighs;
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        high |= c & 0x80;
    }
    return {i, non_ascii || high != 0};
}

#if defined(__SSE2__)
// Bit k set where byte k of the sixteen at p ends a plain run; `high` gets
// the bytes' top bits.
inline unsigned special_mask16(const char* p, unsigned& high) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
    high = static_cast<unsigned>(_mm_movemask_epi8(v));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
}

// The rest of a run that was plain for its first sixteen bytes: the AVX2
// loop where the processor has it, else the SSE2 one (both exposed for tests).
PlainRun scan_long_run(std::string_view s, std::size_t i, bool non_ascii);
PlainRun scan_sse2(std::string_view s, std::size_t i, bool non_ascii);
PlainRun scan_avx2(std::string_view s, std::size_t i, bool non_ascii);
bool has_avx2();
#endif

}  // namespace scan_detail

inline PlainRun scan_plain_run(std::string_view s, std::size_t i) {
#if defined(__SSE2__)
    if (i + 16 <= s.size()) {
        unsigned high;
        const unsigned hits = scan_detail::special_mask16(s.data() + i, high);
        if (hits != 0) {
            const auto k = static_cast<unsigned>(__builtin_ctz(hits));
            return {i + k, (high & ((1u << k) - 1)) != 0};
        }
        return scan_detail::scan_long_run(s, i + 16, high != 0);
    }
#endif
    return scan_detail::scan_words(s, i, false);
}

// Where the first run of bytes above 0x7F starts at or after i, or the size.
inline std::size_t skip_ascii(std::string_view s, std::size_t i) {
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        if (const int high = _mm_movemask_epi8(v); high != 0)
            return i + static_cast<unsigned>(__builtin_ctz(high));
    }
#endif
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, sizeof w);
        if (const std::uint64_t high = w & scan_detail::kHighs; high != 0) {
            return i + static_cast<unsigned>(__builtin_ctzll(high)) / 8;
        }
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

}  // namespace zentak::json
