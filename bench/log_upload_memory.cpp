// log_upload_memory: the peak memory of upload_log for a log past the 8 MiB window, against the
// text it sends, beside the same upload of a small log. A fake paste service runs on 127.0.0.1
// in this process; each upload runs in a child process of its own, whose peak resident size
// (ru_maxrss) is printed with what it costs beyond the small one, as a multiple of the text.
//   log_upload_memory [FOLDER]   (default: a fresh folder under the temporary folder, removed)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/game_log.hpp"
#include "vexora-core/log_upload/log_upload.hpp"

namespace {

namespace fs = std::filesystem;

// A game log's usual lines: brackets, colons, slashes and spaces, which the form encoding
// widens, beside plain words.
void write_log(const fs::path& file, std::uint64_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    std::uint64_t written = 0;
    for (std::uint64_t n = 0; written < bytes; ++n) {
        const std::string line =
            "[12:34:56] [Render thread/INFO]: [net.example.mod/]: Loaded resource pack "
            "file/pack-" +
            std::to_string(n) + ".zip (took " + std::to_string(n % 997) + " ms)\n";
        out << line;
        written += line.size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool own = argc < 2;
    const fs::path root =
        own ? fs::temp_directory_path() /
                  platform::path_from_text("log-upload-memory-" +
                                           std::to_string(platform::current_process_id()))
            : fs::path(argv[1]);
    fs::create_directories(root);

    test_kit::LocalServer server;
    std::atomic<std::size_t> received{0};
    // Read as it arrives (the server library parses only small forms), keeping only the
    // length of the text the form field decodes to.
    server.http.Post("/1/log", [&](const httplib::Request&, httplib::Response& res,
                                   const httplib::ContentReader& content) {
        std::size_t bytes = 0;
        std::size_t escapes = 0;
        content([&](const char* data, std::size_t length) {
            bytes += length;
            for (std::size_t i = 0; i < length; ++i) escapes += data[i] == '%';
            return true;
        });
        received = bytes - escapes * 2 - std::string_view("content=").size();
        res.set_content(
            R"({"success":true,"id":"a","url":"http://127.0.0.1/a","raw":"http://127.0.0.1/raw/a"})",
            "application/json");
    });
    if (!server.start()) {
        std::fprintf(stderr, "no port for the fake paste service\n");
        return 1;
    }
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.logpaste_api = server.base();

    const std::uint64_t sizes[2] = {std::uint64_t{16} << 10, std::uint64_t{12} << 20};
    long kib[2] = {0, 0};
    double seconds[2] = {0, 0};
    int failures = 0;
    for (int i = 0; i < 2; ++i) {
        const fs::path data = root / std::to_string(i);
        write_log(*vexora::game_dir(data, "probe") / "logs" / "latest.log", sizes[i]);
        std::fflush(nullptr);
        const auto began = std::chrono::steady_clock::now();
        // The upload in a fork of this process, its peak memory from wait4: the platform layer
        // starts only programs anew, and reports no child's peak memory.
        const pid_t child = ::fork();
        if (child == 0) {
            auto done = vexora::upload_latest_log(vexora::CoreContext{.data_dir = data}, endpoints,
                                                  "probe");
            if (!done) std::fprintf(stderr, "  (%s)\n", done.error().message().c_str());
            std::fflush(nullptr);
            ::_exit(done ? 0 : 1);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        seconds[i] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        kib[i] = usage.ru_maxrss;
    }
    const double text_mib = static_cast<double>(received.load()) / (1 << 20);
    std::printf("upload_log of a %.0f MiB log (the %.0f MiB window sent)\n",
                static_cast<double>(sizes[1]) / (1 << 20), text_mib);
    std::printf("  small log: peak %.1f MiB, %.2f s\n", kib[0] / 1024.0, seconds[0]);
    std::printf(
        "  window:    peak %.1f MiB, %.2f s; %.1f MiB beyond the small one, %.2f x the text\n",
        kib[1] / 1024.0, seconds[1], (kib[1] - kib[0]) / 1024.0,
        (kib[1] - kib[0]) / 1024.0 / text_mib);
    if (own) fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
