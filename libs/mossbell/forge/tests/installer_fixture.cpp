/*
 * Supplies what the installer run tests share: a local HTTP repository, a recorder of install
 * events, and a fixture that builds an installer jar and runs it. SetUp loads the processor jars
 * and fills the repository; a test then shapes a profile, publishes it as a jar with its checksum,
 * and calls run. Those steps must come in that order, because the profile holds digests of the
 * loaded jars and the run downloads what was published. The paths, coordinates and digests in the
 * profile, the jar entries and the served files have to agree with each other.
 */
#include "installer_fixture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/host.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace mossbell::forge_test {

using test_kit::sha1_hex;

std::string processor_jar(std::string_view name) {
    const std::string dir = VEXORA_FORGE_PROCESSOR_JARS;
    if (dir.empty()) return {};
    return test_kit::contents(fs::path(dir) / (std::string(name) + ".jar"));
}

// Filters by number and keeps the order of arrival, so a test can compare the whole sequence of
// loader steps while other install events are mixed in. Both ends of the range are included.
std::vector<int> Recorder::loader_numbers() const {
    std::vector<int> out;
    for (const auto& e : events)
        if (e.discriminant() >= 41 && e.discriminant() <= 48) out.push_back(e.discriminant());
    return out;
}

std::vector<LoaderEvents::RunProcessor> Recorder::processors() const {
    std::vector<LoaderEvents::RunProcessor> out;
    for (const auto& e : events)
        if (const auto* run = std::get_if<LoaderEvents::RunProcessor>(&e.value))
            out.push_back(*run);
    return out;
}

FakeRepository::FakeRepository() {
    // The server takes ownership of the queue it gets from this function, hence the bare new. Up
    // to 16 requests can be handled at once, so the handler below runs on several threads and has
    // to lock.
    server_.http.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One handler serves each GET path. A status set by `fail` is looked up first and wins over a
    // stored body; a path with neither gives 404. The lock also covers the log entry.
    server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        auto it = bodies_.find(req.path);
        if (auto failing = failing_.find(req.path); failing != failing_.end()) {
            res.status = failing->second;
        } else if (it == bodies_.end()) {
            res.status = 404;
        } else {
            res.set_content(it->second, "application/octet-stream");
        }
        log_.record(req, res.status);
    });
    server_.start();
}

// Clears a failure as well as storing the body. After put, fail with 500 and put again, the path
// serves the new body.
void FakeRepository::put(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    failing_.erase(path);
    bodies_[path] = std::move(body);
}

// Leaves a status set by `fail` in place, so such a path goes on answering with that status and
// not with 404.
void FakeRepository::remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    bodies_.erase(path);
}

void FakeRepository::fail(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    failing_[path] = status;
}

::testing::AssertionResult is_internal(const ForgeError& error, std::string_view text,
                                       std::string_view origin) {
    // Each step yields null if the error holds another alternative, and the next step passes that
    // null on. The null test must come first in the condition below, since the later parts read
    // through the pointer. The text may match anywhere in the message, but the origin must be
    // equal.
    const auto* mojang = std::get_if<MojangError>(&error.value);
    const auto* base = mojang ? std::get_if<BaseError>(&mojang->value) : nullptr;
    const auto* internal = base ? std::get_if<BaseError::Internal>(&base->value) : nullptr;
    if (internal == nullptr || internal->error.text().find(text) == std::string::npos ||
        internal->origin != origin)
        return ::testing::AssertionFailure() << error.debug() << " is not Internal holding \""
                                             << text << "\" from \"" << origin << "\"";
    return ::testing::AssertionSuccess();
}

void InstallerRun::SetUp() {
    // Both jars are needed before anything else: the profile takes their digests and sizes. The
    // skip returns from SetUp and GoogleTest then leaves out the test body.
    tool_jar_ = processor_jar("tool");
    helper_jar_ = processor_jar("helper");
    if (tool_jar_.empty() || helper_jar_.empty())
        GTEST_SKIP() << "javac and jar were missing at build time";
    e2e::FixtureOptions options;
    options.objects = 4;
    // The repository is already listening, as it starts in its constructor, so its base address
    // can be written into the game files served from it.
    game_ = e2e::make_version_fixture(repo_.base(), options);
    for (const auto& [path, body] : game_.served) repo_.put(path, body);
    repo_.put(kToolPath, tool_jar_);
    repo_.put(kPlainPath, kPlain);
}

// The digest and size come from `bytes`, so passing other bytes than those served or carried makes
// an entry that does not match its file.
Json InstallerRun::library(const std::string& name, const std::string& path, const std::string& url,
                           std::string_view bytes) const {
    return {
        {"name", name},
        {"downloads",
         {{"artifact",
           {{"path", path}, {"url", url}, {"sha1", sha1_hex(bytes)}, {"size", bytes.size()}}}}}};
}

Json InstallerRun::processor(std::vector<std::string> args, Json outputs) const {
    return {{"jar", kTool},
            {"classpath", Json::array({kHelper})},
            {"args", args},
            {"outputs", outputs}};
}

// Needs SetUp to have run. The tool and the plain library get addresses on the repository, while
// the helper's is empty because its jar travels inside the installer. MAPPINGS_SHA is the digest
// of the same constant that fills `data/client.txt`, so copying MAPPINGS to PATCHED produces the
// expected output. The recording processor is listed before the copying one.
Json InstallerRun::modern_profile() const {
    const std::string patched = "[net.neoforged:neoforge:21.1.77:client]";
    auto data = [](std::string client) { return Json{{"client", client}, {"server", "''"}}; };
    return {
        {"minecraft", game_.child_id},
        {"json", "/version.json"},
        {"path", "net.neoforged:neoforge:21.1.77:universal"},
        {"data",
         {
             {"MAPPINGS", data("/data/client.txt")},
             {"MAPPINGS_SHA", data("'" + sha1_hex(kMappings) + "'")},
             {"PATCHED", data(patched)},
             {"BAD", data("[not a coordinate]")},
             {"QUOTED", data("'a literal'")},
             {"SIDE", data("'server'")},  // the fixed SIDE wins
         }},
        {"libraries", Json::array({
                          library(kTool, "test/forge/tool/1.0/tool-1.0.jar",
                                  repo_.base() + kToolPath, tool_jar_),
                          library(kHelper, "test/forge/helper/1.0/helper-1.0.jar", "", helper_jar_),
                          library("test.forge:plain:1.0", "test/forge/plain/1.0/plain-1.0.jar",
                                  repo_.base() + kPlainPath, kPlain),
                      })},
        {"processors",
         Json::array({
             processor({"--task", "RECORD", "record", record_file("args").string(), "{SIDE}",
                        "--side={SIDE}", "'{SIDE}'", "\\{SIDE}", "{MINECRAFT_VERSION}-x",
                        "{MINECRAFT_JAR}", "{INSTALLER}", "{LIBRARY_DIR}", "{MAPPINGS}",
                        "{PATCHED}", "{QUOTED}", "{ROOT}", "{BAD}",
                        "[net.minecraft:client:1.0:slim]", "ends\\"}),
             processor({"copy", "{MAPPINGS}", "{PATCHED}"}, {{"{PATCHED}", "{MAPPINGS_SHA}"}}),
         })},
    };
}

// Carried libraries sit under `maven/` followed by the path the profile gives them, so the
// helper's entry must change together with its path there. The version's own id differs on purpose
// from the id passed to the run, which lets a test see which one is used.
std::map<std::string, std::string> InstallerRun::installer_entries(const Json& profile) const {
    const Json version = {
        {"id", "installer-own-id"},
        {"inheritsFrom", game_.child_id},
        {"type", "release"},
        {"mainClass", "net.neoforged.Main"},
        {"libraries", Json::array({Json{{"name", "net.neoforged:neoforge:21.1.77:universal"}}})},
    };
    return {
        {"install_profile.json", profile.dump(2)},
        {"version.json", version.dump(2)},
        {"data/client.txt", kMappings},
        {"data/server.txt", "server mappings\n"},
        {"maven/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-universal.jar", "universal jar"},
        {"maven/test/forge/helper/1.0/helper-1.0.jar", helper_jar_},
    };
}

void InstallerRun::publish_entries(const std::map<std::string, std::string>& entries) {
    const std::string jar = test_kit::zip(entries);
    std::string digest = sha1_hex(jar);
    // The cast to unsigned char keeps the argument in the range toupper accepts. The digest is
    // taken from the finished zip, so jar and checksum agree until a test puts something else at
    // one of the two paths.
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    repo_.put(kInstallerPath, jar);
    repo_.put(std::string(kInstallerPath) + ".sha1",
              "  " + digest + "  neoforge-21.1.77-installer.jar\n");
}

// All directories lie below the temporary home and the three endpoints point at the local
// repository. The host is a fixed Linux x86_64, so the choices that depend on it do not vary with
// the machine running the test.
MojangInstaller InstallerRun::installer() const {
    MojangInstaller m = new_base_installer("");
    BaseInstaller& b = m.base;
    const fs::path shared = root_ / "shared";
    b.versions_dir = shared / "versions";
    b.assets_dir = shared / "assets";
    b.libraries_dir = libraries_dir_;
    b.jvm_dir = shared / "jvm";
    b.bin_dir = shared / "bin";
    b.game_dir = root_ / "instances" / "i" / "minecraft";
    b.jvm_policy = JvmPolicy{JvmPolicy::Static{"/usr/bin/java"}};
    b.host = platform::linux_identity("x86_64", "6.1.0");
    b.endpoints.mojang_meta = repo_.base() + "/meta";
    b.endpoints.mojang_resources = repo_.base() + "/resources";
    b.endpoints.mojang_libraries = repo_.base() + "/libraries";
    return m;
}

ResolvedForgeLoader InstallerRun::loader() const {
    ResolvedForgeLoader l;
    l.game_version = game_.child_id;
    l.id_prefix = "neoforge";
    l.gav = *parse_Gav("net.neoforged:neoforge:21.1.77");
    // This base must match the start of `kInstallerPath`, which is where the jar and its checksum
    // are put.
    l.repository = repo_.base() + "/maven";
    l.legacy_profile = false;
    l.check_processor_outputs = true;
    l.client_check = ForgeClientCheck::PatchedClient;
    return l;
}

std::expected<void, ForgeError> InstallerRun::run(Recorder& handler, MojangInstaller& installer,
                                                  const ResolvedForgeLoader& loader) {
    return run_forge_installer(handler, installer, loader, kVersionId,
                               ForgeInstallReason::MissingVersion, {});
}

std::vector<std::string> InstallerRun::recorded(std::string_view name) const {
    std::vector<std::string> lines;
    // getline drops the line ends and also returns a last line that has none. An argument
    // containing a line break would come back as two entries.
    std::istringstream in(test_kit::contents(record_file(name)));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace mossbell::forge_test
