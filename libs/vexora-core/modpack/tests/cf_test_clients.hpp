/*
 * Builds CurseForge and Modrinth clients that talk to a fake platform. Both builders write the
 * fake's endpoints into the data folder and then load them back, so the fake must be started
 * before they are called. The RecordingPacer must outlive the CurseForge client made with it,
 * because the shared pacer calls back into that object.
 */
#pragma once
// The clients the CurseForge pack tests drive against the fake platform, reached through the
// data folder's endpoints.json. The CurseForge pacing runs on a fake clock whose pauses are
// recorded and move it on, so 429 and pacing waits are read, never slept.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "modplatform/client/http_client.hpp"
#include "modplatform/client/pacer.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora::testing {

class RecordingPacer {
public:
    // Both callbacks capture this. pacer_ is the last member, so the mutex, clock and list exist
    // before it is built.
    RecordingPacer()
        : pacer_(std::make_shared<modplatform::CurseforgePacer>(
              [this] {
                  const std::lock_guard lock(mutex_);
                  return clock_;
              },
              [this](std::chrono::milliseconds time) {
                  const std::lock_guard lock(mutex_);
                  waits_.push_back(time);
                  // Moving the clock by the requested pause makes the wait look finished to the
                  // pacer, though no time has passed.
                  clock_ += time;
              })) {}
    // A copy would share a pacer whose callbacks still point at the first object.
    RecordingPacer(const RecordingPacer&) = delete;
    RecordingPacer& operator=(const RecordingPacer&) = delete;

    std::shared_ptr<modplatform::CurseforgePacer> pacer() const { return pacer_; }
    std::vector<std::chrono::milliseconds> waits() const {
        const std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point clock_{std::chrono::hours(1)};
    std::vector<std::chrono::milliseconds> waits_;
    std::shared_ptr<modplatform::CurseforgePacer> pacer_;
};

inline modplatform::CurseforgeClient curseforge_test_client(const fixture::FakePlatform& fake,
                                                            const std::filesystem::path& data_dir,
                                                            const RecordingPacer& pacer,
                                                            std::string key = "key-1") {
    fake.write_endpoints(data_dir);
    return modplatform::CurseforgeClient{curseforge_cache_dir(data_dir), std::move(key),
                                         modplatform::build_http_client().client,
                                         platform::load_endpoints(data_dir), pacer.pacer()};
}

inline modplatform::ModrinthClient modrinth_test_client(const fixture::FakePlatform& fake,
                                                        const std::filesystem::path& data_dir) {
    fake.write_endpoints(data_dir);
    // The pause callback does nothing, so waits of this client end at once and aren't recorded.
    return modplatform::ModrinthClient{
        modrinth_cache_dir(data_dir), modplatform::build_http_client().client,
        platform::load_endpoints(data_dir), [](std::chrono::milliseconds) {}};
}

}  // namespace vexora::testing
