#pragma once
// A fake CurseForge on 127.0.0.1 (the API under /v1, the keyless proxy under /proxy, the CDN
// under /cdn), a cache folder that does not exist yet, and a pacer on a fake clock whose
// pauses are recorded and move that clock on, so waits are read instead of slept.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"

namespace modplatform::testing {

class FakeCurseforge {
public:
    FakeCurseforge();

    // A client with this key: the API base when it is not blank, else the proxy.
    CurseforgeClient client(std::string key = "key-1") const;

    test_kit::ScriptedServer server;
    test_kit::TempDir root;
    std::filesystem::path cache_dir;

    std::string api() const { return server.base() + "/v1"; }
    std::string proxy() const { return server.base() + "/proxy"; }
    std::string cdn() const { return server.base() + "/cdn"; }

    // Every pause so far, pacing and retry waits alike, in order.
    std::vector<std::chrono::milliseconds> waits() const;
    // Moves the fake clock on, as time passing between requests would.
    void advance(std::chrono::milliseconds time);

private:
    std::chrono::steady_clock::time_point now() const;
    void pause(std::chrono::milliseconds time);

    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point clock_{std::chrono::hours(1)};
    std::vector<std::chrono::milliseconds> waits_;
    std::shared_ptr<CurseforgePacer> pacer_;
    platform::HttpClient web_;
};

// One file record of the API as JSON.
std::string file_json(std::int64_t id, std::string_view file_name = "a.jar");

}  // namespace modplatform::testing
