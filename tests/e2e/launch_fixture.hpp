#pragma once
// What the launch tests share: a gtest fixture that runs the real `vexora-harness dispatch` in
// a HOME/XDG sandbox against fake services on 127.0.0.1, with a small Java program as the game
// (it reports the arguments it was started with), and the helpers that read a launch's events
// and the game's report.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fake_services.hpp"
#include "harness_dispatch.hpp"
#include "test_kit/files.hpp"
#include "version_fixture.hpp"

namespace e2e {

// The line the game writes to standard error.
inline constexpr const char* kGameErrorLine = "fixture: a line on standard error\n";
// A first launch installs the whole version; later ones only check it.
inline constexpr std::chrono::seconds kLaunchTimeout{120};

std::optional<std::filesystem::path> find_on_path(const std::string& program);

// The offline UUID the game gets, as ${auth_uuid} writes it: 32 hexadecimal digits.
std::string offline_uuid(const std::string& name);

// The payload of launch://exited as the launcher writes it: compact, keys in their order.
std::string exited(const std::string& id, std::optional<int> code, std::optional<std::string> error,
                   bool cancelled, bool started);

// The stage of a message that the launch itself or the game's install sends; empty for any
// other message.
std::string launch_stage(const std::string& message);

// The events of one launch, in order.
struct LaunchEvents {
    std::vector<std::string> names;
    std::vector<Dispatch::Json> progress;  // payloads of launch://progress
    std::string started;                   // the payload of launch://started as written, if it came
    std::string exited;                    // the payload of launch://exited as written

    std::vector<std::string> messages() const;
};

// What the game said, from game_output.log: the standard error line cut out once, the rest the
// game's standard output.
struct GameOutput {
    std::string cwd;
    std::vector<std::string> jvm;   // its JVM input arguments (-cp is not one of them)
    std::vector<std::string> args;  // its game arguments
};

class LaunchFixture : public ::testing::Test {
protected:
    using Json = Dispatch::Json;

    // Skips without the compiled game or a java on PATH; otherwise finds the harness, reads the
    // game's jar and makes the data folder. The derived fixture serves its documents.
    void SetUp() override;
    void TearDown() override;

    // Serves `fixture_` and the `extra` bodies, and points endpoints.json at the server, with
    // the `more` services of endpoints_json.
    void serve(const std::map<std::string, std::string>& extra = {},
               const std::map<std::string, std::string>& more = {});

    Dispatch& dispatch();

    // An instance that runs on the JDK's java, changed by `edit` and stored with
    // update_instance. Answers its id.
    std::string create_instance(const std::string& name, const std::string& version,
                                const std::string& loader, const std::string& loader_version,
                                const std::function<void(Json&)>& edit);

    std::size_t begin_launch(const std::string& id, const Json& quick_play = nullptr);
    LaunchEvents end_launch(const std::string& id, std::size_t from);
    LaunchEvents launch(const std::string& id, const Json& quick_play = nullptr);

    std::filesystem::path game_dir(const std::string& id) const;
    std::filesystem::path log_file(const std::string& id) const;
    std::string shared(const std::string& rel) const;  // a path below the data folder's shared/
    Json instance_json(const std::string& id) const;
    // The game's report from its log, once the log holds all of it.
    GameOutput game_output(const std::string& id) const;

    // The launcher's own JVM options, the instance's `extra`, then those of the fixture's
    // version launched as `version_id`: its natives folder, a loader's own `loader` options,
    // and the logging configuration.
    std::vector<std::string> jvm_args(const std::string& max, const std::string& min,
                                      const std::vector<std::string>& extra,
                                      const std::string& version_id,
                                      const std::vector<std::string>& loader = {}) const;
    // The fixture's game arguments for the player `name`, launched as `version_id`.
    std::vector<std::string> game_args(const std::string& id, const std::string& name,
                                       const std::string& version_id) const;

    std::filesystem::path harness_;
    std::optional<std::filesystem::path> java_;
    std::string game_jar_;
    test_kit::TempDir dir_{"vexora-launch-e2e"};
    const std::filesystem::path& root_ = dir_.path();
    Sandbox sandbox_{root_};
    FakeServices server_;
    VersionFixture fixture_;
    std::optional<Dispatch> dispatch_;
};

}  // namespace e2e
