#pragma once
// What the modpack command tests share: a gtest fixture that runs the real
// `vexora-harness dispatch` in a HOME/XDG sandbox, with one scripted fake on 127.0.0.1 playing
// every web service the modpack commands reach (each under a path prefix of its own, named in
// endpoints.json), and helpers for the events of a job.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fake_services.hpp"
#include "harness_dispatch.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"

namespace e2e {

// One event as the harness printed it: its name, its payload parsed and as written.
struct SeenEvent {
    std::string name;
    Dispatch::Json payload;
    std::string raw;  // the payload's text exactly as written
};

class ModpackFixture : public ::testing::Test {
protected:
    using Json = Dispatch::Json;

    void SetUp() override;
    void TearDown() override;

    // Path prefixes of the fake, one per service; endpoints.json names base() + prefix.
    static constexpr const char* kModrinth = "/modrinth";           // modrinth_api
    static constexpr const char* kModrinthSite = "/modrinth-site";  // modrinth_site
    static constexpr const char* kCurseforge = "/cf";               // curseforge_api
    static constexpr const char* kCurseforgeProxy = "/cf-proxy";    // curseforge_proxy
    static constexpr const char* kCurseforgeCdn = "/cf-cdn";        // curseforge_cdn
    static constexpr const char* kCurseforgeWeb = "/cf-web";        // curseforge_web
    static constexpr const char* kGithubApi = "/gh-api";            // github_api
    static constexpr const char* kGithubRaw = "/gh-raw";            // github_raw
    static constexpr const char* kGithubWeb = "/gh-web";            // github_web
    // Any other path is free for pack hosts: base() + "/packs/...".

    test_kit::ScriptedServer& web() { return web_; }
    std::string base() const { return web_.base(); }
    std::filesystem::path data_dir() const { return sandbox_.data_dir(); }
    std::filesystem::path instance_dir(const std::string& id) const;
    std::filesystem::path game_dir(const std::string& id) const;
    // A scratch folder of the test's own, outside the data folder.
    std::filesystem::path scratch() const { return root_ / "scratch"; }

    // Rewrites endpoints.json with the standard names and `extra` (name -> address) on top.
    // Read by the harness when it starts, so call it before the first dispatch().
    void write_endpoints(const std::map<std::string, std::string>& extra = {});
    // Writes settings.json with the given keys over the defaults (for example
    // {"curseforge_api_key": "k"} or {"download_concurrency": 0}).
    void write_settings(const Json& keys);

    // The harness, started on first use.
    Dispatch& dispatch();

    // A stored instance: create_custom_instance (vanilla 1.21.1 unless `edit` changes it), the
    // record edited and saved with update_instance. Answers the id.
    std::string make_instance(const std::string& name, const std::function<void(Json&)>& edit = {});
    // A packwiz instance following `pack_url`.
    std::string make_packwiz_instance(const std::string& name, const std::string& pack_url,
                                      bool unsup = false);
    Json read_instance_json(const std::string& id) const;

    // The events from `from` up to and including the first `last_name` (for `instance` when
    // not empty), waiting up to `timeout`. A failure is reported and the events so far answered.
    std::vector<SeenEvent> events_until(
        std::size_t from, const std::string& last_name, const std::string& instance = "",
        std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Only the events named `name` of a list.
    static std::vector<SeenEvent> only(const std::vector<SeenEvent>& events,
                                       const std::string& name);

private:
    test_kit::TempDir temp_{"vexora-modpack"};
    std::filesystem::path root_ = temp_.path();
    Sandbox sandbox_{temp_.path() / "sandbox"};
    std::filesystem::path harness_;
    test_kit::ScriptedServer web_{8};
    std::optional<Dispatch> dispatch_;
};

}  // namespace e2e
