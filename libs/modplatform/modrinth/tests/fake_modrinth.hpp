#pragma once
// A fake Modrinth on 127.0.0.1 and a client pointed at it, with a cache folder of its own (not
// yet created) and a pause that records its waits instead of sleeping.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/modrinth/modrinth_client.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"

namespace modplatform::testing {

class FakeModrinth {
public:
    FakeModrinth();
    FakeModrinth(const FakeModrinth&) = delete;
    FakeModrinth& operator=(const FakeModrinth&) = delete;

    // The entry file of a cache key.
    std::filesystem::path cache_file(std::string_view key) const;
    // Every file below the temporary folder, relative to it, sorted.
    std::vector<std::string> files() const;
    // The waits asked of the pause so far, in milliseconds.
    std::vector<long> waits() const;

    test_kit::ScriptedServer server;
    test_kit::TempDir root;
    ModrinthClient client;
    // Runs inside every pause, after the wait is recorded.
    std::function<void()> during_pause;

private:
    std::vector<std::chrono::milliseconds> waits_;
};

// The API's version object with one file per entry of `files` (name, primary).
std::string api_version_json(std::string_view id,
                             const std::vector<std::pair<std::string, bool>>& files);

}  // namespace modplatform::testing
