/*
 * Runs a plain function on a POSIX thread and keeps the right to join or detach it in a move-only
 * object. start_thread passes the entry and argument through a heap block that run() frees on the
 * new thread. joinable_ guards the handle: join and detach clear it before they use the handle, so
 * a thread is given up once and later calls do nothing.
 */
#include "platform/thread/thread.hpp"

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace platform {
namespace {

static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t));

// The inverse of handle_of: the bytes are copied, as pthread_t may be an integer or a pointer,
// depending on the platform.
pthread_t native(std::uintptr_t handle) {
    pthread_t thread{};
    std::memcpy(&thread, &handle, sizeof thread);
    return thread;
}

std::uintptr_t handle_of(pthread_t thread) {
    std::uintptr_t handle = 0;
    std::memcpy(&handle, &thread, sizeof thread);
    return handle;
}

// What the new thread is handed: the caller's entry and argument, in the thread's own copy.
struct Launch {
    ThreadEntry entry;
    void* argument;
};

void* run(void* raw) {
    // Copied and freed before the entry runs, so the block does not live as long as the thread.
    const Launch launch = *static_cast<Launch*>(raw);
    delete static_cast<Launch*>(raw);
    launch.entry(launch.argument);
    return nullptr;
}

std::error_code failure(int code) { return {code, std::generic_category()}; }

}  // namespace

Thread::Thread(Thread&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), joinable_(std::exchange(other.joinable_, false)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        // The thread held so far is let go first; overwriting its handle would leave it neither
        // joined nor detached.
        detach();
        handle_ = std::exchange(other.handle_, 0);
        joinable_ = std::exchange(other.joinable_, false);
    }
    return *this;
}

Thread::~Thread() { detach(); }

void Thread::join() {
    if (!std::exchange(joinable_, false)) return;
    pthread_join(native(handle_), nullptr);
}

void Thread::detach() {
    if (!std::exchange(joinable_, false)) return;
    pthread_detach(native(handle_));
}

std::expected<Thread, std::error_code> start_thread(ThreadEntry entry, void* argument,
                                                    std::size_t stack_size) {
    // Without exceptions, so that lack of memory comes back as ENOMEM like any other error.
    std::unique_ptr<Launch> launch(new (std::nothrow) Launch{entry, argument});
    if (!launch) return std::unexpected(failure(ENOMEM));
    pthread_t thread{};
    int rc = 0;
    if (stack_size == 0) {
        rc = pthread_create(&thread, nullptr, &run, launch.get());
    } else {
        pthread_attr_t attributes;
        rc = pthread_attr_init(&attributes);
        if (rc != 0) return std::unexpected(failure(rc));
        // A size the system refuses, such as 1 byte on Linux, gives EINVAL here, and
        // pthread_create is skipped.
        rc = pthread_attr_setstacksize(&attributes, stack_size);
        if (rc == 0) rc = pthread_create(&thread, &attributes, &run, launch.get());
        pthread_attr_destroy(&attributes);
    }
    // No thread took the block, so the unique_ptr still frees it. After a successful start run()
    // may already have deleted it, and it must not be read here.
    if (rc != 0) return std::unexpected(failure(rc));
    (void)launch.release();  // the thread owns it now
    Thread started;
    started.handle_ = handle_of(thread);
    started.joinable_ = true;
    return started;
}

}  // namespace platform
