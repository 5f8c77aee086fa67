#include "engine/worker_pool.hpp"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zentak::engine {

namespace {

std::size_t configured_threads() {
    if (const char* env = std::getenv("ZENTAK_THREADS")) {
        const long n = std::strtol(env, nullptr, 10);
        if (n > 0) return static_cast<std::size_t>(n);
    }
    // The processors this process may run on, which can be fewer than the
    // machine has (containers, taskset).
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&cpus));
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

class WorkerPool {
  public:
    explicit WorkerPool(std::size_t threads) : threads_(threads) {
        // The calling thread is one of the workers of every loop.
        for (std::size_t i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }

    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& worker : workers_) worker.join();
    }

    std::size_t threads() const { return threads_; }

    void run(std::size_t count, const std::function<void(std::size_t)>& body) {
        std::lock_guard submit(submit_mutex_);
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
        done_.wait(lock, [this] { return active_ == 0; });
        body_ = nullptr;
        if (error_) std::rethrow_exception(error_);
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

    const std::size_t threads_;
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

WorkerPool& shared_pool() {
    std::lock_guard lock(pool_mutex);
    if (pool == nullptr) {
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, forget_pool_in_child); });
        // Lives until the process ends; never destroyed, so no thread is
        // joined during interpreter shutdown.
        pool = new WorkerPool(configured_threads());
    }
    return *pool;
}

}  // namespace

std::size_t worker_count() {
    return shared_pool().threads();
}

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& body) {
    if (count == 0) return;
    if (count == 1) {
        body(0);
        return;
    }
    WorkerPool& workers = shared_pool();
    if (workers.threads() == 1) {
        for (std::size_t i = 0; i < count; ++i) body(i);
        return;
    }
    workers.run(count, body);
}

}  // namespace zentak::engine
