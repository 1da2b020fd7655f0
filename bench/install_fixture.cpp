// install_fixture OUT BASE [--assets N] [--small]: writes a whole game version for the install
// benchmark
// into OUT/served, laid out as the three services' paths below BASE (http://127.0.0.1:PORT):
// /meta (manifest, version JSON, asset index, client jar, logging configuration), /resources
// (asset objects) and /libraries. Beside it: endpoints.json for the data folder, and the same
// files as a curl config of url/output pairs (curl.cfg) with their sha1sum list (sha1sums),
// the yardstick the installer is measured against. Prints "files N bytes B".
//
// The asset sizes follow a real index's spread: most objects 1-20 KB, a fifth 20-100 KB, one
// in twenty 100 KB-1 MB. With --small they follow a recent index's: most objects under 6 KB,
// one in ten 8-40 KB, one in fifty 50-400 KB (about 95 MiB for the whole version). Bodies are
// random, so nothing compresses on the way.
#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test_kit::sha1_hex;
using test_kit::write_file;

constexpr const char* kVersion = "bench-1.0";
constexpr std::size_t kLibraries = 40;  // one of them carries natives
constexpr std::size_t kClientBytes = 20u << 20;

// A fixed sequence, so every run of the generator serves the same version.
class Random {
public:
    explicit Random(std::uint64_t seed) : x_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return x_;
    }
    std::size_t between(std::size_t lo, std::size_t hi) { return lo + next() % (hi - lo + 1); }
    std::string bytes(std::size_t n) {
        std::string out(n, '\0');
        for (std::size_t i = 0; i < n; i += 8) {
            const std::uint64_t v = next();
            for (std::size_t k = 0; k < 8 && i + k < n; ++k)
                out[i + k] = static_cast<char>(v >> (8 * k));
        }
        return out;
    }

private:
    std::uint64_t x_;
};

class Writer {
public:
    Writer(fs::path out, std::string base) : out_(std::move(out)), base_(std::move(base)) {}

    // Serves `bytes` at `path`, lists it for the yardstick and answers its download object.
    Json serve(const std::string& path, const std::string& bytes) {
        write_file(out_ / "served" / path.substr(1), bytes);
        const std::string sha1 = sha1_hex(bytes);
        curl_ += fmt::format("url = \"{}{}\"\noutput = \"{}\"\n", base_, path, path.substr(1));
        sums_ += fmt::format("{}  {}\n", sha1, path.substr(1));
        ++files_;
        bytes_ += bytes.size();
        return Json{{"url", base_ + path}, {"size", bytes.size()}, {"sha1", sha1}};
    }

    void finish() {
        write_file(out_ / "curl.cfg", curl_);
        write_file(out_ / "sha1sums", sums_);
        write_file(out_ / "endpoints.json", Json{{"mojang_meta", base_ + "/meta"},
                                                 {"mojang_resources", base_ + "/resources"},
                                                 {"mojang_libraries", base_ + "/libraries"}}
                                                .dump());
        std::printf("files %zu bytes %llu\n", files_, static_cast<unsigned long long>(bytes_));
    }

private:
    fs::path out_;
    std::string base_;
    std::string curl_;
    std::string sums_;
    std::size_t files_ = 0;
    std::uint64_t bytes_ = 0;
};

std::size_t asset_size(std::size_t i, Random& r, bool small) {
    if (small) {
        if (i % 50 == 0) return r.between(50 << 10, 400 << 10);
        if (i % 10 == 1) return r.between(8 << 10, 40 << 10);
        return r.between(300, 6 << 10);
    }
    if (i % 20 == 0) return r.between(100 << 10, 1 << 20);
    if (i % 5 == 1) return r.between(20 << 10, 100 << 10);
    return r.between(1 << 10, 20 << 10);
}

// Libraries from 20 KB to about 3 MB, spread evenly on a log scale as real ones are.
std::size_t library_size(std::size_t i) {
    double size = 20e3;
    for (std::size_t k = 0; k < i % 20; ++k) size *= 1.3;
    return static_cast<std::size_t>(size);
}

int run(const fs::path& out, const std::string& base, std::size_t assets, bool small) {
    fs::remove_all(out / "served");
    Writer w(out, base);
    Random r(42);

    Json objects = Json::object();
    for (std::size_t i = 0; i < assets; ++i) {
        const std::string bytes = r.bytes(asset_size(i, r, small));
        const std::string hash = sha1_hex(bytes);
        w.serve(fmt::format("/resources/{}/{}", hash.substr(0, 2), hash), bytes);
        objects[fmt::format("minecraft/sounds/bench/{}.ogg", i)] = {{"hash", hash},
                                                                    {"size", bytes.size()}};
    }
    Json index = w.serve("/meta/v1/indexes/bench.json", Json{{"objects", objects}}.dump());
    index["id"] = "bench";
    index["totalSize"] = 0;

    Json libraries = Json::array();
    for (std::size_t i = 0; i + 1 < kLibraries; ++i) {
        const std::string path = fmt::format("org/bench/lib{0}/1.{0}/lib{0}-1.{0}.jar", i);
        Json artifact = w.serve("/libraries/" + path, r.bytes(library_size(i)));
        artifact["path"] = path;
        libraries.push_back({{"name", fmt::format("org.bench:lib{0}:1.{0}", i)},
                             {"downloads", {{"artifact", artifact}}}});
    }
    std::map<std::string, std::string> natives;
    for (int k = 0; k < 4; ++k) natives[fmt::format("libbench{}.so", k)] = r.bytes(256 << 10);
    const std::string natives_path = "org/bench/platform/1.0/platform-1.0-natives-linux.jar";
    Json natives_jar = w.serve("/libraries/" + natives_path, test_kit::zip(natives));
    natives_jar["path"] = natives_path;
    libraries.push_back({{"name", "org.bench:platform:1.0"},
                         {"natives", {{"linux", "natives-linux"}}},
                         {"downloads", {{"classifiers", {{"natives-linux", natives_jar}}}}}});

    Json log_file =
        w.serve("/meta/v1/objects/client-1.12.xml", "<Configuration status=\"WARN\"/>\n");
    log_file["id"] = "client-1.12.xml";
    const Json version = {
        {"id", kVersion},
        {"type", "release"},
        {"mainClass", "net.bench.Main"},
        {"javaVersion", {{"component", "java-runtime-gamma"}, {"majorVersion", 17}}},
        {"assetIndex", index},
        {"assets", "bench"},
        {"downloads", {{"client", w.serve("/meta/v1/objects/client.jar", r.bytes(kClientBytes))}}},
        {"logging",
         {{"client",
           {{"argument", "-Dlog4j.configurationFile=${path}"},
            {"type", "log4j2-xml"},
            {"file", log_file}}}}},
        {"libraries", libraries},
        {"arguments",
         {{"game",
           Json::array({"--username", "${auth_player_name}", "--version", "${version_name}",
                        "--assetsDir", "${assets_root}", "--assetIndex", "${assets_index_name}"})},
          {"jvm",
           Json::array({"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"})}}},
    };
    Json listed = w.serve(fmt::format("/meta/v1/packages/{}.json", kVersion), version.dump(2));
    listed["id"] = kVersion;
    listed["type"] = "release";
    listed["time"] = "2024-01-01T00:00:00+00:00";
    listed["releaseTime"] = "2024-01-01T00:00:00+00:00";
    w.serve("/meta/mc/game/version_manifest_v2.json",
            Json{{"latest", {{"release", kVersion}, {"snapshot", kVersion}}},
                 {"versions", Json::array({listed})}}
                .dump());
    w.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t assets = 4000;
    bool small = false;
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; ++i) {
        const std::string option = argv[i];
        if (option == "--assets" && i + 1 < argc)
            assets = std::strtoul(argv[++i], nullptr, 10);
        else if (option == "--small")
            small = true;
        else
            usage = true;
    }
    if (usage) {
        std::fputs("usage: install_fixture OUT BASE [--assets N] [--small]\n", stderr);
        return 2;
    }
    try {
        return run(argv[1], argv[2], assets, small);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "install_fixture: %s\n", e.what());
        return 1;
    }
}
