/*
 * Worker threads run the pieces of many strands, with one mutex guarding all the shared state. A
 * submitted piece is copied into its strand, and a strand that was idle is put once in the ready
 * list. A worker takes it from there, runs its pieces in order outside the lock and gives their
 * bytes back. Callers wait on one condition variable for room or a drained strand, workers on the
 * other for ready strands or the stop.
 */
#include "mossbell/download/hash_writers.hpp"

#include <system_error>
#include <utility>

namespace mossbell {

HashWriters::HashWriters(std::size_t max_waiting) : max_waiting_(max_waiting) {}

std::unique_ptr<HashWriters> HashWriters::start(std::size_t threads, std::size_t max_waiting) {
    std::unique_ptr<HashWriters> out(new HashWriters(max_waiting));
    try {
        for (std::size_t i = 0; i < threads; ++i)
            out->threads_.emplace_back([w = out.get()] { w->work(); });
    } catch (const std::system_error&) {
        if (out->threads_.empty()) {
            out.reset();
            return out;
        }
        // Fewer threads than asked still take the work.
    }
    return out;
}

HashWriters::~HashWriters() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_changed_.notify_all();
    for (auto& thread : threads_) thread.join();
}

std::unique_ptr<HashWriters::Strand> HashWriters::strand(Work work) {
    return std::make_unique<Strand>(std::move(work));
}

std::optional<std::error_code> HashWriters::submit(Strand& strand, std::string_view piece) {
    std::unique_lock lock(mutex_);
    if (strand.failure_) return strand.failure_;
    // One piece always goes in, or a piece larger than the bound would wait for ever.
    room_changed_.wait(lock,
                       [&] { return waiting_ == 0 || waiting_ + piece.size() <= max_waiting_; });
    strand.pieces_.emplace_back(piece);
    waiting_ += piece.size();
    // A strand already queued is left to the worker that holds it or will take it; listing it
    // twice would let two threads run its pieces out of order.
    if (!strand.queued_) {
        strand.queued_ = true;
        ready_.push_back(&strand);
        ready_changed_.notify_one();
    }
    return std::nullopt;
}

bool HashWriters::drained(Strand& strand) {
    const std::lock_guard lock(mutex_);
    return !strand.queued_;
}

std::optional<std::error_code> HashWriters::drain(Strand& strand) {
    std::unique_lock lock(mutex_);
    room_changed_.wait(lock, [&] { return !strand.queued_; });
    return strand.failure_;
}

void HashWriters::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_changed_.wait(lock, [&] { return stopping_ || !ready_.empty(); });
        if (ready_.empty()) return;  // stopping, and nothing left
        Strand* strand = ready_.front();
        ready_.pop_front();
        // The strand stays this thread's until it has no piece left, so its pieces keep their
        // order; new ones may arrive meanwhile.
        while (!strand->pieces_.empty()) {
            std::string piece = std::move(strand->pieces_.front());
            strand->pieces_.pop_front();
            const bool failed = strand->failure_.has_value();
            lock.unlock();
            std::optional<std::error_code> failure;
            if (!failed) failure = strand->work_(piece);
            lock.lock();
            // Bytes count until the piece has been worked on, so the bound covers pieces in hand:
            // with a bound of 100 and 90 waiting, a piece of 20 waits until at least 10 are given
            // back.
            waiting_ -= piece.size();
            if (failure && !strand->failure_) strand->failure_ = failure;
            room_changed_.notify_all();
        }
        strand->queued_ = false;
        room_changed_.notify_all();
        // Runs with the mutex held, so the callback must not call submit, drain or drained, which
        // lock it again.
        if (wake_) wake_();
    }
}

}  // namespace mossbell
