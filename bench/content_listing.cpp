// The installed-content listing of an instance with 300 content files (150 managed mods, 100
// user items of which a tenth are disabled, 50 loose files), written as list_mods answers it,
// beside the least work any listing must do: parse both records with nlohmann/json, list the
// three content folders and stat each recorded path in both forms.
//
// Warm: repeated calls with everything in the page cache. Cold: each iteration on a freshly
// written copy of the instance whose files were synced and dropped from the page cache; run as
// root with --drop-caches to also drop the kernel's caches before each iteration.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/folder_listing.hpp"
#include "platform/path_text.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/instance/context.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kManaged = 150;
constexpr int kItems = 100;
constexpr int kLoose = 50;
constexpr const char* kFolders[] = {"mods", "resourcepacks", "shaderpacks"};

// Written, synced and dropped from the page cache, so the next read comes from the disk.
void write_cold(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    auto fd = platform::open_file(file, platform::OpenMode::write_truncate);
    if (!fd) throw std::runtime_error("cannot write " + platform::path_text(file));
    if (!platform::write_all(fd->get(), bytes))
        throw std::runtime_error("cannot write " + platform::path_text(file));
    (void)platform::sync(fd->get());
    // Dropping the file's pages from the cache has no call in the platform layer: Linux's own.
    ::posix_fadvise(fd->get(), 0, 0, POSIX_FADV_DONTNEED);
    (void)platform::close_file(*fd);
}

void drop_kernel_caches(bool drop) {
    if (!drop) return;
    ::sync();
    std::ofstream("/proc/sys/vm/drop_caches") << "3\n";
}

// The instance "bench" in `data_dir`: its two records and its 300 content files.
void write_instance(const fs::path& data_dir) {
    const fs::path folder = data_dir / "instances" / "bench";
    const fs::path game = folder / "minecraft";
    fs::remove_all(folder);
    const std::string jar = test_kit::zip(
        std::map<std::string, std::string>{{"fabric.mod.json", std::string(2000, 'j')}});

    packwiz::Manifest manifest;
    for (int i = 0; i < kManaged; ++i) {
        packwiz::ManagedMod mod;
        mod.name = fmt::format("Pack Mod {:03}", (i * 37) % kManaged);
        mod.filename = fmt::format("pack-mod-{}.jar", i);
        mod.path = "mods/" + mod.filename;
        mod.side = "both";
        mod.category = "mods";
        mod.source = "modrinth";
        mod.modrinth_id = fmt::format("PM{:06}", i);
        mod.modrinth_version = fmt::format("PV{:06}", i);
        manifest.mods.push_back(mod);
        write_cold(game / mod.path, jar);
    }
    write_cold(folder / "packwiz.json", packwiz::manifest_text(manifest));

    std::vector<vexora::UserItem> items;
    for (int i = 0; i < kItems; ++i) {
        vexora::UserItem item;
        const char* category = kFolders[i % 3];
        item.name = fmt::format("User Content {:03}", (i * 53) % kItems);
        item.filename = fmt::format("user-{}.{}", i, i % 3 == 0 ? "jar" : "zip");
        item.path = std::string(category) + "/" + item.filename;
        item.category = category;
        item.source = "modrinth";
        item.modrinth_id = fmt::format("UM{:06}", i);
        item.modrinth_version = fmt::format("UV{:06}", i);
        item.version = "1.0." + std::to_string(i);
        item.title = item.name;
        item.description = "A piece of content installed by the user for the benchmark.";
        item.icon_url = fmt::format("https://cdn.example/icons/{}.png", i);
        items.push_back(item);
        write_cold(game / (item.path + (i % 10 == 0 ? ".disabled" : "")), jar);
    }
    write_cold(folder / "user_content.json", vexora::user_content_text(items));

    for (int i = 0; i < kLoose; ++i) {
        const char* category = kFolders[i % 3];
        write_cold(game / category / fmt::format("Loose File {}.{}", i, i % 3 == 0 ? "jar" : "zip"),
                   jar);
    }
}

// The floor: nlohmann/json parses of both records, readdir of the three folders, and a stat of
// each recorded path in both forms.
std::size_t floor_work(const fs::path& data_dir) {
    const fs::path folder = data_dir / "instances" / "bench";
    const std::string game = platform::path_text(folder / "minecraft") + "/";
    std::size_t found = 0;
    auto exists = [&](const std::string& rel) {
        return platform::path_info(platform::path_from_text(game + rel)).has_value();
    };
    for (const char* record : {"packwiz.json", "user_content.json"}) {
        std::ifstream in(folder / record, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto parsed = nlohmann::json::parse(text);
        const auto& list = parsed.contains("mods") ? parsed["mods"] : parsed["items"];
        for (const auto& entry : list) {
            const std::string rel = entry["path"].get<std::string>();
            found += exists(rel) + exists(rel + ".disabled");
        }
    }
    for (const char* name : kFolders) {
        auto listing = platform::FolderListing::open(platform::path_from_text(game + name));
        if (!listing) continue;
        while (const auto entry = listing->next()) found += entry->name.front() != '.';
    }
    return found;
}

struct Fixture {
    test_kit::TempDir temp{"vexora-content-bench"};
    vexora::CoreContext core{temp.path() / "data"};
    vexora::InstanceContext context = vexora::instance_context(core, "bench");
};

std::size_t listing_work(const vexora::InstanceContext& context) {
    auto rows = vexora::list_installed_content(context);
    if (!rows || rows->size() != kManaged + kItems + kLoose)
        throw std::runtime_error("listing failed");
    return vexora::serialize_installed_content(*rows).size();
}

template <class Work>
void warm(benchmark::State& state, Work work) {
    Fixture f;
    write_instance(f.core.data_dir);
    work(f);
    for (auto _ : state) benchmark::DoNotOptimize(work(f));
}

template <class Work>
void cold(benchmark::State& state, Work work, bool drop) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        write_instance(f.core.data_dir);
        drop_kernel_caches(drop);
        state.ResumeTiming();
        benchmark::DoNotOptimize(work(f));
    }
}

std::size_t listing(const Fixture& f) { return listing_work(f.context); }
std::size_t floor_of(const Fixture& f) { return floor_work(f.core.data_dir); }

}  // namespace

int main(int argc, char** argv) {
    bool drop = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--drop-caches") == 0) {
            drop = ::geteuid() == 0;
            if (!drop) fmt::print(stderr, "--drop-caches needs root; only the files are dropped\n");
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    constexpr benchmark::IterationCount kColdIterations = 40;
    benchmark::RegisterBenchmark("ListingWarm", [](benchmark::State& s) {
        warm(s, listing);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FloorWarm", [](benchmark::State& s) {
        warm(s, floor_of);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ListingCold",
                                 [drop](benchmark::State& s) { cold(s, listing, drop); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kColdIterations);
    benchmark::RegisterBenchmark("FloorCold",
                                 [drop](benchmark::State& s) { cold(s, floor_of, drop); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kColdIterations);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
