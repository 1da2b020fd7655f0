#pragma once
// Installer runs against fakes on 127.0.0.1: the e2e game fixture as the plain game, and a
// Maven repository serving a NeoForge installer jar made in the test (its profile, version
// JSON, data files and carried libraries), its .sha1 and the libraries it downloads. Its
// processors are the stand-in programs compiled at build time (tests/processors).
#include <gtest/gtest.h>

#include <expected>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/version_fixture.hpp"
#include "mossbell/forge/installer_run.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/request_log.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell::forge_test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The bytes of a compiled stand-in ("tool", whose Main-Class runs it, or "helper", on its
// class path and without a Main-Class); empty when the JDK was missing at build time.
std::string processor_jar(std::string_view name);

class Recorder : public InstallHandler {
public:
    void on_event(InstallEvent& event) override { events.push_back(event); }
    // The loader events' numbers (41 to 48), in order.
    std::vector<int> loader_numbers() const;
    std::vector<LoaderEvents::RunProcessor> processors() const;

    std::vector<InstallEvent> events;
};

// Fixed bodies by path, 404 for the rest, every request recorded.
class FakeRepository {
public:
    FakeRepository();
    // Stopped before the members its handlers use go away.
    ~FakeRepository() { server_.stop(); }
    std::string base() const { return server_.base(); }
    void put(const std::string& path, std::string body);
    void remove(const std::string& path);
    // Answers the path with that status until it is put again.
    void fail(const std::string& path, int status);
    int count(const std::string& path) const { return log_.count(path); }
    std::vector<test_kit::Hit> hits() const { return log_.hits(); }

private:
    test_kit::LocalServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> failing_;
    test_kit::RequestLog log_;
};

// Internal { error, origin } inside Mojang(Base(...)), or a failure naming what it was.
::testing::AssertionResult is_internal(const ForgeError& error, std::string_view text,
                                       std::string_view origin);

class InstallerRun : public ::testing::Test {
protected:
    static constexpr const char* kVersionId = "neoforge-21.1.77";
    static constexpr const char* kInstallerPath =
        "/maven/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-installer.jar";
    static constexpr const char* kToolPath = "/repo/test/forge/tool/1.0/tool-1.0.jar";
    static constexpr const char* kPlainPath = "/repo/test/forge/plain/1.0/plain-1.0.jar";
    static constexpr const char* kTool = "test.forge:tool:1.0";
    static constexpr const char* kHelper = "test.forge:helper:1.0";
    static constexpr const char* kMappings = "mappings\n";
    static constexpr const char* kPlain = "plain library bytes";

    void SetUp() override;

    // The modern profile most tests start from: data of every kind, the tool library
    // (downloaded), the helper (carried in the installer) and a plain downloaded library, and
    // two processors: one records its substituted arguments, one copies the mappings to the
    // patched client, whose SHA-1 is checked.
    Json modern_profile() const;
    // One processor entry of the tool with the helper on its class path.
    Json processor(std::vector<std::string> args, Json outputs = Json::object()) const;
    Json library(const std::string& name, const std::string& path, const std::string& url,
                 std::string_view bytes) const;
    // The installer's entries for a profile: the profile, version.json, the data files and
    // the carried libraries.
    std::map<std::string, std::string> installer_entries(const Json& profile) const;
    // Serves the jar and its .sha1 (upper case, followed by the file name, as some
    // repositories write it).
    void publish_entries(const std::map<std::string, std::string>& entries);
    void publish(const Json& profile) { publish_entries(installer_entries(profile)); }

    MojangInstaller installer() const;
    ResolvedForgeLoader loader() const;
    std::expected<void, ForgeError> run(Recorder& handler, MojangInstaller& installer,
                                        const ResolvedForgeLoader& loader);
    std::expected<void, ForgeError> run(Recorder& handler) {
        MojangInstaller m = installer();
        return run(handler, m, loader());
    }

    // The file a "record" processor writes, and the lines it recorded.
    fs::path record_file(std::string_view name) const { return root_ / "records" / name; }
    std::vector<std::string> recorded(std::string_view name) const;

    fs::path shared(const fs::path& rel) const { return root_ / "shared" / rel; }
    fs::path libraries() const { return libraries_dir_; }
    fs::path installer_dir() const {
        return home_.root() / "cache/VexoraLauncher/forge-installer" / kVersionId;
    }
    fs::path version_json() const {
        return shared("versions") / kVersionId / (std::string(kVersionId) + ".json");
    }

    test_kit::TempHome home_{"forge-run"};
    fs::path root_ = home_.root();
    fs::path libraries_dir_ = root_ / "shared" / "libraries";
    FakeRepository repo_;
    e2e::VersionFixture game_;
    std::string tool_jar_;
    std::string helper_jar_;
};

}  // namespace mossbell::forge_test
