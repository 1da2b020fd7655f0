#pragma once
// Threads of the operating system with a stack size of the caller's choosing, which std::thread
// cannot give: the parallel batches and the start's configuration run on stacks of a set size,
// whatever the system's default.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <system_error>

namespace platform {

// What a thread runs: entry(argument).
using ThreadEntry = void (*)(void* argument);

// A started thread. Move-only; like a child process it never blocks in its destructor: a thread
// neither joined nor detached is detached there.
class Thread {
public:
    Thread() = default;
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    // False once joined, detached or moved from.
    bool joinable() const { return joinable_; }
    // Waits until the thread's entry has returned.
    void join();
    // Lets the thread run on; it frees itself when it ends.
    void detach();

private:
    friend std::expected<Thread, std::error_code> start_thread(ThreadEntry entry, void* argument,
                                                               std::size_t stack_size);
    std::uintptr_t handle_ = 0;  // the system's id of the thread
    bool joinable_ = false;
};

// Starts entry(argument) on a new thread with `stack_size` bytes of stack, or the system's
// default size when 0. The system's error (generic category) when no thread can start; the
// entry then never runs.
std::expected<Thread, std::error_code> start_thread(ThreadEntry entry, void* argument,
                                                    std::size_t stack_size = 0);

}  // namespace platform
