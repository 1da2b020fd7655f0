// packwiz_fixture DIR [COUNT]: serves the packwiz install benchmark's pack on 127.0.0.1 from
// memory, prints the port as one line once it listens, and stops on SIGTERM or SIGINT:
//   /p/   the pack: pack.toml (version "1.0"), index.toml and COUNT metafiles (default 300)
//   /nv/  the same pack without `version`
//   /mr/  the COUNT files the metafiles name, 20 KB to 2 MB each (about 150 MB for 300)
// and writes DIR/metafiles.curl and DIR/files.curl, curl configs fetching the same metafiles
// and files.
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "packwiz/testing/pack_fixture.hpp"
#include "platform/quit_signals.hpp"
#include "test_kit/files.hpp"

namespace {

// Bytes that do not compress, the same every run.
std::string noise(std::size_t size, std::uint64_t seed) {
    std::string out(size, '\0');
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        out[i] = static_cast<char>(x);
    }
    return out;
}

// Sizes spread from 20 KB to 2 MB, most of them small, as mods are.
std::size_t size_of(std::size_t i, std::size_t count) {
    const double spread = static_cast<double>((i * 7919) % count) / static_cast<double>(count - 1);
    return 20'000 + static_cast<std::size_t>(1'980'000.0 * std::pow(spread, 3.0));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: packwiz_fixture DIR [COUNT]\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::size_t count = argc == 3 ? std::stoul(argv[2]) : 300;
    if (count < 2) {
        std::fputs("COUNT must be at least 2\n", stderr);
        return 2;
    }

    // Blocked before any thread starts, so only the wait below receives them.
    (void)platform::block_quit_signals();

    packwiz::fixture::FakePackHost host(64);
    if (!host.start()) {
        std::fputs("packwiz_fixture: cannot bind a port on 127.0.0.1\n", stderr);
        return 1;
    }
    const std::string base = host.base();

    packwiz::fixture::PackSpec spec;
    spec.name = "Benchmark Pack";
    spec.version = "1.0";
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string slug = fmt::format("mod-{:03}", i);
        std::string bytes = noise(size_of(i, count), i);
        total += bytes.size();
        spec.entries.push_back(packwiz::fixture::modrinth_mod(
            "mods/" + slug + ".pw.toml", slug + ".jar", std::move(bytes), slug));
    }
    try {
        const auto pack = packwiz::fixture::generate_pack(spec, base);
        host.serve(pack);
        spec.version.clear();
        for (const auto& [path, bytes] : packwiz::fixture::generate_pack(spec, base).pack_files)
            host.put("/nv/" + path, bytes);
        std::string metafiles;
        std::string files;
        for (const auto& [path, bytes] : pack.downloads) {
            files += fmt::format("url = \"{}{}\"\noutput = \"/dev/null\"\n", base, path);
        }
        for (const auto& [path, bytes] : pack.pack_files) {
            if (!path.ends_with(".pw.toml")) continue;
            metafiles += fmt::format("url = \"{}/p/{}\"\noutput = \"/dev/null\"\n", base, path);
        }
        test_kit::write_file(dir / "metafiles.curl", metafiles);
        test_kit::write_file(dir / "files.curl", files);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "%zu metafiles, %zu bytes of files\n", count, total);
    std::printf("%d\n", std::stoi(base.substr(base.rfind(':') + 1)));
    std::fflush(stdout);  // the script waits for this line
    platform::wait_for_quit();
    return 0;
}
