#pragma once
// `vexora-harness dispatch` as a conversation: requests go to its standard input as they are
// needed, its lines are read as they come, and a test waits for the answer or event it wants.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_services.hpp"
#include "platform/process.hpp"

namespace e2e {

class Dispatch {
public:
    using Json = nlohmann::ordered_json;

    // Its standard error goes to `stderr_name` in the sandbox's root: one name per harness.
    Dispatch(const std::filesystem::path& harness, const Sandbox& sandbox,
             const std::string& stderr_name = "harness-stderr");
    ~Dispatch() { finish(); }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    const std::string& error() const { return error_; }

    // Sends a command and waits for its answer: an object with "ok" or "err".
    Json call(const std::string& cmd, Json args = Json::object());
    // The same with the arguments as JSON text, for what a JSON value cannot hold (a key given
    // twice).
    Json call_text(const std::string& cmd, const std::string& args);
    // The answer of a command that must succeed.
    Json ok(const std::string& cmd, Json args = Json::object());

    // How many lines have come so far: a mark to wait from.
    std::size_t mark() const;
    // The index of the first event `name` for `instance` at or after `from`.
    std::optional<std::size_t> wait_event(const std::string& name, const std::string& instance,
                                          std::size_t from, std::chrono::milliseconds timeout);
    static bool is_event(const Json& line, const std::string& name, const std::string& instance);

    std::string raw(std::size_t index) const;
    Json parsed(std::size_t index) const;

    // The last lines and the harness's standard error, for a failure's message.
    std::string transcript() const;

    // Ends the conversation: the harness answers what it was asked, stops its jobs, lets its
    // games run on and exits.
    void finish();
    // Quits the harness now, as a session's end quits the window (SIGTERM): the running work is
    // stopped and answered, and the harness exits; then the conversation ends as finish() ends
    // it.
    void quit();
    // Sends the quit, SIGTERM, without waiting for the harness to end.
    void send_quit();
    // Whether the harness has ended.
    bool ended();

private:
    void send(const Json& request) { send_line(request.dump()); }
    void send_line(const std::string& line);
    Json answer_to(int id, const std::string& cmd);
    std::optional<std::size_t> wait_for(std::size_t from, std::chrono::milliseconds timeout,
                                        const std::function<bool(const Json&)>& wanted);
    void read_lines();

    std::string error_;
    std::filesystem::path stderr_file_;
    std::optional<platform::Child> child_;
    int to_harness_ = -1;
    int from_harness_ = -1;
    // call() may be used from several threads at once: ids and whole lines stay apart.
    std::atomic<int> last_id_ = 0;
    std::mutex send_mutex_;
    std::thread reader_;
    std::atomic<bool> stop_reading_ = false;
    std::atomic<bool> reader_done_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> raw_;
    std::vector<Json> lines_;
};

}  // namespace e2e
