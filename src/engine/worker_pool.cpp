#include "engine/worker_pool.hpp"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zentak::engine {

namespace {

std::expected<std::size_t, std::string> configured_threads() {
    if (const char* env = std::getenv("ZENTAK_THREADS")) {
        const std::string_view text(env);
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (error != std::errc{} || end != text.data() + text.size() || n == 0 || n > kMaxThreads) {
            return std::unexpected("ZENTAK_THREADS must be a whole number from 1 to " +
                                   std::to_string(kMaxThreads) + ", not \"" + std::string(text) +
                                   "\"");
        }
        return n;
    }
    // The processors this process may run on, which can be fewer than the
    // machine has (containers, taskset).
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) {
        return std::min<std::size_t>(static_cast<std::size_t>(CPU_COUNT(&cpus)), kMaxThreads);
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : std::min<std::size_t>(n, kMaxThreads);
}

// Set on a thread while it takes part in a loop: a loop started from there
// (by an item, or by whatever a poll of the caller runs) runs inline. So does
// a loop asked for while another thread's loop has the pool: nothing waits.
thread_local bool in_loop = false;

class InLoop {
  public:
    InLoop() : was_(std::exchange(in_loop, true)) {}
    InLoop(const InLoop&) = delete;
    InLoop& operator=(const InLoop&) = delete;
    ~InLoop() { in_loop = was_; }

  private:
    bool was_;
};

class WorkerPool {
  public:
    // Starts up to threads - 1 workers (the calling thread is one of the
    // workers of every loop). When the system refuses a thread (no memory
    // for its stack, too many processes), the pool goes on with those it has.
    explicit WorkerPool(std::size_t threads) {
        try {
            workers_.reserve(threads - 1);
            for (std::size_t i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::exception&) {
        }
    }

    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& worker : workers_) worker.join();
    }

    std::size_t threads() const { return workers_.size() + 1; }

    // False, running nothing, while another thread's loop has the pool.
    bool run(std::size_t count, const std::function<void(std::size_t)>& body,
             Cancellation& cancel) {
        const std::unique_lock submit(submit_mutex_, std::try_to_lock);
        if (!submit) return false;
        const InLoop inside;
        {
            std::lock_guard lock(mutex_);
            body_ = &body;
            count_ = count;
            next_.store(0);
            active_ = workers_.size();
            error_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        take_items();
        std::unique_lock lock(mutex_);
        const auto all_done = [this] { return active_ == 0; };
        while (!done_.wait_for(lock, Cancellation::kPollInterval, all_done)) {
            // The poll may run code of the caller's: not under the pool's lock.
            lock.unlock();
            cancel.poll_now();
            lock.lock();
        }
        body_ = nullptr;
        if (error_) std::rethrow_exception(error_);
        return true;
    }

  private:
    void take_items() {
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= count_) return;
            try {
                (*body_)(i);
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!error_) error_ = std::current_exception();
                next_.store(count_);  // items not yet started need not run
            }
        }
    }

    void work() {
        in_loop = true;
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                if (stopping_) return;
                seen = generation_;
            }
            take_items();
            std::lock_guard lock(mutex_);
            if (--active_ == 0) done_.notify_one();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex submit_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stopping_ = false;
    std::uint64_t generation_ = 0;
    const std::function<void(std::size_t)>* body_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t active_ = 0;
    std::exception_ptr error_;
};

std::mutex pool_mutex;
WorkerPool* pool = nullptr;

// A forked child has none of the parent's threads: forget the pool (it cannot
// be torn down there) and build a new one on first use.
void forget_pool_in_child() {
    new (&pool_mutex) std::mutex();
    pool = nullptr;
}

std::expected<WorkerPool*, std::string> shared_pool() {
    std::lock_guard lock(pool_mutex);
    if (pool == nullptr) {
        const auto threads = configured_threads();
        if (!threads) return std::unexpected(threads.error());
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, forget_pool_in_child); });
        // Lives until the process ends; never destroyed, so no thread is
        // joined during interpreter shutdown.
        pool = new WorkerPool(*threads);
    }
    return pool;
}

}  // namespace

std::expected<std::size_t, std::string> worker_count() {
    const auto workers = shared_pool();
    if (!workers) return std::unexpected(workers.error());
    return (*workers)->threads();
}

std::expected<void, std::string> parallel_for(std::size_t count,
                                              const std::function<void(std::size_t)>& body,
                                              Cancellation& cancel) {
    const auto workers = shared_pool();
    if (!workers) return std::unexpected(workers.error());
    WorkerPool& pool_of_threads = **workers;
    if (count > 1 && !in_loop && pool_of_threads.threads() > 1 &&
        pool_of_threads.run(count, body, cancel)) {
        return {};
    }
    for (std::size_t i = 0; i < count; ++i) body(i);
    return {};
}

}  // namespace zentak::engine
