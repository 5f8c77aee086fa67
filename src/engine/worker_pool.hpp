#pragma once

#include <cstddef>
#include <functional>

namespace zentak::engine {

// Runs body(i) for every i in [0, count) on the process-wide worker pool and
// returns when all are done. Items are taken one at a time by whichever
// thread is free, the calling thread included. A single item runs inline.
// An exception thrown by an item is rethrown here after the others finish.
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& body);

// Threads that work on a parallel loop: one per available processor, or the
// value of ZENTAK_THREADS when set to a positive number.
std::size_t worker_count();

}  // namespace zentak::engine
