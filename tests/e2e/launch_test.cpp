// Launches through the real `vexora-harness dispatch`, as the front end asks for them: accounts,
// instances and settings made by commands, the game version installed from fake services on
// 127.0.0.1, and a small Java program as the game, which reports the arguments it was started
// with. Everything runs in a HOME/XDG sandbox of its own.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_services.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process.hpp"
#include "test_kit/files.hpp"
#include "version_fixture.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test_kit::contents;
using namespace std::chrono_literals;

constexpr const char* kGameJar = VEXORA_E2E_GAME_JAR;
constexpr const char* kErrorLine = "fixture: a line on standard error\n";
// A first launch installs the whole version; later ones only check it.
constexpr auto kLaunchTimeout = 120s;

std::optional<fs::path> find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / program;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return fs::canonical(candidate);
    }
    return std::nullopt;
}

// The offline UUID the game gets, as ${auth_uuid} writes it: 32 hexadecimal digits.
std::string offline_uuid(const std::string& name) {
    const std::string input = "OfflinePlayer:" + name;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(input.data(), input.size(), md, &size, EVP_md5(), nullptr);
    md[6] = static_cast<unsigned char>((md[6] & 0x0f) | 0x30);
    md[8] = static_cast<unsigned char>((md[8] & 0x3f) | 0x80);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", md[i]);
    return hex;
}

// The payload of launch://exited as the launcher writes it: compact, keys in their order.
std::string exited(const std::string& id, std::optional<int> code, std::optional<std::string> error,
                   bool cancelled, bool started) {
    return Json{{"instance_id", id},
                {"code", code ? Json(*code) : Json(nullptr)},
                {"error", error ? Json(*error) : Json(nullptr)},
                {"needs_relogin", false},
                {"cancelled", cancelled},
                {"started", started}}
        .dump();
}

// A hook that appends `word` to `file`; the shell's own syntax proves it runs through /bin/sh.
std::string hook(const std::string& word, const fs::path& file) {
    return fmt::format("echo {} >> '{}'", word, file.string());
}

// `vexora-harness dispatch` as a conversation: requests go to its standard input as they are
// needed, its lines are read as they come.
class Dispatch {
public:
    Dispatch(const fs::path& harness, const Sandbox& sandbox) {
        ::signal(SIGPIPE, SIG_IGN);  // a harness that died must fail the test, not end it
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            error_ = "pipe failed";
            reader_done_ = true;
            return;
        }
        platform::SpawnOptions options;
        options.env_set = sandbox.env;
        options.stdin_ = platform::Stdio::from_descriptor(in[0]);
        options.stdout_ = platform::Stdio::from_descriptor(out[1]);
        stderr_file_ = sandbox.root / "harness-stderr";
        options.stderr_ = platform::Stdio::truncate_to(stderr_file_);
        auto child = platform::spawn({harness.string(), "dispatch"}, options);
        ::close(in[0]);
        ::close(out[1]);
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
    ~Dispatch() { finish(); }

    const std::string& error() const { return error_; }

    // Sends a command and waits for its answer: an object with "ok" or "err".
    Json call(const std::string& cmd, Json args = Json::object()) {
        const int id = ++last_id_;
        send(Json{{"id", id}, {"cmd", cmd}, {"args", std::move(args)}});
        std::optional<std::size_t> at = wait_for(
            0, 60s, [&](const Json& line) { return line.contains("id") && line["id"] == id; });
        if (!at) {
            ADD_FAILURE() << "no answer to " << cmd << "\n" << transcript();
            return Json(nullptr);
        }
        return parsed(*at);
    }
    // The answer of a command that must succeed.
    Json ok(const std::string& cmd, Json args = Json::object()) {
        Json reply = call(cmd, std::move(args));
        EXPECT_TRUE(reply.contains("ok")) << cmd << ": " << reply.dump();
        return reply.contains("ok") ? reply["ok"] : Json(nullptr);
    }

    // How many lines have come so far: a mark to wait from.
    std::size_t mark() const {
        std::lock_guard lock(mutex_);
        return raw_.size();
    }
    // The index of the first event `name` for `instance` at or after `from`.
    std::optional<std::size_t> wait_event(const std::string& name, const std::string& instance,
                                          std::size_t from, std::chrono::milliseconds timeout) {
        return wait_for(from, timeout,
                        [&](const Json& line) { return is_event(line, name, instance); });
    }
    static bool is_event(const Json& line, const std::string& name, const std::string& instance) {
        if (!line.contains("event") || line["event"] != name) return false;
        const Json& payload = line["payload"];
        return payload == instance ||
               (payload.is_object() && payload.value("instance_id", "") == instance);
    }

    std::string raw(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return raw_.at(index);
    }
    Json parsed(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return lines_.at(index);
    }

    std::string transcript() const {
        std::string text = "--- harness output:\n";
        {
            std::lock_guard lock(mutex_);
            const std::size_t first = raw_.size() > 60 ? raw_.size() - 60 : 0;
            for (std::size_t i = first; i < raw_.size(); ++i) text += raw_[i].substr(0, 300) + "\n";
        }
        return text + "--- harness stderr:\n" + contents(stderr_file_).substr(0, 4000);
    }

    // Ends the conversation: the harness ends its games, waits for its workers and exits.
    void finish() {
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
            stop_reading_ = true;
            reader_.join();
        }
        if (from_harness_ >= 0) {
            ::close(from_harness_);
            from_harness_ = -1;
        }
    }

private:
    void send(const Json& request) {
        const std::string line = request.dump() + "\n";
        if (::write(to_harness_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            ADD_FAILURE() << "cannot write to the harness: " << line << transcript();
    }

    std::optional<std::size_t> wait_for(std::size_t from, std::chrono::milliseconds timeout,
                                        const std::function<bool(const Json&)>& wanted) {
        std::unique_lock lock(mutex_);
        std::size_t next = from;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (; next < lines_.size(); ++next)
                if (wanted(lines_[next])) return next;
            if (reader_done_) return std::nullopt;
            if (changed_.wait_until(lock, deadline) == std::cv_status::timeout &&
                next == lines_.size())
                return std::nullopt;
        }
    }

    void read_lines() {
        std::string pending;
        char buffer[8192];
        while (!stop_reading_) {
            pollfd p{from_harness_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(from_harness_, buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                std::lock_guard lock(mutex_);
                lines_.push_back(Json::parse(line, nullptr, false));
                raw_.push_back(std::move(line));
                changed_.notify_all();
            }
        }
        std::lock_guard lock(mutex_);
        reader_done_ = true;
        changed_.notify_all();
    }

    std::string error_;
    fs::path stderr_file_;
    std::optional<platform::Child> child_;
    int to_harness_ = -1;
    int from_harness_ = -1;
    int last_id_ = 0;
    std::thread reader_;
    std::atomic<bool> stop_reading_ = false;
    std::atomic<bool> reader_done_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> raw_;
    std::vector<Json> lines_;
};

// The events of one launch, in order.
struct LaunchEvents {
    std::vector<std::string> names;
    std::vector<Json> progress;  // payloads of launch://progress
    std::string started;         // the payload of launch://started as written, if it came
    std::string exited;          // the payload of launch://exited as written
};

// What the game said, from game_output.log: the standard error line cut out once, the rest the
// game's standard output.
struct GameOutput {
    std::string cwd;
    std::vector<std::string> jvm;   // its JVM input arguments (-cp is not one of them)
    std::vector<std::string> args;  // its game arguments
};

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string_view(kGameJar).empty())
            GTEST_SKIP() << "javac or jar was missing when the tests were configured";
        java_ = find_on_path("java");
        if (!java_) GTEST_SKIP() << "no java on PATH";
        const char* bin = std::getenv("VEXORA_BIN_DIR");
        ASSERT_NE(bin, nullptr) << "VEXORA_BIN_DIR names the folder of vexora-harness";
        harness_ = fs::path(bin) / "vexora-harness";
        ASSERT_TRUE(fs::is_regular_file(harness_)) << harness_;
        game_jar_ = contents(kGameJar);
        ASSERT_NE(game_jar_, "<missing>") << kGameJar;
        ASSERT_TRUE(server_.started());
        fixture_ = make_version_fixture(server_.base(), {.client_jar = game_jar_});
        server_.serve(fixture_.served, fixture_.manifest_path);
        fs::create_directories(sandbox_.data_dir());
        ASSERT_TRUE(platform::atomic_replace(sandbox_.data_dir() / "endpoints.json",
                                             endpoints_json(server_.base())));
    }
    void TearDown() override {
        if (dispatch_) dispatch_->finish();
        server_.stop();
    }

    Dispatch& dispatch() {
        if (!dispatch_) {
            dispatch_.emplace(harness_, sandbox_);
            EXPECT_EQ(dispatch_->error(), "");
        }
        return *dispatch_;
    }

    // A vanilla instance of the fixture's version that runs on the JDK's java, changed by `edit`
    // and stored with update_instance. Answers its id.
    std::string make_instance(const std::string& name, const std::function<void(Json&)>& edit) {
        Json instance =
            dispatch().ok("create_custom_instance", {{"name", name},
                                                     {"minecraftVersion", fixture_.child_id},
                                                     {"loader", "vanilla"},
                                                     {"loaderVersion", ""}});
        if (!instance.is_object()) return "";
        instance["java_path"] = java_->string();
        edit(instance);
        dispatch().ok("update_instance", {{"instance", instance}});
        return instance.value("id", "");
    }

    std::size_t begin_launch(const std::string& id, const Json& quick_play = nullptr) {
        const std::size_t from = dispatch().mark();
        Json args = {{"instanceId", id}};
        if (!quick_play.is_null()) args["quickPlay"] = quick_play;
        const Json reply = dispatch().call("launch", args);
        EXPECT_TRUE(reply.contains("ok") && reply["ok"].is_null()) << reply.dump();
        return from;
    }
    LaunchEvents end_launch(const std::string& id, std::size_t from) {
        LaunchEvents events;
        auto end = dispatch().wait_event("launch://exited", id, from, kLaunchTimeout);
        if (!end) {
            ADD_FAILURE() << "no launch://exited for " << id << "\n" << dispatch().transcript();
            return events;
        }
        for (std::size_t i = from; i <= *end; ++i) {
            const Json line = dispatch().parsed(i);
            if (!line.contains("event")) continue;
            const std::string name = line["event"];
            if (!name.starts_with("launch://") || !Dispatch::is_event(line, name, id)) continue;
            events.names.push_back(name);
            // The payload exactly as written: the line is {"event":NAME,"payload":PAYLOAD}.
            const std::string raw = dispatch().raw(i);
            const std::string prefix = R"({"event":")" + name + R"(","payload":)";
            const std::string payload = raw.substr(prefix.size(), raw.size() - prefix.size() - 1);
            if (name == "launch://progress") events.progress.push_back(line["payload"]);
            if (name == "launch://started") events.started = payload;
            if (name == "launch://exited") events.exited = payload;
        }
        return events;
    }
    LaunchEvents launch(const std::string& id, const Json& quick_play = nullptr) {
        return end_launch(id, begin_launch(id, quick_play));
    }
    fs::path game_dir(const std::string& id) const {
        return sandbox_.data_dir() / "instances" / id / "minecraft";
    }
    fs::path log_file(const std::string& id) const {
        return game_dir(id) / "logs" / "game_output.log";
    }
    std::string shared(const std::string& rel) const {
        return (sandbox_.data_dir() / "shared" / rel).string();
    }
    Json instance_json(const std::string& id) const {
        return Json::parse(contents(sandbox_.data_dir() / "instances" / id / "instance.json"),
                           nullptr, false);
    }

    // The game's report from its log, once the log holds all of it.
    GameOutput game_output(const std::string& id) const {
        std::string log;
        for (int i = 0; i < 100; ++i) {
            log = contents(log_file(id));
            const std::size_t at = log.find(kErrorLine);
            if (at != std::string::npos &&
                std::string(log).erase(at, std::string_view(kErrorLine).size()).ends_with("done\n"))
                break;
            std::this_thread::sleep_for(50ms);
        }
        GameOutput out;
        const std::size_t error_at = log.find(kErrorLine);
        if (error_at == std::string::npos) {
            ADD_FAILURE() << "no standard error line in the log:\n" << log;
            return out;
        }
        log.erase(error_at, std::string_view(kErrorLine).size());
        EXPECT_EQ(log.find(kErrorLine), std::string::npos) << "the log holds two runs:\n" << log;
        std::istringstream lines(log);
        std::vector<std::string> rest;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("cwd="))
                out.cwd = line.substr(4);
            else if (line.starts_with("jvm="))
                out.jvm.push_back(line.substr(4));
            else if (line.starts_with("arg="))
                out.args.push_back(line.substr(4));
            else
                rest.push_back(line);
        }
        EXPECT_EQ(rest, std::vector<std::string>{"done"}) << log;
        return out;
    }

    // The launcher's own JVM options, then the version's.
    std::vector<std::string> jvm_args(const std::string& max, const std::string& min,
                                      const std::vector<std::string>& extra) const {
        std::vector<std::string> out = {"-Xmx" + max + "M", "-Xms" + min + "M",
                                        "-Druradorazuro.skip=true",
                                        "-Djdk.attach.allowAttachSelf=true"};
        out.insert(out.end(), extra.begin(), extra.end());
        out.push_back("-Djava.library.path=" + shared(fixture_.natives_dir));
        out.push_back("-Dlog4j.configurationFile=" + shared(fixture_.log_config));
        return out;
    }
    std::vector<std::string> game_args(const std::string& id, const std::string& name) const {
        return {"--username",   name,
                "--version",    fixture_.child_id,
                "--gameDir",    game_dir(id).string(),
                "--assetsDir",  shared("assets"),
                "--assetIndex", "fixture-index",
                "--uuid",       offline_uuid(name),
                "--userType",   ""};
    }

    // Every progress record is the instance's, with the stage its message belongs to, and the
    // messages come in the order of the launch's steps.
    void expect_progress(const std::string& id, const LaunchEvents& events, bool installs) const {
        const auto& progress = events.progress;
        ASSERT_GE(progress.size(), 2u);
        std::vector<std::string> keys;
        for (const auto& [key, value] : progress.front().items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"instance_id", "stage", "message", "current",
                                                  "total"}));
        std::vector<std::string> messages;
        for (const Json& p : progress) {
            const std::string message = p.value("message", "");
            messages.push_back(message);
            EXPECT_EQ(p.value("instance_id", ""), id) << message;
            const std::uint64_t current = p.value("current", 0u);
            const std::uint64_t total = p.value("total", 0u);
            std::string stage;
            if (message == "Resolving loader version") {
                stage = "resolving";
            } else if (message.starts_with("Loading ") || message.starts_with("Fetching ")) {
                stage = "loading_version";
            } else if (message == "Resolving libraries" || message == "Resolving assets") {
                stage = "downloading";
            } else if (message.starts_with("Downloading ")) {
                stage = "downloading";
                EXPECT_EQ(message, fmt::format("Downloading {}/{} files", current, total));
            } else if (message.starts_with("Preparing Java ") ||
                       message == "Extracted native binaries") {
                stage = "preparing_jvm";
            } else if (message == "Starting Minecraft") {
                stage = "launching";
            } else if (message == "Minecraft is running") {
                stage = "running";
            }
            EXPECT_NE(stage, "") << "a message no step of a vanilla launch sends: " << message;
            EXPECT_EQ(p.value("stage", ""), stage) << message;
            if (!message.starts_with("Downloading ")) {
                EXPECT_EQ(current, 0u) << message;
                EXPECT_EQ(total, 0u) << message;
            }
        }
        EXPECT_EQ(messages.front(), "Resolving loader version");
        EXPECT_EQ(std::vector(messages.end() - 2, messages.end()),
                  (std::vector<std::string>{"Starting Minecraft", "Minecraft is running"}));

        auto at = [&](const std::string& message) {
            return std::ranges::find(messages, message) - messages.begin();
        };
        const auto libraries = at("Resolving libraries");
        const auto assets = at("Resolving assets");
        ASSERT_LT(libraries, static_cast<std::ptrdiff_t>(messages.size())) << events.exited;
        EXPECT_LT(libraries, assets);
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (messages[i].starts_with("Loading ") || messages[i].starts_with("Fetching ")) {
                EXPECT_LT(static_cast<std::ptrdiff_t>(i), libraries) << messages[i];
            }
        }
        for (const auto& version : {fixture_.child_id, fixture_.parent_id})
            EXPECT_LT(at("Loading " + version), libraries) << version;
        if (!installs) return;

        // The install's batch: every missing file, counted up to all of them.
        const std::uint64_t batch = fixture_.batch.size();
        std::vector<std::ptrdiff_t> counted;
        for (std::size_t i = 0; i < progress.size(); ++i)
            if (messages[i].starts_with("Downloading ") && progress[i].value("total", 0u) == batch)
                counted.push_back(static_cast<std::ptrdiff_t>(i));
        ASSERT_FALSE(counted.empty()) << "no progress of the batch of " << batch << " files";
        EXPECT_GT(counted.front(), assets);
        EXPECT_EQ(messages[counted.back()], fmt::format("Downloading {0}/{0} files", batch));
        EXPECT_GT(at("Extracted native binaries"), counted.back());
        for (const auto& version : {fixture_.child_id, fixture_.parent_id})
            EXPECT_LT(at("Fetching " + version), libraries) << version;
    }

    fs::path harness_;
    std::optional<fs::path> java_;
    std::string game_jar_;
    test_kit::TempDir dir_{"vexora-launch-e2e"};
    const fs::path& root_ = dir_.path();
    Sandbox sandbox_{root_};
    FakeServices server_;
    VersionFixture fixture_;
    std::optional<Dispatch> dispatch_;
};

TEST_F(Launch, FixtureGameRunsStandalone) {
    const fs::path trail = root_ / "trail";
    const fs::path jar = root_ / "game.jar";
    test_kit::write_file(jar, game_jar_);
    platform::SpawnOptions options;
    options.env_set = sandbox_.env;
    options.cwd = root_;
    options.stdout_ = platform::Stdio::truncate_to(root_ / "out");
    options.stderr_ = platform::Stdio::truncate_to(root_ / "err");
    auto child =
        platform::spawn({java_->string(), "-Dfixture.exit=3", "-Dfixture.trail=" + trail.string(),
                         "-cp", jar.string(), fixture_.main_class, "--a", "two words", ""},
                        options);
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(child->wait(), 3);
    EXPECT_EQ(contents(root_ / "out"),
              fmt::format("cwd={}\njvm=-Dfixture.exit=3\njvm=-Dfixture.trail={}\narg=--a\narg=two "
                          "words\narg=\ndone\n",
                          root_.string(), trail.string()));
    EXPECT_EQ(contents(root_ / "err"), kErrorLine);
    EXPECT_EQ(contents(trail), "game\n");
}

TEST_F(Launch, GameRunsWithTheLaunchersArgumentsAndAnotherLaunchReusesTheInstall) {
    Dispatch& d = dispatch();
    const fs::path trail = root_ / "trail";
    Json settings = d.ok("get_settings");
    settings["pre_launch_command"] = hook("settings-pre", trail);
    settings["post_exit_command"] = hook("settings-post", trail);
    settings["default_max_memory_mb"] = 900;
    settings["default_min_memory_mb"] = 300;
    d.ok("save_settings", {{"settings", settings}});
    const Json store = d.ok("add_offline_account", {{"username", "Player_With_A_Long_Name"}});
    const std::vector<std::string> extra = {"-Dfixture.exit=7", "-Dfixture.sleep_ms=1500",
                                            "-Dfixture.trail=" + trail.string(),
                                            "-Dfixture.words=two words"};
    const std::string id = make_instance("Launch Test", [&](Json& i) {
        i["max_memory_mb"] = 640;
        i["min_memory_mb"] = nullptr;
        i["extra_jvm_args"] = extra;
        i["pre_launch_command"] = "   ";  // blank: the settings' hook runs instead
        i["post_exit_command"] = hook("post", trail);
    });
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(instance_json(id)["last_played"].is_null());

    const LaunchEvents first = launch(id, {{"kind", "server"}, {"ip", "127.0.0.1:25565"}});
    EXPECT_EQ(first.exited, exited(id, 7, std::nullopt, false, true));
    EXPECT_EQ(first.started, Json(id).dump());
    // Progress, then the game's start, then its exit, last.
    ASSERT_GE(first.names.size(), 3u);
    EXPECT_EQ(std::vector(first.names.end() - 2, first.names.end()),
              (std::vector<std::string>{"launch://started", "launch://exited"}));
    EXPECT_EQ(first.progress.size(), first.names.size() - 2);
    expect_progress(id, first, true);

    GameOutput game = game_output(id);
    EXPECT_EQ(game.cwd, game_dir(id).string());
    EXPECT_EQ(game.jvm, jvm_args("640", "300", extra));
    // The name cut to 16 bytes, with the offline UUID of the cut name, not the account's.
    std::vector<std::string> args = game_args(id, "Player_With_A_Lo");
    args.insert(args.end(), {"--quickPlayMultiplayer", "127.0.0.1:25565"});
    EXPECT_EQ(game.args, args);
    std::string stored = store["accounts"][0].value("uuid", "");
    std::erase(stored, '-');
    EXPECT_NE(offline_uuid("Player_With_A_Lo"), stored);
    EXPECT_EQ(fs::status(log_file(id)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contents(trail), "settings-pre\ngame\npost\n");
    const Json after_first = instance_json(id);
    EXPECT_TRUE(after_first["last_played"].is_string()) << after_first.dump();
    EXPECT_GE(after_first.value("playtime_seconds", 0u), 1u) << after_first.dump();
    EXPECT_EQ(d.ok("get_running"), Json::array());

    // The selected account plays now; the 16th byte falls inside "ë", so the name ends before it.
    d.ok("add_offline_account", {{"username", "Dragonslayer_Zo\u00eb"}});
    server_.clear_hits();
    const LaunchEvents second = launch(id);
    EXPECT_EQ(second.exited, exited(id, 7, std::nullopt, false, true));
    expect_progress(id, second, false);
    const auto counts = server_.counts();
    for (const auto& path : fixture_.batch) EXPECT_FALSE(counts.contains(path)) << path;
    game = game_output(id);  // the first run's output is gone
    EXPECT_EQ(game.args, game_args(id, "Dragonslayer_Zo"));
    EXPECT_EQ(game.jvm, jvm_args("640", "300", extra));
    EXPECT_EQ(contents(trail), "settings-pre\ngame\npost\nsettings-pre\ngame\npost\n");
    EXPECT_GE(instance_json(id).value("playtime_seconds", 0u),
              after_first.value("playtime_seconds", 0u) + 1);
}

TEST_F(Launch, StopEndsTheRunningGameAndASecondLaunchIsRefused) {
    Dispatch& d = dispatch();
    d.ok("add_offline_account", {{"username", "Steve"}});
    const std::string id = make_instance("Stopped", [](Json& i) {
        i["extra_jvm_args"] = {"-Dfixture.sleep_ms=60000", "-Dfixture.exit=5"};
    });
    ASSERT_FALSE(id.empty());

    const std::size_t from = begin_launch(id);
    ASSERT_TRUE(d.wait_event("launch://started", id, from, kLaunchTimeout)) << d.transcript();
    EXPECT_EQ(d.call("launch", {{"instanceId", id}}).value("err", ""),
              fmt::format("'{}' is already running", id));
    EXPECT_EQ(d.ok("get_running"), Json::array({id}));
    EXPECT_EQ(d.ok("stop", {{"instanceId", id}}), nullptr);

    const LaunchEvents events = end_launch(id, from);
    EXPECT_EQ(events.exited, exited(id, 1, std::nullopt, false, true));
    EXPECT_EQ(std::ranges::count(events.names, "launch://started"), 1);
    EXPECT_EQ(d.ok("get_running"), Json::array());
    EXPECT_EQ(d.ok("stop", {{"instanceId", id}}), nullptr);  // no longer running: nothing to do
}

TEST_F(Launch, CancelDuringTheDownloadsEndsTheLaunchBeforeTheGame) {
    Dispatch& d = dispatch();
    server_.fault(fixture_.objects[0], Fault::Hold);
    d.ok("add_offline_account", {{"username", "Steve"}});
    const std::string id = make_instance("Cancelled", [](Json&) {});
    ASSERT_FALSE(id.empty());

    const std::size_t from = begin_launch(id);
    ASSERT_TRUE(server_.wait_held(kLaunchTimeout)) << d.transcript();
    EXPECT_EQ(d.ok("cancel_op", {{"instanceId", id}}), nullptr);
    const LaunchEvents cancelled = end_launch(id, from);
    EXPECT_EQ(cancelled.exited, exited(id, std::nullopt, std::nullopt, true, false));
    EXPECT_EQ(std::ranges::count(cancelled.names, "launch://started"), 0);
    for (const Json& p : cancelled.progress)
        EXPECT_NE(p.value("message", ""), "Starting Minecraft");
    EXPECT_EQ(d.ok("get_running"), Json::array());

    // The next launch has a cancel flag of its own and finishes the install.
    server_.release();
    const LaunchEvents next = launch(id);
    EXPECT_EQ(next.exited, exited(id, 0, std::nullopt, false, true));
}

TEST_F(Launch, WithoutAnAccountTheLaunchEndsBeforeTheInstallAndTheHooksStillRun) {
    const fs::path trail = root_ / "trail";
    const std::string id = make_instance("No Account", [&](Json& i) {
        i["pre_launch_command"] = hook("pre", trail);
        i["post_exit_command"] = hook("post", trail);
    });
    ASSERT_FALSE(id.empty());

    const LaunchEvents events = launch(id);
    EXPECT_EQ(events.exited,
              exited(id, std::nullopt, "no account is configured; add an account before launching",
                     false, false));
    EXPECT_EQ(events.names, std::vector<std::string>{"launch://exited"});
    EXPECT_EQ(contents(trail), "pre\npost\n");
    EXPECT_EQ(server_.hits(), std::vector<test_kit::Hit>{});
    EXPECT_FALSE(fs::exists(log_file(id)));
}

}  // namespace
}  // namespace e2e
