// Runs one parallel loop on the worker pool while the system refuses new threads after the
// first STARTS, and prints "threads T items N": the pool's size and how many items ran.
//
//   worker_pool_driver STARTS ITEMS     (the pool size comes from ZENTAK_THREADS as usual)
//
// pthread_create is replaced here: the first STARTS calls go to the system's, every later one
// fails with EAGAIN, as when the address space or the process table is full.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/worker_pool.hpp"

namespace {

std::atomic<long> starts_left{0};

}  // namespace

// Visible, so that the C++ runtime's calls come here.
extern "C" __attribute__((visibility("default"))) int pthread_create(pthread_t* thread,
                                                                     const pthread_attr_t* attr,
                                                                     void* (*start)(void*),
                                                                     void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto system_create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (starts_left.fetch_sub(1) <= 0) return EAGAIN;
    return system_create(thread, attr, start, arg);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: worker_pool_driver STARTS ITEMS\n");
        return 2;
    }
    starts_left = std::atol(argv[1]);
    const auto items = static_cast<std::size_t>(std::atol(argv[2]));
    std::atomic<std::size_t> ran{0};
    zentak::engine::Cancellation never;
    const auto done = zentak::engine::parallel_for(
        items, [&](std::size_t) { ran.fetch_add(1); }, never);
    if (!done) {
        std::printf("error %s\n", done.error().c_str());
        return 1;
    }
    std::printf("threads %zu items %zu\n", *zentak::engine::worker_count(), ran.load());
    return 0;
}
