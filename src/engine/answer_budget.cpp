/*
 * Works out the byte limit for one play's answer. It uses the ZENTAK_ANSWER_BYTES environment
 * value when that is set and valid, and otherwise an eighth of the memory the process can use,
 * taken as physical memory capped by the address-space limit.
 */
#include "engine/answer_budget.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zentak::engine {

namespace {

// Physical memory, or the address-space limit of the process when lower.
std::size_t usable_memory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    // When sysconf cannot report the page count or page size, memory falls back to 1 << 30 bytes,
    // which gives a default budget of 128 MiB.
    std::size_t memory = pages > 0 && page_size > 0
                             ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size)
                             : std::size_t{1} << 30;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        memory = std::min<std::size_t>(memory, limit.rlim_cur);
    }
    return memory;
}

}  // namespace

std::expected<std::size_t, EngineError> answer_budget() {
    const char* env = std::getenv("ZENTAK_ANSWER_BYTES");
    if (env == nullptr) return usable_memory() / 8;
    const std::string_view text(env);
    std::size_t bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    // from_chars must consume the whole text, so "12k" and " 12" fail, as does "0"; a value beyond
    // the range of size_t also reports an error.
    if (error != std::errc{} || end != text.data() + text.size() || bytes == 0) {
        return std::unexpected(EngineError::bad_spec(
            "ZENTAK_ANSWER_BYTES must be a whole number of bytes above 0, not \"" +
            std::string(text) + "\""));
    }
    return bytes;
}

}  // namespace zentak::engine
