/*
 * Backs the CurseForge tests with a local scripted server and a clock that moves only when told
 * to. Clients made here share one pacer, whose pauses are recorded and added to the clock instead
 * of slept. One mutex guards both clock and record, so requests may run on several threads.
 */
#include "fake_curseforge.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "modplatform/client/http_client.hpp"

namespace modplatform::testing {

// The pacer's callbacks hold this object's address, so no client may use the pacer after the
// fixture is gone.
FakeCurseforge::FakeCurseforge()
    : root("vexora-cf"),
      cache_dir(root.path() / "shared" / "curseforge-cache"),
      pacer_(std::make_shared<CurseforgePacer>([this] { return now(); },
                                               [this](std::chrono::milliseconds t) { pause(t); })),
      web_(build_http_client().client) {
    if (!server.start()) throw std::runtime_error("the fake CurseForge could not start");
}

CurseforgeClient FakeCurseforge::client(std::string key) const {
    platform::Endpoints endpoints;
    endpoints.curseforge_api = api();
    endpoints.curseforge_proxy = proxy();
    endpoints.curseforge_cdn = cdn();
    // Passing the same pacer_ makes the pacing of one client count for the others.
    return CurseforgeClient{cache_dir, std::move(key), web_, std::move(endpoints), pacer_};
}

std::vector<std::chrono::milliseconds> FakeCurseforge::waits() const {
    std::lock_guard lock(mutex_);
    return waits_;
}

void FakeCurseforge::advance(std::chrono::milliseconds time) {
    std::lock_guard lock(mutex_);
    // Moves the clock without adding to waits(), unlike pause.
    clock_ += time;
}

std::chrono::steady_clock::time_point FakeCurseforge::now() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

void FakeCurseforge::pause(std::chrono::milliseconds time) {
    std::lock_guard lock(mutex_);
    waits_.push_back(time);
    clock_ += time;
}

// Doubled braces print as single ones. Id 5 gives displayName "v5"; the file name goes in
// unescaped, so it must not hold quotes or backslashes.
std::string file_json(std::int64_t id, std::string_view file_name) {
    return fmt::format(R"({{"id":{},"modId":7,"displayName":"v{}","fileName":"{}",)"
                       R"("downloadUrl":"https://files.example/{}"}})",
                       id, id, file_name, id);
}

}  // namespace modplatform::testing
