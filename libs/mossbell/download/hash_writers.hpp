#pragma once
// A few threads that hash and write bodies while a batch's loop drives its transfers. Each
// body is a strand whose pieces one thread at a time takes in order; the pieces waiting in all
// strands together stay under a bound, and the loop waits when it is reached, so memory stays
// what the bound says however fast the bytes arrive.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace mossbell {

class HashWriters {
public:
    // Takes one piece of a body: hashes it and writes it; a failure ends the strand's work.
    using Work = std::function<std::optional<std::error_code>(std::string_view)>;
    class Strand;

    // Nothing when no thread could be started: the caller then hashes and writes inline.
    static std::unique_ptr<HashWriters> start(std::size_t threads, std::size_t max_waiting);
    HashWriters(const HashWriters&) = delete;
    HashWriters& operator=(const HashWriters&) = delete;
    // Every strand must be drained first.
    ~HashWriters();

    std::unique_ptr<Strand> strand(Work work);
    // Called on a writer's thread each time a strand's last queued piece is done, so that a
    // loop waiting on something else can look again. Set before the first strand.
    void on_drained(std::function<void()> wake) { wake_ = std::move(wake); }
    // The strand has no piece queued or being worked on; never waits.
    bool drained(Strand& strand);
    // Queues a copy of the piece, waiting while too much is queued; the strand's first failure
    // so far, when there is one (then nothing is queued).
    std::optional<std::error_code> submit(Strand& strand, std::string_view piece);
    // Waits until every piece of the strand is done; its first failure, if any.
    std::optional<std::error_code> drain(Strand& strand);

private:
    explicit HashWriters(std::size_t max_waiting);
    void work();

    const std::size_t max_waiting_;
    std::mutex mutex_;
    std::condition_variable ready_changed_;  // the threads wait for strands with pieces
    std::condition_variable room_changed_;   // the loop waits for room and for drained strands
    std::deque<Strand*> ready_;
    std::size_t waiting_ = 0;  // bytes queued in every strand
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    std::function<void()> wake_;
};

class HashWriters::Strand {
public:
    explicit Strand(Work work) : work_(std::move(work)) {}

private:
    friend class HashWriters;
    Work work_;
    std::deque<std::string> pieces_;
    bool queued_ = false;  // in the ready list or being worked on
    std::optional<std::error_code> failure_;
};

}  // namespace mossbell
