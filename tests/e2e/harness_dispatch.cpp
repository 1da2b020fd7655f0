/*
 * Runs the harness as a child process with a pipe each way and keeps its output as a growing list
 * of numbered lines. A background thread splits the output and stores each line both as text and
 * as parsed JSON, while calling threads write requests and sleep until a stored line matches.
 * Answers are found by the id of their request, events by name and instance from a given position.
 * finish() closes the input first, then waits for the child and last for the reader.
 */
#include "harness_dispatch.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "test_kit/files.hpp"

namespace e2e {

using namespace std::chrono_literals;
using Json = Dispatch::Json;

Dispatch::Dispatch(const std::filesystem::path& harness, const Sandbox& sandbox,
                   const std::string& stderr_name) {
    ::signal(SIGPIPE, SIG_IGN);  // a harness that died must fail the test, not end it
    int in[2];
    int out[2];
    // Close-on-exec keeps our ends out of the child: if it held a copy of in[1], closing ours
    // would never give it end of file.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        reader_done_ = true;
        return;
    }
    platform::SpawnOptions options;
    options.env_set = sandbox.env;
    options.stdin_ = platform::Stdio::from_descriptor(in[0]);
    options.stdout_ = platform::Stdio::from_descriptor(out[1]);
    stderr_file_ = sandbox.root / stderr_name;
    options.stderr_ = platform::Stdio::truncate_to(stderr_file_);
    auto child = platform::spawn({harness.string(), "dispatch"}, options);
    ::close(in[0]);
    ::close(out[1]);
    // Stored before the spawn is checked, so that finish() closes both pipes after a failed start
    // too.
    to_harness_ = in[1];
    from_harness_ = out[0];
    if (!child) {
        error_ = child.error();
        reader_done_ = true;  // nothing will ever answer
        return;
    }
    child_.emplace(std::move(*child));
    reader_ = std::thread([this] { read_lines(); });
}

Json Dispatch::call(const std::string& cmd, Json args) {
    const int id = ++last_id_;
    send(Json{{"id", id}, {"cmd", cmd}, {"args", std::move(args)}});
    return answer_to(id, cmd);
}

Json Dispatch::call_text(const std::string& cmd, const std::string& args) {
    const int id = ++last_id_;
    // Only `cmd` is escaped; `args` goes in as written, so {"a":1,"a":2} reaches the harness with
    // both keys.
    send_line(R"({"id":)" + std::to_string(id) + R"(,"cmd":)" + Json(cmd).dump() + R"(,"args":)" +
              args + "}");
    return answer_to(id, cmd);
}

Json Dispatch::answer_to(int id, const std::string& cmd) {
    std::optional<std::size_t> at =
        wait_for(0, 60s, [&](const Json& line) { return line.contains("id") && line["id"] == id; });
    if (!at) {
        ADD_FAILURE() << "no answer to " << cmd << "\n" << transcript();
        return Json(nullptr);
    }
    return parsed(*at);
}

Json Dispatch::ok(const std::string& cmd, Json args) {
    Json reply = call(cmd, std::move(args));
    EXPECT_TRUE(reply.contains("ok")) << cmd << ": " << reply.dump();
    return reply.contains("ok") ? reply["ok"] : Json(nullptr);
}

std::size_t Dispatch::mark() const {
    std::lock_guard lock(mutex_);
    return raw_.size();
}

std::optional<std::size_t> Dispatch::wait_event(const std::string& name,
                                                const std::string& instance, std::size_t from,
                                                std::chrono::milliseconds timeout) {
    return wait_for(from, timeout,
                    [&](const Json& line) { return is_event(line, name, instance); });
}

bool Dispatch::is_event(const Json& line, const std::string& name, const std::string& instance) {
    if (!line.contains("event") || line["event"] != name) return false;
    const Json& payload = line["payload"];
    return payload == instance ||
           (payload.is_object() && payload.value("instance_id", "") == instance);
}

std::string Dispatch::raw(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return raw_.at(index);
}

Json Dispatch::parsed(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return lines_.at(index);
}

std::string Dispatch::transcript() const {
    std::string text = "--- harness output:\n";
    {
        std::lock_guard lock(mutex_);
        const std::size_t first = raw_.size() > 60 ? raw_.size() - 60 : 0;
        for (std::size_t i = first; i < raw_.size(); ++i) text += raw_[i].substr(0, 300) + "\n";
    }
    return text + "--- harness stderr:\n" + test_kit::contents(stderr_file_).substr(0, 4000);
}

void Dispatch::quit() {
    send_quit();
    finish();
}

void Dispatch::send_quit() {
    if (child_) ::kill(child_->pid(), SIGTERM);
}

bool Dispatch::ended() { return !child_ || child_->try_wait().has_value(); }

// Each step clears what it released, so a second call, such as the destructor's after quit(),
// finds nothing left to do.
void Dispatch::finish() {
    if (to_harness_ >= 0) {
        ::close(to_harness_);
        to_harness_ = -1;
    }
    if (child_) {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        while (!child_->try_wait() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (!child_->try_wait()) {
            ADD_FAILURE() << "the harness did not end\n" << transcript();
            child_->kill();
        }
        child_.reset();
    }
    if (reader_.joinable()) {
        // A child that kept a copy of the protocol's stream must not hold the test up.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!reader_done_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        // Set only after the grace period, since a reader that meets end of file has stored the
        // lines before it. The flag is seen within one 100 ms poll, and the descriptor is closed
        // only after the join because the reader still uses it.
        stop_reading_ = true;
        reader_.join();
    }
    if (from_harness_ >= 0) {
        ::close(from_harness_);
        from_harness_ = -1;
    }
}

void Dispatch::send_line(const std::string& text) {
    const std::string line = text + "\n";
    std::lock_guard lock(send_mutex_);
    if (::write(to_harness_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        ADD_FAILURE() << "cannot write to the harness: " << line << transcript();
}

std::optional<std::size_t> Dispatch::wait_for(std::size_t from, std::chrono::milliseconds timeout,
                                              const std::function<bool(const Json&)>& wanted) {
    std::unique_lock lock(mutex_);
    // `next` survives each wake-up, so a call tests a line once. `wanted` runs under mutex_ and
    // must not use a method that locks it.
    std::size_t next = from;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (; next < lines_.size(); ++next)
            if (wanted(lines_[next])) return next;
        // Checked after the stored lines, so an answer that came just before the output ended is
        // still found.
        if (reader_done_) return std::nullopt;
        // A timeout ends the wait only if no line slipped in; otherwise the loop looks at the new
        // ones first.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && next == lines_.size())
            return std::nullopt;
    }
}

void Dispatch::read_lines() {
    std::string pending;
    char buffer[8192];
    while (!stop_reading_) {
        pollfd p{from_harness_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(from_harness_, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read may carry several lines or part of one; what follows the last newline stays in
        // `pending` until a later read completes it.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::lock_guard lock(mutex_);
            // With exceptions off, text that is not JSON becomes a discarded value, which matches
            // no answer or event and keeps the indexes of both lists equal.
            lines_.push_back(Json::parse(line, nullptr, false));
            raw_.push_back(std::move(line));
            changed_.notify_all();
        }
    }
    std::lock_guard lock(mutex_);
    // Changed under mutex_, so a waiter cannot test the flag and then sleep through the
    // notification.
    reader_done_ = true;
    changed_.notify_all();
}

}  // namespace e2e
