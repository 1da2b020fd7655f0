// Launches through the real `vexora-harness dispatch`, as the front end asks for them: accounts,
// instances and settings made by commands, the game version installed from fake services on
// 127.0.0.1, and a small Java program as the game, which reports the arguments it was started
// with. Everything runs in a HOME/XDG sandbox of its own.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "launch_fixture.hpp"
#include "platform/process.hpp"
#include "test_archives/archives.hpp"
#include "test_archives/tar_archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test_kit::contents;
using namespace std::chrono_literals;

constexpr const char* kErrorLine = kGameErrorLine;

// A hook that appends `word` to `file`; the shell's own syntax proves it runs through /bin/sh.
std::string hook(const std::string& word, const fs::path& file) {
    // With `post` and /tmp/t/trail this gives echo post >> '/tmp/t/trail'. The append keeps what
    // earlier steps wrote, so one file shows the order of hooks and game. The quotes let the path
    // hold spaces but not a single quote, and `word` is unquoted, so it must be a plain shell
    // word.
    return fmt::format("echo {} >> '{}'", word, file.string());
}

// The base of the vanilla tests. SetUp fills `fixture_` with one generated version, and the
// helpers below bind that version's id, so they can be used only once SetUp has run to its end.
class Launch : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the server and the game jar are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The version is generated only now because it is built from the running server's base
        // address and the compiled game jar.
        fixture_ = make_version_fixture(server_.base(), {.client_jar = game_jar_});
        serve();
    }

    // A vanilla instance of the fixture's version, changed by `edit`.
    std::string make_instance(const std::string& name, const std::function<void(Json&)>& edit) {
        return create_instance(name, fixture_.child_id, "vanilla", "", edit);
    }
    // `max` and `min` are megabytes as text, such as "640" and "300"; `extra` holds the instance's
    // own options, one argument to an element.
    std::vector<std::string> jvm_args(const std::string& max, const std::string& min,
                                      const std::vector<std::string>& extra) const {
        return LaunchFixture::jvm_args(max, min, extra, fixture_.child_id);
    }
    std::vector<std::string> game_args(const std::string& id, const std::string& name) const {
        return LaunchFixture::game_args(id, name, fixture_.child_id);
    }

    // Every progress record is the instance's, with the stage its message belongs to, and the
    // messages come in the order of the launch's steps.
    void expect_progress(const std::string& id, const LaunchEvents& events, bool installs) const {
        // The ASSERT checks here end only this helper, not the test that called it. `installs` is
        // true for a launch that has to fetch the version, and false for one that finds it in
        // place.
        const auto& progress = events.progress;
        // Two records are the least that the checks on the first message and on the last two can
        // read without leaving the vector.
        ASSERT_GE(progress.size(), 2u);
        std::vector<std::string> keys;
        // The JSON type keeps keys in the order they were sent, so this comparison pins the order
        // of the fields as well as their names.
        for (const auto& [key, value] : progress.front().items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"instance_id", "stage", "message", "current",
                                                  "total"}));
        // One message is kept for each record at the same index, which lets the batch check
        // further down read `messages[i]` and `progress[i]` as a pair.
        std::vector<std::string> messages;
        for (const Json& p : progress) {
            const std::string message = p.value("message", "");
            messages.push_back(message);
            EXPECT_EQ(p.value("instance_id", ""), id) << message;
            const std::uint64_t current = p.value("current", 0u);
            const std::uint64_t total = p.value("total", 0u);
            const std::string stage = launch_stage(message);
            // Only download messages carry numbers: "Downloading 3/20 files" must come with
            // current 3 and total 20, while other messages must leave both at 0.
            if (message.starts_with("Downloading ")) {
                EXPECT_EQ(message, fmt::format("Downloading {}/{} files", current, total));
            }
            // An empty stage means that the table behind `launch_stage` does not know the message,
            // so a new launch step needs an entry there before this check passes.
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

        // Gives the index of the first such message, or `messages.size()` when there is none. An
        // absent message therefore sorts after those that were sent, and fails a check that it
        // comes before a found one.
        auto at = [&](const std::string& message) {
            return std::ranges::find(messages, message) - messages.begin();
        };
        const auto libraries = at("Resolving libraries");
        const auto assets = at("Resolving assets");
        // The later comparisons need a real index here. The exit payload is printed because it
        // tells why a launch ended before this step.
        ASSERT_LT(libraries, static_cast<std::ptrdiff_t>(messages.size())) << events.exited;
        EXPECT_LT(libraries, assets);
        // Version documents are read, and fetched if need be, before the libraries are worked out,
        // since a version and its parent together say which libraries there are.
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (messages[i].starts_with("Loading ") || messages[i].starts_with("Fetching ")) {
                EXPECT_LT(static_cast<std::ptrdiff_t>(i), libraries) << messages[i];
            }
        }
        // Both documents must have been loaded: a missing message would give `messages.size()`,
        // which is not below `libraries`.
        for (const auto& version : {fixture_.child_id, fixture_.parent_id})
            EXPECT_LT(at("Loading " + version), libraries) << version;
        if (!installs) return;

        // The install's batch: every missing file, counted up to all of them.
        const std::uint64_t batch = fixture_.batch.size();
        // Indexes of the records that count this batch. Matching on the total leaves out a
        // download that counts another number of files.
        std::vector<std::ptrdiff_t> counted;
        for (std::size_t i = 0; i < progress.size(); ++i)
            if (messages[i].starts_with("Downloading ") && progress[i].value("total", 0u) == batch)
                counted.push_back(static_cast<std::ptrdiff_t>(i));
        ASSERT_FALSE(counted.empty()) << "no progress of the batch of " << batch << " files";
        // The batch can start only after the assets are resolved, because the asset objects are
        // part of it.
        EXPECT_GT(counted.front(), assets);
        // The last record must show the full count, so for a batch of 12 files it reads
        // "Downloading 12/12 files".
        EXPECT_EQ(messages[counted.back()], fmt::format("Downloading {0}/{0} files", batch));
        EXPECT_GT(at("Extracted native binaries"), counted.back());
        for (const auto& version : {fixture_.child_id, fixture_.parent_id})
            EXPECT_LT(at("Fetching " + version), libraries) << version;
    }
};

// Runs the Java program without the harness, so that a fault in the program itself shows here and
// not as a puzzling failure of the launch tests, which rely on its output, its exit code and its
// trail file.
TEST_F(Launch, FixtureGameRunsStandalone) {
    const fs::path trail = root_ / "trail";
    const fs::path jar = root_ / "game.jar";
    test_kit::write_file(jar, game_jar_);
    platform::SpawnOptions options;
    options.env_set = sandbox_.env;
    options.cwd = root_;
    options.stdout_ = platform::Stdio::truncate_to(root_ / "out");
    options.stderr_ = platform::Stdio::truncate_to(root_ / "err");
    // The argument with a space and the empty one show that arguments arrive one by one, with no
    // shell splitting or dropping them.
    auto child =
        platform::spawn({java_->string(), "-Dfixture.exit=3", "-Dfixture.trail=" + trail.string(),
                         "-cp", jar.string(), fixture_.main_class, "--a", "two words", ""},
                        options);
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(child->wait(), 3);
    // The whole output is compared: the folder, the JVM options in order, the arguments in order,
    // then "done". The class path is not among the reported options, and the empty argument shows
    // as a bare "arg=".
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
    // Both hooks are set here and the instance overrides only the second with text of its own, so
    // the trail must hold "settings-pre" but never "settings-post".
    settings["pre_launch_command"] = hook("settings-pre", trail);
    settings["post_exit_command"] = hook("settings-post", trail);
    // The instance sets a maximum of 640 and no minimum, so the game must get 640 from the
    // instance and 300 from these defaults; 900 must not appear.
    settings["default_max_memory_mb"] = 900;
    settings["default_min_memory_mb"] = 300;
    d.ok("save_settings", {{"settings", settings}});
    // The name has 23 characters, which is over the 16 bytes that the game is given.
    const Json store = d.ok("add_offline_account", {{"username", "Player_With_A_Long_Name"}});
    // Exit code 7 must come through unchanged, the 1.5 second sleep makes the run count at least
    // one whole second, and the option with a space must stay a single argument.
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

    // The quick play target must reach the game as its last two arguments, --quickPlayMultiplayer
    // and the address.
    const LaunchEvents first = launch(id, {{"kind", "server"}, {"ip", "127.0.0.1:25565"}});
    // A game that ends with a code other than 0 is no launch error: the payload carries the 7, no
    // error, not cancelled, and started.
    EXPECT_EQ(first.exited, exited(id, 7, std::nullopt, false, true));
    EXPECT_EQ(first.started, Json(id).dump());
    // Progress, then the game's start, then its exit, last.
    ASSERT_GE(first.names.size(), 3u);
    EXPECT_EQ(std::vector(first.names.end() - 2, first.names.end()),
              (std::vector<std::string>{"launch://started", "launch://exited"}));
    // Everything before the last two events must be progress, so no other kind of event can slip
    // in unnoticed.
    EXPECT_EQ(first.progress.size(), first.names.size() - 2);
    expect_progress(id, first, true);

    // Read before the second launch, which replaces the log that this output comes from.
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
    // The game's log must be readable and writable by its owner and by nobody else, mode 0600.
    EXPECT_EQ(fs::status(log_file(id)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The order proves that the pre-launch hook ended before the game began and that the post-exit
    // hook waited for the game's end.
    EXPECT_EQ(contents(trail), "settings-pre\ngame\npost\n");
    const Json after_first = instance_json(id);
    EXPECT_TRUE(after_first["last_played"].is_string()) << after_first.dump();
    EXPECT_GE(after_first.value("playtime_seconds", 0u), 1u) << after_first.dump();
    EXPECT_EQ(d.ok("get_running"), Json::array());

    // The selected account plays now; the 16th byte falls inside "ë", so the name ends before it.
    d.ok("add_offline_account", {{"username", "Dragonslayer_Zo\u00eb"}});
    // Forgets the first launch's requests, so that the counts read below belong to the second
    // launch alone.
    server_.clear_hits();
    const LaunchEvents second = launch(id);
    EXPECT_EQ(second.exited, exited(id, 7, std::nullopt, false, true));
    expect_progress(id, second, false);
    const auto counts = server_.counts();
    // Only the files of the batch are looked for; a request for some other document would not fail
    // this.
    for (const auto& path : fixture_.batch) EXPECT_FALSE(counts.contains(path)) << path;
    game = game_output(id);  // the first run's output is gone
    EXPECT_EQ(game.args, game_args(id, "Dragonslayer_Zo"));
    EXPECT_EQ(game.jvm, jvm_args("640", "300", extra));
    EXPECT_EQ(contents(trail), "settings-pre\ngame\npost\nsettings-pre\ngame\npost\n");
    // Playtime adds up over runs: the second sleep of 1.5 seconds must add at least one second to
    // the stored value, not replace it.
    EXPECT_GE(instance_json(id).value("playtime_seconds", 0u),
              after_first.value("playtime_seconds", 0u) + 1);
}

TEST_F(Launch, StopEndsTheRunningGameAndASecondLaunchIsRefused) {
    Dispatch& d = dispatch();
    d.ok("add_offline_account", {{"username", "Steve"}});
    // The game would sleep for a minute and then exit with 5. The exit code 1 expected below
    // therefore shows that the stop ended it and that it did not finish by itself.
    const std::string id = make_instance("Stopped", [](Json& i) {
        i["extra_jvm_args"] = {"-Dfixture.sleep_ms=60000", "-Dfixture.exit=5"};
    });
    ASSERT_FALSE(id.empty());

    // `from` marks the place in the transcript where this launch begins. The later waits search
    // from there, so an event that comes before the wait starts is still found.
    const std::size_t from = begin_launch(id);
    ASSERT_TRUE(d.wait_event("launch://started", id, from, kLaunchTimeout)) << d.transcript();
    EXPECT_EQ(d.call("launch", {{"instanceId", id}}).value("err", ""),
              fmt::format("'{}' is already running", id));
    EXPECT_EQ(d.ok("get_running"), Json::array({id}));
    EXPECT_EQ(d.ok("stop", {{"instanceId", id}}), nullptr);

    const LaunchEvents events = end_launch(id, from);
    EXPECT_EQ(events.exited, exited(id, 1, std::nullopt, false, true));
    // The refused launch must not have announced a start of its own, so there is exactly one for
    // the two requests.
    EXPECT_EQ(std::ranges::count(events.names, "launch://started"), 1);
    EXPECT_EQ(d.ok("get_running"), Json::array());
    EXPECT_EQ(d.ok("stop", {{"instanceId", id}}), nullptr);  // no longer running: nothing to do
}

TEST_F(Launch, CancelDuringTheDownloadsEndsTheLaunchBeforeTheGame) {
    Dispatch& d = dispatch();
    // Holding one asset object keeps the install unfinished for as long as the test needs. It is
    // set before the launch, so the object cannot slip through first.
    server_.fault(fixture_.objects[0], Fault::Hold);
    d.ok("add_offline_account", {{"username", "Steve"}});
    const std::string id = make_instance("Cancelled", [](Json&) {});
    ASSERT_FALSE(id.empty());

    const std::size_t from = begin_launch(id);
    // Once the server holds the request the launch is surely inside its downloads, so the cancel
    // cannot come too early or too late.
    ASSERT_TRUE(server_.wait_held(kLaunchTimeout)) << d.transcript();
    EXPECT_EQ(d.ok("cancel_op", {{"instanceId", id}}), nullptr);
    const LaunchEvents cancelled = end_launch(id, from);
    // A cancelled launch has neither an exit code nor an error; the cancelled flag alone tells
    // what happened.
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

TEST_F(Launch, AQuitStopsAStalledPackInstallAndAStalledLaunchAsACancelDoes) {
    // Both transfers stall with half their body written; only the quit can end them in time.
    namespace mp = vexora::fixture;
    mp::MrpackSpec spec;
    mp::MrpackFile mod;
    mod.path = "mods/stalled.jar";
    mod.bytes = std::string(256 * 1024, 'm');
    spec.files.push_back(mod);
    serve({{mp::file_path(mod.path), mod.bytes}});
    server_.fault(mp::file_path(mod.path), Fault::StallMidBody);
    // The largest asset object, so that half of it is a part file begun.
    const std::string object = *std::ranges::max_element(
        fixture_.objects, {},
        [&](const std::string& path) { return fixture_.served.at(path).size(); });
    server_.fault(object, Fault::StallMidBody);
    const std::filesystem::path pack = root_ / "stalled.mrpack";
    // The pack is built with the server's address, so the stalled mod is requested from the fake
    // server.
    test_kit::write_file(pack, mp::build_mrpack(spec, server_.base()));

    Dispatch& d = dispatch();
    d.ok("add_offline_account", {{"username", "Steve"}});
    const std::string id = make_instance("Quit", [](Json&) {});
    ASSERT_FALSE(id.empty());
    // Taken before both operations, so that one mark serves to find the pack's events as well as
    // the launch's.
    const std::size_t from = d.mark();
    EXPECT_EQ(d.ok("install_modpack_file",
                   {{"filePath", pack.string()}, {"source", "modrinth"}, {"name", "Stalled"}}),
              nullptr);
    // The second argument is the number of transfers held. Waiting for one and then for two makes
    // sure that both are in mid-body when the quit comes.
    ASSERT_TRUE(server_.wait_held(kLaunchTimeout, 1)) << d.transcript();
    begin_launch(id);
    ASSERT_TRUE(server_.wait_held(kLaunchTimeout, 2)) << d.transcript();

    d.finish();  // the quit: standard input ends
    // The harness has ended by now and its events are all in the transcript, so a wait of zero is
    // enough here and below.
    const auto started = d.wait_event("pack://started", "", from, 0ms);
    ASSERT_TRUE(started) << d.transcript();
    // The id of the instance that the pack install began to make, needed further down to check
    // that its folder was removed.
    const std::string made = d.parsed(*started)["payload"].value("id", "");
    const auto done = d.wait_event("pack://done", "", from, 0ms);
    ASSERT_TRUE(done) << d.transcript();
    // Compared as raw text, which pins the order of the keys and the explicit nulls too.
    EXPECT_EQ(
        d.raw(*done),
        R"({"event":"pack://done","payload":{"instance":null,"error":null,"cancelled":true}})");
    EXPECT_EQ(end_launch(id, from).exited, exited(id, std::nullopt, std::nullopt, true, false));
    EXPECT_FALSE(std::filesystem::exists(sandbox_.data_dir() / "instances" / made)) << made;
    // Neither stalled transfer may leave its part file anywhere in the data folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox_.data_dir()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();
    EXPECT_EQ(d.transcript().find("still running at the end"), std::string::npos) << d.transcript();
}

// The processes whose working folder is `dir`.
std::vector<pid_t> processes_in(const fs::path& dir) {
    // Walks /proc, where each process has a folder named by its id. `dir` must be an absolute path
    // without symbolic links, because the kernel reports the working folder in resolved form.
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end between the listing and this read, or its link may be unreadable. The
        // error code keeps that from throwing, and the empty path that comes back does not equal
        // `dir`.
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "cwd", ec) == dir)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// A game is the player's: a quit does not stop it. The harness takes no more requests and stays
// until the game has ended, then records the whole run, runs the post-exit command and reports.
TEST_F(Launch, AQuitWithARunningGameStaysForItsEndAndRecordsTheWholeRun) {
    Dispatch& d = dispatch();
    d.ok("add_offline_account", {{"username", "Steve"}});
    const fs::path trail = root_ / "trail";
    const std::string id = make_instance("Runs On", [&](Json& i) {
        i["extra_jvm_args"] = {"-Dfixture.sleep_ms=4000", "-Dfixture.trail=" + trail.string()};
        i["post_exit_command"] = hook("post", trail);
    });
    ASSERT_FALSE(id.empty());
    const std::size_t from = begin_launch(id);
    ASSERT_TRUE(d.wait_event("launch://started", id, from, kLaunchTimeout)) << d.transcript();
    // The started event can come before the Java program has got as far as writing its line, so
    // this waits up to 30 seconds (3000 times 10 ms) for it.
    for (int i = 0; i < 3000 && contents(trail) != "game\n"; ++i) std::this_thread::sleep_for(10ms);
    // Exactly one process works in the game folder, which also shows that the harness itself does
    // not, so the check after the quit concerns the game alone.
    ASSERT_EQ(processes_in(game_dir(id)).size(), 1u) << contents(trail);

    d.finish();  // the quit: standard input ends
    // `finish` returns when the harness has ended; a process still in the folder at that point
    // would be a game left behind.
    EXPECT_TRUE(processes_in(game_dir(id)).empty()) << "the harness ended before its game";
    EXPECT_EQ(contents(trail), "game\npost\n");
    // The game sleeps for 4 seconds, most of them after the quit, so a playtime recorded at the
    // quit would fall short.
    EXPECT_GE(instance_json(id).value("playtime_seconds", 0u), 4u);
    EXPECT_EQ(end_launch(id, from).exited, exited(id, 0, std::nullopt, false, true));
    EXPECT_EQ(d.transcript().find("still running at the end"), std::string::npos) << d.transcript();
}

// The launch behaviour "Quit the launcher" closes the window as the game starts: the quit comes
// at once, and the run still counts whole. Meanwhile another launcher process on the data folder
// sees the game by its run lock: listed as running, a second launch and a pack write refused.
TEST_F(Launch, AQuitAtTheGamesStartCountsItsWholeRunAndAnotherLauncherSeesItRunning) {
    Dispatch& d = dispatch();
    d.ok("add_offline_account", {{"username", "Steve"}});
    const fs::path trail = root_ / "trail";
    const std::string id = make_instance("Quits At Start", [&](Json& i) {
        // The sleep is far longer than the test needs; the game is ended by a signal below.
        i["extra_jvm_args"] = {"-Dfixture.sleep_ms=60000", "-Dfixture.trail=" + trail.string()};
        i["post_exit_command"] = hook("post", trail);
    });
    ASSERT_FALSE(id.empty());
    const std::size_t from = begin_launch(id);
    ASSERT_TRUE(d.wait_event("launch://started", id, from, kLaunchTimeout)) << d.transcript();
    // Taken after the started event, so the time measured from here cannot be longer than the real
    // run and serves as a lower bound for the recorded playtime.
    const auto started = std::chrono::steady_clock::now();
    // Sends the quit without waiting for the harness to end, because the checks that follow need
    // it alive with its game.
    d.send_quit();

    // A second harness on the same data folder, with its own file for standard error so that the
    // two outputs do not mix.
    Dispatch other(harness_, sandbox_, "other-harness-stderr");
    EXPECT_EQ(other.ok("get_running"), Json::array({id})) << other.transcript();
    EXPECT_EQ(other.call("launch", {{"instanceId", id}}).value("err", ""),
              fmt::format("'{}' is already running", id));
    // Pack writes are refused with a text that begins with "instance", unlike the refusal of a
    // launch.
    EXPECT_EQ(other.call("repair_modpack", {{"instanceId", id}}).value("err", ""),
              fmt::format("instance '{}' is already running", id));
    EXPECT_EQ(other.call("update_modpack", {{"instanceId", id}}).value("err", ""),
              fmt::format("instance '{}' is already running", id));

    for (int i = 0; i < 3000 && contents(trail) != "game\n"; ++i) std::this_thread::sleep_for(10ms);
    const std::vector<pid_t> games = processes_in(game_dir(id));
    ASSERT_EQ(games.size(), 1u) << contents(trail);
    // Three seconds after the start leaves the harness time to end wrongly before `ended` is
    // asked, and makes `played` at least 3.
    std::this_thread::sleep_until(started + 3s);
    EXPECT_FALSE(d.ended()) << "the harness did not stay for its game";
    // The cast drops the fraction, so 3.4 seconds count as 3. It is measured before the signal,
    // which keeps it at or below the true length of the run.
    const auto played =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();
    ::kill(games.front(), SIGTERM);
    // The post-exit hook's line and the playtime are written after the game's end, so both are
    // read only once the harness has finished.
    d.finish();
    EXPECT_EQ(contents(trail), "game\npost\n");
    EXPECT_GE(instance_json(id).value("playtime_seconds", 0), played);
    // Only the started flag is looked for, which leaves open the exit code of a game ended by a
    // signal.
    EXPECT_NE(end_launch(id, from).exited.find(R"("started":true)"), std::string::npos);

    // The lock went with the game.
    EXPECT_EQ(other.ok("get_running"), Json::array());
    other.finish();
}

// Offline on a first launch, with no stored manifest: the launch names the version list it could
// not reach, not a version that does not exist.
TEST_F(Launch, OfflineWithNothingInstalledTheLaunchNamesTheUnreachableVersionList) {
    Dispatch& d = dispatch();
    d.ok("add_offline_account", {{"username", "Steve"}});
    const std::string id = make_instance("Offline", [](Json&) {});
    ASSERT_FALSE(id.empty());
    // Stopped only now, after the instance is made, so that it is the launch that meets the
    // refused connection.
    server_.stop();

    const LaunchEvents events = launch(id);
    // Parsing without exceptions turns a malformed or missing payload into a value that is not an
    // object, and the next check then prints the raw text.
    const Json exited = Json::parse(events.exited, nullptr, false);
    ASSERT_TRUE(exited.is_object()) << events.exited;
    EXPECT_EQ(exited["started"], false);
    EXPECT_EQ(exited["cancelled"], false);
    const std::string error = exited.value("error", "");
    // Only the beginning is compared: what follows "port " depends on the port of this run and on
    // the network library's wording.
    EXPECT_TRUE(error.starts_with(
        R"(the launcher process failed: Base(ManifestUnavailable { version: Some(")" +
        fixture_.child_id + R"("), error: EntryError { url: ")" + server_.base() +
        fixture_.manifest_path + R"(", kind: Transport("Failed to connect to 127.0.0.1 port )"))
        << error;
    EXPECT_EQ(std::ranges::count(events.names, "launch://started"), 0);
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
    // No progress is sent at all: the missing account is found before the first step that reports
    // any.
    EXPECT_EQ(events.names, std::vector<std::string>{"launch://exited"});
    EXPECT_EQ(contents(trail), "pre\npost\n");
    // An empty list of requests proves that nothing of the version was even looked up.
    EXPECT_EQ(server_.hits(), std::vector<test_kit::Hit>{});
    EXPECT_FALSE(fs::exists(log_file(id)));
}

TEST_F(Launch, GlobalFilesAreLinkedBeforeTheGameAndTheirFailureEndsTheLaunch) {
    Dispatch& d = dispatch();
    Json settings = d.ok("get_settings");
    settings["global_files_enabled"] = true;
    d.ok("save_settings", {{"settings", settings}});
    d.ok("add_offline_account", {{"username", "Steve"}});
    const fs::path data = sandbox_.data_dir();
    const fs::path profile = data / "shared" / "global-files" / "default";
    // One shared path lies at the top of the game folder and one inside a folder, so the links
    // must work at both depths.
    test_kit::write_file(
        data / "global-files.json",
        R"({"profiles":[{"id":"default","name":"Default","paths":["options.txt","config/shared.cfg"]}]})");
    test_kit::write_file(profile / "options.txt", "shared\n");
    test_kit::write_file(profile / "config" / "shared.cfg", "cfg");

    // The game appends to options.txt in its folder: through the link, when the link came first.
    const std::string id = make_instance(
        "Shared Files", [](Json& i) { i["extra_jvm_args"] = {"-Dfixture.trail=options.txt"}; });
    ASSERT_FALSE(id.empty());
    const LaunchEvents events = launch(id);
    EXPECT_EQ(events.exited, exited(id, 0, std::nullopt, false, true));
    const std::vector<std::string> messages = events.messages();
    const auto repair = std::ranges::find(messages, "Repairing global file links");
    ASSERT_NE(repair, messages.end());
    EXPECT_LT(repair, std::ranges::find(messages, "Starting Minecraft"));
    EXPECT_EQ(fs::read_symlink(game_dir(id) / "options.txt"), profile / "options.txt");
    EXPECT_EQ(fs::read_symlink(game_dir(id) / "config" / "shared.cfg"),
              profile / "config" / "shared.cfg");
    // The game's line landed in the shared file. Had the link come after the game's start, it
    // would have gone to a plain file in the game folder.
    EXPECT_EQ(contents(profile / "options.txt"), "shared\ngame\n");

    // A plain file where the shared path needs a folder: the launch ends with the link's error.
    const std::string blocked = make_instance("Blocked", [](Json&) {});
    ASSERT_FALSE(blocked.empty());
    // The shared path config/shared.cfg needs `config` to be a folder, and a file of that name
    // stands in the way.
    test_kit::write_file(game_dir(blocked) / "config", "a file");
    const LaunchEvents failed = launch(blocked);
    const Json payload = Json::parse(failed.exited, nullptr, false);
    // The default is true, so a payload without the field fails the check instead of passing it.
    EXPECT_EQ(payload.value("started", true), false) << failed.exited;
    EXPECT_TRUE(payload.value("error", "")
                    .starts_with("i/o error on " + (game_dir(blocked) / "config").string()))
        << failed.exited;
    EXPECT_EQ(std::ranges::count(failed.names, "launch://started"), 0);
    // The file in the way is the player's, so the failed launch must leave it as it was.
    EXPECT_EQ(contents(game_dir(blocked) / "config"), "a file");
}

// Gives 128 lower-case hex digits for the 64 bytes of the digest. Two digits are written for each
// byte, so a byte of 10 becomes "0a" and keeps its leading zero.
std::string sha512_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha512(), nullptr);
    std::string out;
    for (unsigned int i = 0; i < size; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

TEST_F(Launch, LockedModrinthPackInstallsBeforeTheGame) {
    // A catalog pack (Modrinth version v1) with one mod and one override.
    const std::string mod = "pack mod bytes";
    // The order of building matters from here: the index holds the mod's hash, the archive holds
    // the index, and the version document holds the archive's hash.
    const Json index = {
        {"formatVersion", 1},
        {"game", "minecraft"},
        {"versionId", "1.0"},
        {"name", "Launch Pack"},
        {"files",
         Json::array({{{"path", "mods/pack.jar"},
                       {"hashes", {{"sha512", sha512_hex(mod)}}},
                       {"downloads", Json::array({server_.base() + "/files/pack.jar"})}}})},
        {"dependencies", {{"minecraft", fixture_.child_id}}}};
    const std::vector<test_kit::ZipEntry> entries = {
        {"modrinth.index.json", index.dump()}, {"overrides/config/pack.txt", "from the pack"}};
    const std::string archive = test_kit::zip(entries);
    const Json version = {{"id", "v1"},
                          {"project_id", "proj"},
                          {"version_number", "1.0"},
                          {"game_versions", Json::array({fixture_.child_id})},
                          {"loaders", Json::array()},
                          {"files", Json::array({{{"url", server_.base() + "/files/v1.mrpack"},
                                                  {"filename", "v1.mrpack"},
                                                  {"primary", true},
                                                  {"hashes", {{"sha512", sha512_hex(archive)}}}}})},
                          {"dependencies", Json::array()}};
    // The endpoint given last sends Modrinth requests to the fake server, so the version is asked
    // for under /modrinth/v2/version/v1, the first path served here.
    serve({{"/modrinth/v2/version/v1", version.dump()},
           {"/files/v1.mrpack", archive},
           {"/files/pack.jar", mod}},
          {{"modrinth_api", server_.base() + "/modrinth"}});

    dispatch().ok("add_offline_account", {{"username", "Player"}});
    const std::string id = make_instance("Pack Launch", [](Json& i) {
        i["pack"] = {{"kind", "modrinth"}, {"project_id", "proj"}, {"version_id", "v1"}};
        i["modpack_locked"] = true;
    });
    ASSERT_FALSE(id.empty());

    const LaunchEvents first = launch(id);
    EXPECT_EQ(first.exited, exited(id, 0, std::nullopt, false, true));
    const std::vector<std::string> messages = first.messages();
    auto at = [&](const std::string& message) {
        return std::ranges::find(messages, message) - messages.begin();
    };
    // Checked first because an absent message would give `messages.size()` and make the next
    // comparison pass without meaning.
    ASSERT_LT(at("Modpack ready"), static_cast<std::ptrdiff_t>(messages.size())) << first.exited;
    EXPECT_LT(at("Downloading modpack"), at("Modpack ready"));
    EXPECT_LT(at("Modpack ready"), at("Starting Minecraft"));
    EXPECT_EQ(contents(game_dir(id) / "mods" / "pack.jar"), mod);
    // Files under "overrides/" land in the game folder without that prefix:
    // overrides/config/pack.txt becomes config/pack.txt.
    EXPECT_EQ(contents(game_dir(id) / "config" / "pack.txt"), "from the pack");

    // The next launch installs again from the kept archive: nothing of the pack is fetched.
    server_.clear_hits();
    const LaunchEvents second = launch(id);
    EXPECT_EQ(second.exited, exited(id, 0, std::nullopt, false, true));
    const auto counts = server_.counts();
    EXPECT_FALSE(counts.contains("/files/v1.mrpack"));
    EXPECT_FALSE(counts.contains("/files/pack.jar"));
    const std::vector<std::string> again = second.messages();
    // The pack step must still run to its end although nothing was fetched for it.
    EXPECT_NE(std::ranges::find(again, "Modpack ready"), again.end());
}

// The "auto" Java policy on an instance without a Java of its own: the launch installs the
// Temurin runtime of the game's major from Adoptium, an archive of a real runtime's size, and
// the game runs on it.
class AutoJavaLaunch : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fixture_ = make_version_fixture(server_.base(), {.child_id = "1.20.1",
                                                         .parent_id = "1.20.1-base",
                                                         .objects = 20,
                                                         .client_jar = game_jar_});
        // Its java runs the machine's with a mark that the game reports among its options.
        const std::string real = fs::canonical(*java_).string();
        // The archive's java is a shell script that hands over to the real one. `exec` keeps the
        // process, so signals and the exit code need no passing on, and "$@" keeps arguments with
        // spaces whole. The mark stands before the launcher's own options, which makes it the
        // first option that the game reports.
        auto entries = test_kit::jre_entries(
            kTop, "17", "exec '" + real + "' -Dfixture.runtime=temurin \"$@\"\n");
        // Bytes that do not compress keep the packed archive near its unpacked size, so the
        // download is as large as intended.
        entries.push_back(test_kit::tar_file(std::string(kTop) + "/lib/modules",
                                             test_kit::incompressible(kModules)));
        const std::string archive = test_kit::make_tar_gz(entries);
        const std::string download = "/adoptium/download/OpenJDK17U-jre.tar.gz";
        // The size and the checksum are those of the finished archive, so any entry has to be
        // added before it is packed.
        const Json release = {{"release_name", "jdk-17.0.13+11"},
                              {"binary",
                               {{"architecture", "x64"},
                                {"image_type", "jre"},
                                {"os", "linux"},
                                {"package",
                                 {{"name", "OpenJDK17U-jre.tar.gz"},
                                  {"link", server_.base() + download},
                                  {"size", archive.size()},
                                  {"checksum", test_kit::sha256_hex(archive)}}}}}};
        serve({{"/adoptium/v3/assets/latest/17/hotspot", Json::array({release}).dump()},
               {download, archive}},
              {{"adoptium_api", server_.base() + "/adoptium"}});
        dispatch().ok("add_offline_account", {{"username", "Steve"}});
    }

    // The top folder inside the archive. It stays part of the installed path, and it differs from
    // the release name by its "-jre" ending.
    static constexpr const char* kTop = "jdk-17.0.13+11-jre";
    // 48 MiB, that is 50,331,648 bytes.
    static constexpr std::size_t kModules = std::size_t{48} << 20;
};

TEST_F(AutoJavaLaunch, ARuntimeOfRealSizeIsInstalledAndTheGameRunsOnIt) {
    const std::string id = create_instance("Auto Java", "1.20.1", "vanilla", "", [](Json& i) {
        i["java_path"] = nullptr;
        i["java_policy"] = "auto";
    });
    ASSERT_FALSE(id.empty());
    const LaunchEvents events = launch(id);
    EXPECT_EQ(events.exited, exited(id, 0, std::nullopt, false, true));
    const std::vector<std::string> messages = events.messages();
    EXPECT_NE(std::ranges::find(messages, "Preparing Java 17"), messages.end());

    const fs::path runtime = sandbox_.data_dir() / "shared" / "jvm" / "temurin-17" / kTop;
    // With an error code `file_size` does not throw on a missing file but returns the largest
    // value, so the comparison fails and prints the reason.
    std::error_code error;
    EXPECT_EQ(fs::file_size(runtime / "lib" / "modules", error), kModules) << error.message();
    const GameOutput output = game_output(id);
    ASSERT_FALSE(output.jvm.empty());
    // Only the script from the archive adds this option, so its presence proves that the game ran
    // on the installed runtime and not straight on the machine's Java.
    EXPECT_EQ(output.jvm.front(), "-Dfixture.runtime=temurin");
}

}  // namespace
}  // namespace e2e
