// modpack_install: installs a generated .mrpack of 200 files (64 KiB to 1 MiB, about 100 MB)
// served on 127.0.0.1 into an empty instance at download concurrency 16, beside `curl --parallel
// --parallel-max 16` fetching the same 200 addresses to files; then installs it again with every
// file present (hash checks only). Prints files/s and MB/s of each and the ratio. Both sides are
// timed as whole processes started the same way: the install is this program again, run as
// `modpack_install --install DATA_DIR MRPACK MODRINTH_BASE`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/http_client.hpp"
#include "platform/endpoints.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/modpack/mrpack_install.hpp"

namespace {

// Also the count behind files/s and the number of files expected in the mods folder after the
// install.
constexpr int kFiles = 200;
constexpr std::size_t kSmallest = 64 * 1024;
constexpr std::size_t kLargest = 1024 * 1024;
// Given to both curl and the installer, so neither side gets more parallel transfers than the
// other.
constexpr int kConcurrency = 16;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Served from memory, so the file host adds no disk reads to either side's time.
struct Fixture {
    std::map<std::string, std::string> files;  // served path -> bytes
    // The sum of the file bodies alone, without the .mrpack; the MB/s figures are worked out from
    // it.
    std::uint64_t bytes = 0;
    std::string mrpack;
};

// Needs the server's final address, because the index holds a full download address for each file.
Fixture generate(const std::string& base) {
    Fixture f;
    // The fixed seed gives the same files on each run with the same standard library.
    std::mt19937_64 random(20261228);
    // Both bounds are included. The mean is 557,056 bytes, so 200 files come to about 111 MB.
    std::uniform_int_distribution<std::size_t> size(kSmallest, kLargest);
    std::string index =
        R"({"formatVersion":1,"game":"minecraft","versionId":"1.0.0","name":"Bench",)"
        R"("dependencies":{"minecraft":"1.20.1","fabric-loader":"0.15.0"},"files":[)";
    for (int i = 0; i < kFiles; ++i) {
        std::string body(size(random), '\0');
        // One draw per byte, of which the cast keeps the low eight bits.
        for (auto& c : body) c = static_cast<char>(random());
        const std::string path = "/files/mod-" + std::to_string(i) + ".jar";
        if (i > 0) index += ',';
        // The place in the instance, mods/mod-7.jar, differs from the served path,
        // /files/mod-7.jar. Hash and size are taken from the body here, before it is moved into
        // the map below.
        index += R"({"path":"mods/mod-)" + std::to_string(i) + R"(.jar","hashes":{"sha512":")" +
                 modplatform::hash_hex("sha512", body) +
                 R"("},"env":{"client":"required","server":"required"},)" + R"("downloads":[")" +
                 base + path + R"("],"fileSize":)" + std::to_string(body.size()) + "}";
        // Must come before the move on the next line, after which the size of body can no longer
        // be relied on.
        f.bytes += body.size();
        f.files[path] = std::move(body);
    }
    index += "]}";
    // The archive holds only the index, so each mod has to come through its download address.
    f.mrpack = test_kit::zip(std::map<std::string, std::string>{{"modrinth.index.json", index}});
    return f;
}

void report(const char* what, double seconds, std::uint64_t bytes) {
    std::printf("  %-34s %8.1f ms  %7.1f files/s  %7.1f MB/s\n", what, seconds * 1000,
                kFiles / seconds, static_cast<double>(bytes) / 1e6 / seconds);
}

}  // namespace

// The child side: one install of the .mrpack file into DATA_DIR's instance "bench".
int install(const std::filesystem::path& data_dir, const std::filesystem::path& mrpack,
            const std::string& modrinth_base) {
    auto archive = vexora::PackBytes::open_file(mrpack);
    if (!archive) {
        std::fprintf(stderr, "%s\n", archive.error().message().c_str());
        return 1;
    }
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.modrinth_api = modrinth_base;  // the source lookup finds nothing: sources "local"
    // The cache folder lies under the data folder, so the second install runs with whatever the
    // first one left there.
    modplatform::ModrinthClient client{data_dir / "modrinth-cache",
                                       modplatform::build_http_client().client, endpoints};
    vexora::MrpackInstallOptions options;
    options.data_dir = data_dir;
    options.instance_id = "bench";
    options.version_label = "manual";
    options.download_concurrency = kConcurrency;
    // Succeeds when the folder is already there, which is the case in the second install.
    std::filesystem::create_directories(options.data_dir / "instances" / "bench");
    auto done = vexora::install_mrpack(options, std::move(*archive), client, {}, {});
    if (!done) {
        std::fprintf(stderr, "install failed: %s\n", done.error().message().c_str());
        return 1;
    }
    return 0;
}

// A whole process through the shell, as curl is started: its wall time and its status.
std::pair<double, int> timed(const std::string& command) {
    // std::system returns only when the command has ended, so the time covers the shell, the
    // program's start and its exit.
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    return {seconds_since(start), status};
}

int main(int argc, char** argv) {
    // Five arguments are the program, the flag and its three values. This is tested before
    // anything else, so the child neither starts a server nor generates files.
    if (argc == 5 && std::string_view(argv[1]) == "--install")
        return install(argv[2], argv[3], argv[4]);

    test_kit::LocalServer server(64);
    Fixture fixture;
    // The handler holds a reference to the fixture, which is still empty at this point. It is
    // filled after the server starts and before curl, the first to ask for a file.
    server.http.Get("/files/.*", [&fixture](const httplib::Request& req, httplib::Response& res) {
        auto it = fixture.files.find(req.path);
        if (it == fixture.files.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "application/octet-stream");
    });
    if (!server.start()) {
        std::fputs("modpack_install: cannot start the file host on 127.0.0.1\n", stderr);
        return 1;
    }
    // Has to follow start(), since the addresses written into the index contain the port.
    fixture = generate(server.base());
    test_kit::TempDir dir;

    // The reference: curl writing the same 200 files.
    const auto curl_dir = dir.path() / "curl";
    std::filesystem::create_directories(curl_dir);
    {
        // The inner block closes the stream, so the whole config is on disk before curl reads it.
        std::ofstream config(dir.path() / "curl.cfg");
        // Each url line is paired with the output line after it; /files/mod-7.jar is saved as
        // mod-7.jar in the curl folder.
        for (const auto& [path, bytes] : fixture.files) {
            config << "url = \"" << server.base() << path << "\"\n";
            config << "output = \"" << (curl_dir / std::filesystem::path(path).filename()).string()
                   << "\"\n";
        }
    }
    // With --fail an HTTP error counts as a failure instead of its body being saved as the file.
    const std::string curl = "curl --silent --no-progress-meter --fail --parallel --parallel-max " +
                             std::to_string(kConcurrency) + " --config " +
                             (dir.path() / "curl.cfg").string();
    const auto [curl_seconds, curl_status] = timed(curl);

    const std::filesystem::path data_dir = dir.path() / "data";
    const std::filesystem::path mrpack = dir.path() / "bench.mrpack";
    // The temporary stream closes at the end of the statement, so the archive is complete before
    // the child opens it.
    std::ofstream(mrpack, std::ios::binary) << fixture.mrpack;
    // Linux's link to the running binary gives a full path, which works whatever argv[0] says or
    // the current folder is.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The shell splits at spaces, so the paths are quoted. The order is the one main reads: data
    // folder, archive, server address.
    const std::string install_command = "'" + self + "' --install '" + data_dir.string() + "' '" +
                                        mrpack.string() + "' " + server.base();
    // The data folder does not exist yet, and the child creates it.
    const auto [cold_seconds, cold_status] = timed(install_command);
    int placed = 0;
    std::error_code ec;
    // With the error code, a mods folder that is missing gives an empty loop instead of an
    // exception, and placed stays 0. The count is taken before the second install can add to it.
    for (const auto& entry : std::filesystem::directory_iterator(
             data_dir / "instances" / "bench" / "minecraft" / "mods", ec))
        placed += entry.is_regular_file() ? 1 : 0;
    const auto [warm_seconds, warm_status] = timed(install_command);

    std::printf("modpack install, %d files, %.1f MB, concurrency %d:\n", kFiles,
                static_cast<double>(fixture.bytes) / 1e6, kConcurrency);
    // A failed curl is only reported, and the install figures still follow. A failed first install
    // ends the run with 1, as there would be nothing to compare.
    if (curl_status != 0) std::printf("  curl exited with %d\n", curl_status);
    report("curl --parallel (reference)", curl_seconds, fixture.bytes);
    if (cold_status != 0) {
        std::printf("  the install exited with %d\n", cold_status);
        return 1;
    }
    report("install_mrpack into an empty instance", cold_seconds, fixture.bytes);
    if (placed != kFiles) std::printf("  only %d of %d files were placed\n", placed, kFiles);
    // Both sides handle the same number of files, so the ratio of rates is the inverse ratio of
    // times: curl in 1.0 s and the install in 1.25 s give 0.80.
    std::printf("  ratio of files/s against curl: %.2f (target at least 0.80)\n",
                curl_seconds / cold_seconds);
    if (warm_status == 0) report("again, every file present", warm_seconds, fixture.bytes);
    return 0;
}
