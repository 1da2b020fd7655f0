// platform_resolve: resolves 300 Modrinth version ids from 16 threads sharing one client against
// a local fake that answers each version after 20 ms, cold and then warm from the cache; then
// 30 CurseForge file resolutions from 16 threads, which the pacing bounds. Prints the figures
// beside their reference.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "modplatform/client/http_client.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"

namespace {

// The number of workers, and also the divisor in the ideal time for the cold Modrinth run.
constexpr int kThreads = 16;
constexpr int kVersions = 300;
constexpr int kFiles = 30;
constexpr auto kAnswerDelay = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

// Runs `job(i)` for i in [0, n) on kThreads threads taking the next index; answers the wall time
// in milliseconds and how many jobs failed.
std::pair<double, int> run_parallel(int n, const std::function<bool(int)>& job) {
    // The counters are atomic because all the workers change them; the threads may hold references
    // to these locals since they are joined before the function returns.
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // next++ hands each index to exactly one thread, so a slow job holds up only its own
            // worker. Each thread stops at its first index past the end, so for n = 300 the
            // counter finishes at 316.
            for (int i = next++; i < n; i = next++)
                if (!job(i)) ++failed;
        });
    }
    // Both the time and the failure count are read after the joins, so they cover the last job as
    // well.
    for (auto& th : threads) th.join();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), failed.load()};
}

// The id has to match the one in the path the answer is registered under: i = 7 gives v7 and
// version number 1.0.7.
std::string version_json(int i) {
    return "{\"id\":\"v" + std::to_string(i) + "\",\"version_number\":\"1.0." + std::to_string(i) +
           "\",\"game_versions\":[\"1.20.1\"],\"loaders\":[\"fabric\"],\"files\":[{\"url\":\"https:"
           "//cdn/" +
           std::to_string(i) + ".jar\",\"filename\":\"m" + std::to_string(i) +
           ".jar\",\"primary\":true,\"hashes\":{\"sha1\":\"00\"}}],\"dependencies\":[]}";
}

// Mod and file ids are offset from i by 100 and 5000, in step with the registered paths and with
// the requests made later: i = 3 is mod 103, file 5003.
std::string file_json(int i) {
    return "{\"data\":{\"id\":" + std::to_string(5000 + i) +
           ",\"modId\":" + std::to_string(100 + i) + ",\"displayName\":\"Mod " + std::to_string(i) +
           "\",\"fileName\":\"m" + std::to_string(i) + ".jar\",\"downloadUrl\":\"https://cdn/m" +
           std::to_string(i) +
           ".jar\",\"gameVersions\":[\"1.20.1\",\"Fabric\"],\"hashes\":[{\"value\":\"00\",\"algo\":"
           "1}]}}";
}

}  // namespace

int main() {
    test_kit::ScriptedServer server(64);
    for (int i = 0; i < kVersions; ++i) {
        auto answer = test_kit::Answer::json(version_json(i));
        // Only the Modrinth answers are delayed; in the CurseForge part the pacing sets the time
        // instead.
        answer.delay = kAnswerDelay;
        server.answer("/v2/version/v" + std::to_string(i), answer);
    }
    for (int i = 0; i < kFiles; ++i)
        server.answer("/v1/mods/" + std::to_string(100 + i) + "/files/" + std::to_string(5000 + i),
                      test_kit::Answer::json(file_json(i)));
    // All answers are in place before the server starts, and its address is asked for only after
    // that.
    if (!server.start()) {
        std::fputs("platform_resolve: cannot start the fake platform on 127.0.0.1\n", stderr);
        return 1;
    }
    // The caches start out empty in a fresh folder, which is what makes the first pass of each
    // part cold.
    test_kit::TempDir dir;
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.modrinth_api = server.base();
    // This base carries the /v1 of the paths registered above, while the Modrinth base is given
    // without its /v2.
    endpoints.curseforge_api = server.base() + "/v1";
    const auto web = modplatform::build_http_client().client;

    modplatform::ModrinthClient modrinth{dir.path() / "modrinth-cache", web, endpoints};
    // Two tests are needed: the outer one for a call that failed, the inner one for a call that
    // succeeded without yielding a version. Either counts as a failed job.
    auto resolve = [&](int i) {
        auto r = modplatform::modrinth_resolve_version(modrinth, "v" + std::to_string(i));
        return r.has_value() && r->has_value();
    };
    // The integer division rounds up: (300 + 15) / 16 is 19 rounds of 20 ms, so 380 ms. It assumes
    // that all the workers stay busy and that nothing but the delay costs time.
    const double ideal =
        ((kVersions + kThreads - 1) / kThreads) * static_cast<double>(kAnswerDelay.count());
    auto [cold, cold_failed] = run_parallel(kVersions, resolve);
    // Counted before the log is cleared, so each pass reports only its own requests.
    const int cold_requests = static_cast<int>(server.requests().size());
    server.clear_log();
    // The same client and cache folder as in the cold pass; the request count shows how many
    // lookups still reached the server.
    auto [warm, warm_failed] = run_parallel(kVersions, resolve);
    const int warm_requests = static_cast<int>(server.requests().size());
    std::printf("modrinth resolve, %d versions from %d threads, %lld ms per answer:\n", kVersions,
                kThreads, static_cast<long long>(kAnswerDelay.count()));
    std::printf(
        "  cold  %8.1f ms  (ideal %.0f ms, ratio %.2f; target within 1.30)  requests %d  failed "
        "%d\n",
        cold, ideal, cold / ideal, cold_requests, cold_failed);
    std::printf("  warm  %8.1f ms  (target under 30 ms)  requests %d  failed %d\n", warm,
                warm_requests, warm_failed);

    // Drops the requests of the warm Modrinth pass, which would otherwise be counted as CurseForge
    // ones.
    server.clear_log();
    // The pacer is new, so no earlier request can make the first one wait. One client, and so one
    // pacer, serves all the threads.
    modplatform::CurseforgeClient curseforge{dir.path() / "curseforge-cache", "bench-key", web,
                                             endpoints,
                                             std::make_shared<modplatform::CurseforgePacer>()};
    auto resolve_file = [&](int i) {
        return modplatform::curseforge_resolve_file(curseforge, std::to_string(100 + i),
                                                    std::to_string(5000 + i))
            .has_value();
    };
    // The first request never waits: 30 paced requests take 29 gaps.
    const double floor =
        (kFiles - 1) * static_cast<double>(modplatform::CurseforgePacer::kSpacing.count());
    // More threads cannot go below the floor, since it depends only on the number of requests and
    // their spacing.
    auto [cf_cold, cf_cold_failed] = run_parallel(kFiles, resolve_file);
    const int cf_cold_requests = static_cast<int>(server.requests().size());
    server.clear_log();
    // No floor is printed for this pass, only its time, request count and failures.
    auto [cf_warm, cf_warm_failed] = run_parallel(kFiles, resolve_file);
    const int cf_warm_requests = static_cast<int>(server.requests().size());
    std::printf("curseforge resolve, %d files from %d threads, paced at %lld ms:\n", kFiles,
                kThreads, static_cast<long long>(modplatform::CurseforgePacer::kSpacing.count()));
    std::printf(
        "  cold  %8.1f ms  (pacing floor %.0f ms, ratio %.3f; target within 1.05)  requests %d  "
        "failed %d\n",
        cf_cold, floor, cf_cold / floor, cf_cold_requests, cf_cold_failed);
    std::printf("  warm  %8.1f ms  requests %d  failed %d\n", cf_warm, cf_warm_requests,
                cf_warm_failed);
    // The addition is done before the comparison, so this tests the sum of all four counts. A
    // missed time target shows in the printed ratio but does not change the exit status.
    return cold_failed + warm_failed + cf_cold_failed + cf_warm_failed == 0 ? 0 : 1;
}
