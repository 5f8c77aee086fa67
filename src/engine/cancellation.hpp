#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zentak::engine {

// Lets the caller of a long command stop it between small pieces of work. The caller's `poll`
// (a check for pending signals, say) only ever runs on the thread that created this object,
// about every millisecond of its work; once `poll` answers true, `requested` is true on every
// thread and the command abandons what it was doing.
class Cancellation {
  public:
    Cancellation() = default;  // never asks to stop
    explicit Cancellation(std::function<bool()> poll) : poll_(std::move(poll)) {}
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // Cheap enough to call once per record, from any thread working for the command.
    bool requested() {
        if (stopped_.load(std::memory_order_relaxed)) return true;
        if (!poll_ || std::this_thread::get_id() != owner_ || --countdown_ != 0) return false;
        countdown_ = kCallsPerClockRead;
        const auto now = std::chrono::steady_clock::now();
        if (now < next_poll_) return false;
        next_poll_ = now + kPollInterval;
        return poll_now();
    }

    // Polls at once; for the creating thread while it waits, when no work paces the polls.
    bool poll_now() {
        if (!stopped_.load(std::memory_order_relaxed) && poll_ &&
            std::this_thread::get_id() == owner_ && poll_()) {
            stopped_.store(true, std::memory_order_relaxed);
        }
        return stopped_.load(std::memory_order_relaxed);
    }

    static constexpr std::chrono::milliseconds kPollInterval{1};

  private:
    static constexpr unsigned kCallsPerClockRead = 64;

    std::function<bool()> poll_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<bool> stopped_{false};
    // Touched by the creating thread only.
    unsigned countdown_ = kCallsPerClockRead;
    std::chrono::steady_clock::time_point next_poll_{};
};

}  // namespace zentak::engine
