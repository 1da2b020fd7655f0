// The launch tests' fake services as a program of their own, for the window test: serves a
// generated version whose client jar is the compiled game, points the data folder's
// endpoints.json at it, writes the version id to READY_FILE once it serves, and serves until it
// is stopped (SIGTERM or SIGINT).
//
// Usage: launch_services GAME_JAR DATA_DIR READY_FILE
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fake_services.hpp"
#include "platform/atomic_file.hpp"
#include "test_kit/files.hpp"
#include "version_fixture.hpp"

namespace {

volatile std::sig_atomic_t stopping = 0;
void on_signal(int) { stopping = 1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: launch_services GAME_JAR DATA_DIR READY_FILE\n", stderr);
        return 2;
    }
    const std::string game = test_kit::contents(argv[1]);
    if (game == "<missing>") {
        std::fprintf(stderr, "launch_services: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path data_dir = argv[2];
    e2e::FakeServices server;
    if (!server.started()) {
        std::fputs("launch_services: no port on 127.0.0.1\n", stderr);
        return 1;
    }
    const e2e::VersionFixture fixture =
        e2e::make_version_fixture(server.base(), {.client_jar = game});
    server.serve(fixture.served, fixture.manifest_path);
    std::filesystem::create_directories(data_dir);
    if (!platform::atomic_replace(data_dir / "endpoints.json",
                                  e2e::endpoints_json(server.base())) ||
        !platform::atomic_replace(argv[3], fixture.child_id)) {
        std::fputs("launch_services: cannot write the data folder\n", stderr);
        return 1;
    }
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    while (!stopping) pause();
    server.stop();
    return 0;
}
