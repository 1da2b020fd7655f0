/*
 * Runs launches through one long-lived harness process and turns its output into values that a
 * test can compare. SetUp finds java, the harness and the game's jar; the test then fills
 * `fixture_`, calls serve() and creates an instance, and the harness starts on the first
 * dispatch() call. A launch is split in two: begin_launch notes a position in the transcript and
 * sends the request, and end_launch waits for the exit event and collects the events from that
 * position on. game_output reads the game's own report from its log, and jvm_args and game_args
 * build the lists to hold against it.
 */
#include "launch_fixture.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <thread>

#include "harness_path.hpp"
#include "platform/atomic_file.hpp"

namespace e2e {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::contents;
using namespace std::chrono_literals;

namespace {

// Comes from the build as a macro; SetUp skips the test when it is empty.
constexpr const char* kGameJar = VEXORA_E2E_GAME_JAR;

}  // namespace

std::optional<fs::path> find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / program;
        // An empty PATH entry would make the candidate relative to the working directory, so it is
        // passed over. The result is canonical, with symbolic links resolved: a link in a bin
        // folder gives the real program's path.
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return fs::canonical(candidate);
    }
    return std::nullopt;
}

// Builds a name-based UUID of version 3, the kind Java's UUID.nameUUIDFromBytes makes: the MD5 of
// the text with the version and variant bits put in.
std::string offline_uuid(const std::string& name) {
    const std::string input = "OfflinePlayer:" + name;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(input.data(), input.size(), md, &size, EVP_md5(), nullptr);
    // Keeps the low four bits and sets the version to 3, so 0xa7 becomes 0x37. The next line sets
    // the top two bits to the variant 10, so 0xe5 becomes 0xa5.
    md[6] = static_cast<unsigned char>((md[6] & 0x0f) | 0x30);
    md[8] = static_cast<unsigned char>((md[8] & 0x3f) | 0x80);
    std::string hex;
    // The padding matters: byte 5 must give "05", or the 16 bytes would not always make 32 digits.
    for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", md[i]);
    return hex;
}

// The result is compared as text with LaunchEvents::exited, so the order of the keys counts, and a
// missing code or error is written as null rather than left out.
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

// The prefixes end in a space, so "Loading x" gives a stage while "Loadingx" gives the empty
// string, as any unknown message does.
std::string launch_stage(const std::string& message) {
    if (message == "Resolving loader version") return "resolving";
    if (message.starts_with("Loading ") || message.starts_with("Fetching "))
        return "loading_version";
    if (message == "Resolving libraries" || message == "Resolving assets") return "downloading";
    if (message.starts_with("Downloading ")) return "downloading";
    if (message.starts_with("Preparing Java ") || message == "Extracted native binaries")
        return "preparing_jvm";
    if (message == "Starting Minecraft") return "launching";
    if (message == "Minecraft is running") return "running";
    return "";
}

std::vector<std::string> LaunchEvents::messages() const {
    std::vector<std::string> out;
    // A payload without a message gives an empty string, so the positions here stay the same as in
    // `progress`.
    for (const Json& p : progress) out.push_back(p.value("message", ""));
    return out;
}

void LaunchFixture::SetUp() {
    if (std::string_view(kGameJar).empty())
        GTEST_SKIP() << "javac or jar was missing when the tests were configured";
    java_ = find_on_path("java");
    if (!java_) GTEST_SKIP() << "no java on PATH";
    ASSERT_NO_FATAL_FAILURE(find_harness(harness_));
    game_jar_ = contents(kGameJar);
    // `contents` answers with this marker text when there is no file to read, so it must not be
    // taken for the bytes of a jar.
    ASSERT_NE(game_jar_, "<missing>") << kGameJar;
    ASSERT_TRUE(server_.started());
    fs::create_directories(sandbox_.data_dir());
}

void LaunchFixture::TearDown() {
    // gtest calls TearDown after a skipped SetUp too, when no harness was started. If one was, it
    // is finished before the server it talks to goes away.
    if (dispatch_) dispatch_->finish();
    server_.stop();
}

void LaunchFixture::serve(const std::map<std::string, std::string>& extra,
                          const std::map<std::string, std::string>& more) {
    std::map<std::string, std::string> bodies = fixture_.served;
    // An extra body replaces the fixture's own at the same path. `fixture_` must be filled before
    // this call, as the bodies and the manifest path come from it.
    for (const auto& [path, body] : extra) bodies[path] = body;
    server_.serve(std::move(bodies), fixture_.manifest_path);
    ASSERT_TRUE(platform::atomic_replace(sandbox_.data_dir() / "endpoints.json",
                                         endpoints_json(server_.base(), more)));
}

Dispatch& LaunchFixture::dispatch() {
    // Starting on first use leaves the test time to write endpoints.json through serve(). Later
    // calls return the same process, so all launches of a test share one transcript.
    if (!dispatch_) {
        dispatch_.emplace(harness_, sandbox_);
        EXPECT_EQ(dispatch_->error(), "");
    }
    return *dispatch_;
}

std::string LaunchFixture::create_instance(const std::string& name, const std::string& version,
                                           const std::string& loader,
                                           const std::string& loader_version,
                                           const std::function<void(Json&)>& edit) {
    Json instance = dispatch().ok("create_custom_instance", {{"name", name},
                                                             {"minecraftVersion", version},
                                                             {"loader", loader},
                                                             {"loaderVersion", loader_version}});
    if (!instance.is_object()) return "";
    // Set before `edit` runs, so a test can still choose another java or remove it. The whole
    // instance is then sent back, and an instance that could not be created gives an empty id.
    instance["java_path"] = java_->string();
    edit(instance);
    dispatch().ok("update_instance", {{"instance", instance}});
    return instance.value("id", "");
}

std::size_t LaunchFixture::begin_launch(const std::string& id, const Json& quick_play) {
    // The position is taken before the request goes out, so events that arrive ahead of the reply
    // still belong to this launch.
    const std::size_t from = dispatch().mark();
    Json args = {{"instanceId", id}};
    if (!quick_play.is_null()) args["quickPlay"] = quick_play;
    const Json reply = dispatch().call("launch", args);
    EXPECT_TRUE(reply.contains("ok") && reply["ok"].is_null()) << reply.dump();
    return from;
}

LaunchEvents LaunchFixture::end_launch(const std::string& id, std::size_t from) {
    LaunchEvents events;
    auto end = dispatch().wait_event("launch://exited", id, from, kLaunchTimeout);
    if (!end) {
        ADD_FAILURE() << "no launch://exited for " << id << "\n" << dispatch().transcript();
        return events;
    }
    // The end is included because the line at *end is the exit event itself, whose payload is
    // needed.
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

LaunchEvents LaunchFixture::launch(const std::string& id, const Json& quick_play) {
    return end_launch(id, begin_launch(id, quick_play));
}

fs::path LaunchFixture::game_dir(const std::string& id) const {
    return sandbox_.data_dir() / "instances" / id / "minecraft";
}

fs::path LaunchFixture::log_file(const std::string& id) const {
    return game_dir(id) / "logs" / "game_output.log";
}

std::string LaunchFixture::shared(const std::string& rel) const {
    return (sandbox_.data_dir() / "shared" / rel).string();
}

Json LaunchFixture::instance_json(const std::string& id) const {
    // A missing or unreadable file gives a discarded value rather than an exception, so callers
    // can test it with is_object().
    return Json::parse(contents(sandbox_.data_dir() / "instances" / id / "instance.json"), nullptr,
                       false);
}

GameOutput LaunchFixture::game_output(const std::string& id) const {
    const std::string_view error_line(kGameErrorLine);
    std::string log;
    // The log may still be filling when the exit event arrives, so it is read up to 100 times, 50
    // ms apart, about five seconds in all. If it stays incomplete, the checks below report it.
    for (int i = 0; i < 100; ++i) {
        log = contents(log_file(id));
        const std::size_t at = log.find(error_line);
        // The error line can land anywhere among the standard output, even after "done", so the
        // end is tested on a copy with that line cut out.
        if (at != std::string::npos &&
            std::string(log).erase(at, error_line.size()).ends_with("done\n"))
            break;
        std::this_thread::sleep_for(50ms);
    }
    GameOutput out;
    const std::size_t error_at = log.find(error_line);
    if (error_at == std::string::npos) {
        ADD_FAILURE() << "no standard error line in the log:\n" << log;
        return out;
    }
    log.erase(error_at, error_line.size());
    EXPECT_EQ(log.find(error_line), std::string::npos) << "the log holds two runs:\n" << log;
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
    // Whatever is not a cwd, jvm or arg line must be the single "done", so unexpected output from
    // the game fails the test.
    EXPECT_EQ(rest, std::vector<std::string>{"done"}) << log;
    return out;
}

std::vector<std::string> LaunchFixture::jvm_args(const std::string& max, const std::string& min,
                                                 const std::vector<std::string>& extra,
                                                 const std::string& version_id,
                                                 const std::vector<std::string>& loader) const {
    // The order is part of what is expected, as callers compare whole lists. Sizes are plain
    // megabytes: "2048" gives -Xmx2048M.
    std::vector<std::string> out = {"-Xmx" + max + "M", "-Xms" + min + "M",
                                    "-Druradorazuro.skip=true",
                                    "-Djdk.attach.allowAttachSelf=true"};
    out.insert(out.end(), extra.begin(), extra.end());
    out.push_back("-Djava.library.path=" + shared("bin/" + version_id));
    out.insert(out.end(), loader.begin(), loader.end());
    out.push_back("-Dlog4j.configurationFile=" + shared(fixture_.log_config));
    return out;
}

std::vector<std::string> LaunchFixture::game_args(const std::string& id, const std::string& name,
                                                  const std::string& version_id) const {
    // Flags and values alternate, and --userType is followed by an empty string that is an
    // argument of its own; dropping it would make the list one shorter than expected.
    return {"--username",   name,
            "--version",    version_id,
            "--gameDir",    game_dir(id).string(),
            "--assetsDir",  shared("assets"),
            "--assetIndex", "fixture-index",
            "--uuid",       offline_uuid(name),
            "--userType",   ""};
}

}  // namespace e2e
