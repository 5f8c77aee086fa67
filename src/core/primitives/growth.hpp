#pragma once

#include <cstddef>
#include <vector>

namespace zentak::core {

// Makes room for one more element in a window that never holds more than
// `limit`: capacity doubles as values arrive but never passes the limit, so
// a long window costs memory only for the values it has actually seen.
template <class T>
void reserve_one_more(std::vector<T>& values, std::size_t limit) {
    if (values.size() < values.capacity()) return;
    const std::size_t doubled = values.capacity() < 8 ? 8 : values.capacity() * 2;
    values.reserve(doubled < limit ? doubled : limit);
}

}  // namespace zentak::core
