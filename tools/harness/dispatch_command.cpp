// dispatch: the command frame without a window. JSON lines in, one compact JSON line out per
// reply and per event, in the order they happen. The end of input waits for every reply, then
// quits; SIGTERM and SIGINT quit at once, as they quit the window. A quitting harness stays until
// the games it started have ended.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <expected>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/commands/command_table.hpp"
#include "app/frame/app_state.hpp"
#include "app/frame/dispatcher.hpp"
#include "app/frame/jobs.hpp"
#include "app/frame/login_window.hpp"
#include "app/frame/setup.hpp"
#include "commands.hpp"
#include "json/found.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/input_or_quit.hpp"
#include "platform/standard_output.hpp"
#include "runtime/runtime.hpp"

namespace harness {

namespace {

// Protocol lines go to a private copy of standard output; standard output itself is pointed at
// standard error, so that no child process can write into the protocol.
class Protocol {
public:
    std::expected<void, std::error_code> open() {
        auto out = platform::divert_standard_output();
        if (!out) return std::unexpected(out.error());
        out_ = *out;
        return {};
    }
    void line(const std::string& text) {
        std::lock_guard lock(mutex_);
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }
    // {"id":ID,"ok":BODY} or {"id":ID,"err":"TEXT"}: an answer's body goes out as it is, never
    // copied into the line, since it can be megabytes (a log's window).
    void reply(const std::string& id, const app::Reply& reply) {
        std::string head = R"({"id":)" + id + (reply.ok ? R"(,"ok":)" : R"(,"err":)");
        std::string failure;
        if (!reply.ok) json::write_escaped(failure, reply.body);
        const std::string& body = reply.ok ? reply.body : failure;
        std::lock_guard lock(mutex_);
        std::fwrite(head.data(), 1, head.size(), out_);
        std::fwrite(body.data(), 1, body.size(), out_);
        std::fputs("}\n", out_);
        std::fflush(out_);
    }
    // Events are recorded under the same lock that orders the lines.
    void event(std::string_view name, const std::string& payload) {
        std::string text = R"({"event":)";
        json::write_escaped(text, name);
        text += R"(,"payload":)" + payload + "}";
        {
            std::lock_guard lock(mutex_);
            std::fwrite(text.data(), 1, text.size(), out_);
            std::fputc('\n', out_);
            std::fflush(out_);
            seen_.emplace_back(name);
        }
        changed_.notify_all();
    }
    // Waits until `name` is emitted after the cursor; moves the cursor past it.
    bool wait_event(const std::string& name, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (; cursor_ < seen_.size(); ++cursor_) {
                if (seen_[cursor_] == name) {
                    ++cursor_;
                    return true;
                }
            }
            if (changed_.wait_until(lock, deadline) == std::cv_status::timeout &&
                cursor_ == seen_.size())
                return false;
        }
    }

private:
    std::FILE* out_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> seen_;
    std::size_t cursor_ = 0;
};

class Events : public app::EventSink {
public:
    explicit Events(Protocol& protocol) : protocol_(protocol) {}

private:
    std::expected<void, std::string> deliver(std::string_view name, std::string payload) override {
        protocol_.event(name, payload);
        return {};
    }

    Protocol& protocol_;
};

// No window: a sign-in opens none, as when one cannot be made, and clearing its cookies always
// takes the branch without a window.
class NoLoginWindow : public app::LoginWindow {
public:
    void open(const std::string&, const std::string&) override {}
    void close() override {}
    std::optional<std::expected<void, std::string>> clear_open_window_data() override {
        return std::nullopt;
    }
};

// The main thread's queue: dispatch and everything posted to the main thread run here.
class MainQueue : public app::MainThread {
public:
    void post(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        ready_.notify_one();
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    void run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return closed_ || !queue_.empty(); });
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool closed_ = false;
};

// Replies not yet sent, by the command they answer.
class Outstanding {
public:
    // The key that done() takes.
    std::uint64_t add(std::string command) {
        std::lock_guard lock(mutex_);
        commands_.emplace(next_, std::move(command));
        return next_++;
    }
    void done(std::uint64_t key) {
        {
            std::lock_guard lock(mutex_);
            commands_.erase(key);
        }
        changed_.notify_all();
    }
    void wait_none() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return commands_.empty(); });
    }
    // False when some are still unanswered at the deadline.
    bool wait_none_until(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, deadline, [&] { return commands_.empty(); });
    }
    // The commands still unanswered, in the order they were read.
    std::vector<std::string> commands() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [key, command] : commands_) out.push_back(command);
        return out;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint64_t, std::string> commands_;
    std::uint64_t next_ = 0;
};

// How long a quit waits for the jobs and for the answers together: the application's wait, or
// the milliseconds of VEXORA_HARNESS_QUIT_WAIT_MS for tests that cannot wait that long.
std::chrono::milliseconds quit_wait() {
    if (const char* given = std::getenv("VEXORA_HARNESS_QUIT_WAIT_MS"))
        return std::chrono::milliseconds(std::strtoull(given, nullptr, 10));
    return app::kJobsQuitWait;
}

// Standard input's lines as they come, until its end or a quit signal. The signals are blocked
// in every thread (the threads started later inherit the mask; children start with none
// blocked) and read here instead.
class Input {
public:
    // Before any thread starts.
    std::expected<void, std::error_code> open() {
        auto opened = platform::InputOrQuit::open();
        if (!opened) return std::unexpected(opened.error());
        source_.emplace(std::move(*opened));
        return {};
    }
    // The next line without its newline; false at the end of input or on a quit signal.
    bool next(std::string& line) {
        for (;;) {
            if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
                line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return true;
            }
            if (ended_) {
                if (pending_.empty()) return false;
                line = std::move(pending_);
                pending_.clear();
                return true;
            }
            switch (source_->wait(pending_)) {
                case platform::InputOrQuit::Arrival::input:
                    break;
                case platform::InputOrQuit::Arrival::ended:
                    ended_ = true;
                    break;
                case platform::InputOrQuit::Arrival::quit:
                    quit_ = true;
                    return false;
            }
        }
    }
    bool quit() const { return quit_; }

private:
    std::optional<platform::InputOrQuit> source_;
    std::string pending_;
    bool ended_ = false;
    bool quit_ = false;
};

}  // namespace

int dispatch_command(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fputs("usage: vexora-harness dispatch < requests\n", stderr);
        return 2;
    }
    Input input;
    if (auto opened = input.open(); !opened) {
        std::fprintf(stderr, "vexora-harness: the quit signals: %s\n",
                     opened.error().message().c_str());
        return 1;
    }
    // The application's own set-up, without the window, tray and link scheme.
    app::AppState state;
    app::Workers workers;
    if (auto ready = app::setup_data(state, workers, {}); !ready) {
        std::fprintf(stderr, "vexora-harness: %s\n", ready.error().c_str());
        return 1;
    }
    // The build's client id is empty; tests sign in against their fake services with one of their
    // own.
    if (const char* client_id = std::getenv("VEXORA_HARNESS_MSA_CLIENT_ID"))
        state.msa_client_id = client_id;
    // A release that a test signs with a key of its own, offered to a copy at an older version.
    if (const char* version = std::getenv("VEXORA_HARNESS_VERSION")) state.update.version = version;
    if (const char* pubkey = std::getenv("VEXORA_HARNESS_UPDATE_PUBKEY"))
        state.update.pubkey = pubkey;
    Protocol protocol;
    if (auto opened = protocol.open(); !opened) {
        std::fprintf(stderr, "vexora-harness: standard output: %s\n",
                     opened.error().message().c_str());
        return 1;
    }

    Events events(protocol);
    MainQueue main;
    runtime::Runtime rt;
    NoLoginWindow login_window;
    app::Dispatcher dispatcher(app::shipped_command_table(),
                               app::Services{state, events, main, workers, &login_window}, rt);
    Outstanding outstanding;
    int exit_code = 0;

    std::thread reader([&] {
        std::string line;
        while (input.next(line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            auto request = json::parse_arguments(line);
            if (!request || request->kind() != json::Value::Kind::Object) {
                std::fprintf(stderr,
                             "vexora-harness: skipped a line that is not a JSON object: %s\n",
                             request ? "" : request.error().to_string().c_str());
                continue;
            }
            // Refused before any work, as a repeated key inside `args` is: answered when the id
            // is one, else skipped like any line without an id.
            if (const std::string* repeated = json::repeated_key(*request)) {
                const json::Value* id = request->find("id");
                if (*repeated == "id" || id == nullptr) {
                    std::fprintf(stderr, "vexora-harness: skipped a line with a repeated key: %s\n",
                                 json::msg::duplicate_field(*repeated).c_str());
                } else {
                    protocol.reply(json::to_compact(*id),
                                   {false, json::msg::duplicate_field(*repeated)});
                }
                continue;
            }
            if (const json::Value* wait = request->find("wait_event")) {
                const json::Value* timeout = request->find("timeout_ms");
                if (wait->kind() != json::Value::Kind::String || timeout == nullptr ||
                    timeout->kind() != json::Value::Kind::Unsigned) {
                    std::fputs(
                        "vexora-harness: skipped a wait_event line without a name and timeout_ms\n",
                        stderr);
                    continue;
                }
                if (!protocol.wait_event(wait->as_string(),
                                         std::chrono::milliseconds(timeout->as_unsigned()))) {
                    std::string text = R"({"wait_timeout":)";
                    json::write_escaped(text, wait->as_string());
                    protocol.line(text + "}");
                    exit_code = 1;
                    break;
                }
                continue;
            }
            const json::Value* id = request->find("id");
            const json::Value* cmd = request->find("cmd");
            if (id == nullptr || cmd == nullptr || cmd->kind() != json::Value::Kind::String) {
                std::fputs("vexora-harness: skipped a request without an id and a cmd name\n",
                           stderr);
                continue;
            }
            const json::Value* given = request->find("args");
            app::Invocation call{
                cmd->as_string(), given ? *given : json::Value::object(), false, {}};
            std::string id_text = json::to_compact(*id);
            const std::uint64_t key = outstanding.add(call.command);
            call.respond = [&protocol, &outstanding, id_text, key](app::Reply reply) {
                protocol.reply(id_text, reply);
                outstanding.done(key);
            };
            main.post(
                [&dispatcher, call = std::make_shared<app::Invocation>(std::move(call))]() mutable {
                    auto respond = call->respond;
                    std::string name = call->command;
                    if (!dispatcher.dispatch_command(std::move(*call)))
                        respond({false, app::command_not_found(name)});
                });
        }
        if (input.quit()) {
            // What was read before the signal is dispatched first, so that its work sees the
            // quit's stop.
            std::promise<void> dispatched;
            main.post([&dispatched] { dispatched.set_value(); });
            dispatched.get_future().wait();
        } else if (exit_code == 0) {
            outstanding.wait_none();
        }
        // The jobs and the commands' work are stopped as the quitting application stops them,
        // and report last; the protocol must outlive them. Games run on, and are waited for
        // below.
        const auto wait = quit_wait();
        const auto quit_deadline = std::chrono::steady_clock::now() + wait;
        for (const std::string& job : app::quit_jobs(workers, *state.cancel_flags, wait))
            std::fprintf(stderr, "vexora-harness: still running at the end: %s\n", job.c_str());
        // Every request read is answered, the stopped ones with their cancel, within the quit's
        // wait: a command that does not look at the quit is named and taken down with the
        // process, whose threads cannot be joined while it runs.
        if (input.quit() && !outstanding.wait_none_until(quit_deadline)) {
            for (const std::string& command : outstanding.commands())
                std::fprintf(stderr, "vexora-harness: still running at the end: command %s\n",
                             command.c_str());
            // The games still end first: their launches record them and run their post-exit
            // commands.
            workers.wait_games();
            std::fflush(nullptr);
            std::_Exit(exit_code);
        }
        // No more requests are taken; the games this process started end in their own time, and
        // their launches record them, run their post-exit commands and report.
        workers.wait_games();
        main.close();
    });

    main.run();
    reader.join();
    return exit_code;
}

}  // namespace harness
