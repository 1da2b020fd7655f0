/*
 * Lets a test wait for what code under test produces on another thread. Events and replies are
 * appended to a list under a mutex, and each append wakes the waiters, which search from the
 * oldest entry and take a copy. Waiting removes nothing, so a second wait for the same name or id
 * finds the same entry again.
 */
#pragma once
// An event sink that records what it is given, and a main thread that runs work at once.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/events.hpp"
#include "app/frame/invocation.hpp"
#include "app/frame/main_thread.hpp"

namespace app::testing {

class RecordingEvents : public EventSink {
public:
    std::expected<void, std::string> deliver(std::string_view name, std::string payload) override {
        std::lock_guard lock(mutex_);
        events_.emplace_back(std::string(name), std::move(payload));
        changed_.notify_all();
        return {};
    }
    // The payload of the first event of that name, waiting for it up to the timeout.
    std::optional<std::string> wait_for(const std::string& name,
                                        std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        std::optional<std::string> found;
        // The predicate runs before the first sleep, so an event delivered earlier is found at
        // once; on timeout the result stays empty.
        changed_.wait_for(lock, timeout, [&] {
            for (const auto& [n, p] : events_)
                if (n == name) {
                    found = p;
                    return true;
                }
            return false;
        });
        return found;
    }
    std::vector<std::pair<std::string, std::string>> all() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Needed before a step that sends a name again, or wait_for returns the earlier payload.
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, std::string>> events_;
};

class InlineMainThread : public MainThread {
public:
    // Runs on the caller's thread and finishes before post returns, so any lock the caller holds
    // is still held during the work.
    void post(std::function<void()> work) override { work(); }
};

// Collects replies, which may arrive from any thread.
class Replies {
public:
    Responder responder(int id) {
        // The callback keeps a pointer to this object, which must outlive it.
        return [this, id](Reply r) {
            std::lock_guard lock(mutex_);
            replies_.emplace_back(id, std::move(r));
            changed_.notify_all();
        };
    }
    std::optional<Reply> wait_for(int id, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        std::optional<Reply> found;
        changed_.wait_for(lock, timeout, [&] {
            for (const auto& [i, r] : replies_)
                if (i == id) {
                    found = r;
                    return true;
                }
            return false;
        });
        return found;
    }
    // Ids by arrival, not by request: replies to 2 and then 1 give {2, 1}, and an id answered
    // twice appears twice.
    std::vector<int> order() {
        std::lock_guard lock(mutex_);
        std::vector<int> ids;
        for (const auto& [i, r] : replies_) ids.push_back(i);
        return ids;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<int, Reply>> replies_;
};

}  // namespace app::testing
