// The export benchmark's two tools (export_bench.sh runs them):
//
// export_fixture serve DIR DELAY_MS: a fake Modrinth on 127.0.0.1 answering each request with the
//   file of that path below DIR after DELAY_MS milliseconds, as a distant API answers. Prints the
//   port as one line once it listens, and each request's arrival (Unix milliseconds) and path on
//   standard error; stops on SIGTERM or SIGINT.
//
// export_fixture make WORK BASE: writes the instance "bench" into the data folder
//   WORK/data/VexoraLauncher (XDG_DATA_HOME=WORK/data): 300 mods (random, so incompressible,
//   64 KiB to 2 MiB each), 100 of them Modrinth items in user_content.json, and a config tree of
//   8,000 text files (200 MiB, mixed sizes), with endpoints.json naming BASE, the fake's address.
//   The fake's answers go to WORK/served/v2/version/, and the two export requests, one JSON line
//   each, to WORK/mrpack.request and WORK/curseforge.request. Prints
//   "mods N bytes B config N bytes B". The same instance every time: the sequences are fixed.
#include <fmt/format.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "platform/quit_signals.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/instance/store.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test_kit::write_file;

constexpr const char* kInstance = "bench";
constexpr std::size_t kMods = 300;
constexpr std::size_t kModrinthMods = 100;
constexpr std::size_t kConfigFiles = 8000;
constexpr std::size_t kConfigBytes = 200u << 20;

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
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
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

// Configuration-like text: key = value lines over a small vocabulary, so it compresses about as
// well as real configuration files do.
std::string config_text(Random& random, std::size_t size) {
    static const char* const words[] = {
        "render", "distance", "enabled", "chunk",  "biome", "spawn",  "limit",    "color",
        "shadow", "quality",  "sound",   "volume", "mob",   "entity", "particle", "cache",
        "thread", "count",    "world",   "border", "light", "level",  "tick",     "rate",
        "block",  "item",     "loot",    "weight", "max",   "min",    "scale",    "offset"};
    std::string out;
    out.reserve(size + 64);
    while (out.size() < size) {
        const char* a = words[random.next() % std::size(words)];
        const char* b = words[random.next() % std::size(words)];
        switch (random.next() % 4) {
            case 0:
                out += fmt::format("{}_{} = {}\n", a, b, random.next() % 10000);
                break;
            case 1:
                out += fmt::format("{}.{} = {}\n", a, b, random.next() % 2 ? "true" : "false");
                break;
            case 2:
                out += fmt::format("# {} {} {}\n", a, b, words[random.next() % std::size(words)]);
                break;
            default:
                out += fmt::format("{}_{} = \"{}-{}\"\n", a, b, b, random.next() % 100);
                break;
        }
    }
    out.resize(size);
    return out;
}

vexora::UserItem modrinth_item(const std::string& file, std::size_t n) {
    vexora::UserItem item;
    item.name = fmt::format("Modrinth Mod {:03}", n);
    item.filename = file;
    item.path = "mods/" + file;
    item.category = "mods";
    item.modrinth_id = fmt::format("proj{:03}", n);
    item.modrinth_version = fmt::format("ver{:03}", n);
    item.source = "modrinth";
    item.version = "1.0";
    return item;
}

Json version_answer(const vexora::UserItem& item, const std::string& bytes,
                    const std::string& base) {
    return {{"id", *item.modrinth_version},
            {"project_id", *item.modrinth_id},
            {"version_number", "1.0"},
            {"game_versions", {"1.21.1"}},
            {"loaders", {"fabric"}},
            {"files",
             {{{"url", base + "/cdn/" + item.filename},
               {"filename", item.filename},
               {"primary", true},
               {"size", bytes.size()},
               {"hashes",
                {{"sha1", modplatform::hash_hex("sha1", bytes)},
                 {"sha512", modplatform::hash_hex("sha512", bytes)}}}}}},
            {"dependencies", Json::array()}};
}

Json export_request(const std::string& format, const Json& mods) {
    return {
        {"id", 1},
        {"cmd", "export_modpack_selected"},
        {"args",
         {{"instanceId", kInstance},
          {"format", format},
          {"selection", {{"mods", mods}, {"files", {"config"}}}},
          {"meta",
           {{"name", "Export Bench"}, {"version", "1.0.0"}, {"mc_version", ""}, {"loader", ""}}}}}};
}

int make(const fs::path& work, const std::string& base) {
    const fs::path data_dir = work / "data" / "VexoraLauncher";
    vexora::Instance instance;
    instance.id = kInstance;
    instance.name = "Export Bench";
    instance.minecraft_version = "1.21.1";
    instance.loader = vexora::LoaderKind::Fabric;
    instance.loader_version = vexora::LoaderVersion::exact("0.16.9");
    instance.modpack_locked = false;
    instance.created_at = {1700000000, 0};
    if (auto made = vexora::create_instance(data_dir, instance); !made) {
        std::fprintf(stderr, "export_fixture: %s\n", made.error().message().c_str());
        return 1;
    }
    const fs::path folder = data_dir / "instances" / kInstance;
    const fs::path game = folder / "minecraft";

    Json endpoints = Json::object();
    for (const char* name :
         {"modrinth_api", "modrinth_site", "curseforge_api", "curseforge_proxy", "curseforge_cdn",
          "curseforge_web", "github_api", "github_raw", "github_web"})
        endpoints[name] = base;
    write_file(data_dir / "endpoints.json", endpoints.dump());

    Random random(26);
    std::vector<vexora::UserItem> items;
    Json mods = Json::array();
    std::uint64_t mod_bytes = 0;
    for (std::size_t n = 0; n < kMods; ++n) {
        // Every third mod is a Modrinth item, spread through the folder's order.
        const bool modrinth = n % 3 == 0;
        const std::string file =
            modrinth ? fmt::format("modrinth-{:03}.jar", n / 3) : fmt::format("local-{:03}.jar", n);
        std::string bytes = random.bytes(random.between(64u << 10, 2u << 20));
        bytes.replace(0, 4, "PK\3\4");
        write_file(game / "mods" / file, bytes);
        mod_bytes += bytes.size();
        mods.push_back("mods/" + file);
        if (modrinth) {
            items.push_back(modrinth_item(file, n / 3));
            write_file(work / "served" / "v2" / "version" / *items.back().modrinth_version,
                       version_answer(items.back(), bytes, base).dump());
        }
    }
    if (items.size() != kModrinthMods) return 1;
    write_file(folder / "user_content.json", vexora::user_content_text(items));

    // Log-uniform sizes over a range of 1 to 4096, scaled to the tree's total.
    std::vector<double> weights(kConfigFiles);
    double total = 0;
    for (double& w : weights) total += (w = std::exp(random.unit() * std::log(4096.0)));
    static const char* const extensions[] = {"toml", "json", "cfg", "txt", "properties"};
    std::uint64_t config_bytes = 0;
    for (std::size_t n = 0; n < kConfigFiles; ++n) {
        const auto size = static_cast<std::size_t>(weights[n] / total * kConfigBytes);
        const fs::path rel =
            fs::path(fmt::format("mod-{:03}", n % 250)) / fmt::format("part-{}", (n / 250) % 4) /
            fmt::format("setting-{:04}.{}", n, extensions[n % std::size(extensions)]);
        const std::string text = config_text(random, size);
        write_file(game / "config" / rel, text);
        config_bytes += text.size();
    }

    write_file(work / "mrpack.request", export_request("mrpack", mods).dump() + "\n");
    write_file(work / "curseforge.request", export_request("curseforge", mods).dump() + "\n");
    std::printf("mods %zu bytes %llu config %zu bytes %llu\n", kMods,
                static_cast<unsigned long long>(mod_bytes), kConfigFiles,
                static_cast<unsigned long long>(config_bytes));
    return 0;
}

int serve(const std::string& dir, int delay_ms) {
    (void)platform::block_quit_signals();

    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000000);
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_pre_routing_handler([delay_ms](const httplib::Request& request, httplib::Response&) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "%lld %s\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
                     request.path.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (!server.set_mount_point("/", dir)) {
        std::fprintf(stderr, "export_fixture: %s is not a folder\n", dir.c_str());
        return 1;
    }
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fputs("export_fixture: cannot bind a port on 127.0.0.1\n", stderr);
        return 1;
    }
    std::atomic<bool> finished{false};
    auto wait_running = [&] {
        while (!server.is_running() && !finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !finished.load();
    };
    std::thread stopper([&] {
        platform::wait_for_quit();
        if (wait_running()) server.stop();  // a stop() before the server runs is lost
    });
    std::thread announcer([&] {
        if (!wait_running()) return;
        std::printf("%d\n", port);
        std::fflush(stdout);
    });
    const bool ok = server.listen_after_bind();
    finished = true;
    platform::send_quit();  // wakes the stopper when the server ended on its own
    announcer.join();
    stopper.join();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "make" && argc == 4) return make(argv[2], argv[3]);
        if (mode == "serve" && argc == 4) return serve(argv[2], std::atoi(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export_fixture: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: export_fixture make WORK BASE | export_fixture serve DIR DELAY_MS\n",
               stderr);
    return 2;
}
