#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

#include "engine/cancellation.hpp"

namespace zentak::engine {

// The most threads ZENTAK_THREADS may ask for.
inline constexpr std::size_t kMaxThreads = 256;

// Runs body(i) for every i in [0, count) on the process-wide worker pool and
// returns when all are done. Items are taken one at a time by whichever
// thread is free, the calling thread included; while it waits for the others
// the calling thread keeps polling `cancel` (the items themselves decide what
// a cancellation means to them). An exception thrown by an item is rethrown
// here after the others finish. A call made from inside an item, from what
// a poll runs, or while another loop has the pool runs its items inline.
//
// Fails, running nothing, when ZENTAK_THREADS is set to anything but a whole
// number from 1 to kMaxThreads; the pool is built on the first call that
// succeeds.
std::expected<void, std::string> parallel_for(std::size_t count,
                                              const std::function<void(std::size_t)>& body,
                                              Cancellation& cancel);

// Threads that work on a parallel loop (the calling thread included): one
// per available processor or the value of ZENTAK_THREADS, fewer when the
// system refuses to start more.
std::expected<std::size_t, std::string> worker_count();

}  // namespace zentak::engine
