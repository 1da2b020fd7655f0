// archive_memory: the peak memory of reading each kind of archive the launcher takes in, each
// probe beside a small archive of the same shape. A probe is about 3 MB on disk and inflates
// to gigabytes: a pack index or manifest followed by 3 GiB of spaces, an override of 3 GiB, a
// natives jar with a 2 GiB library, a Forge installer with a 2 GiB profile; then a pack of
// 300 MB installed from its file beside one of 3 MB; then packs of many tiny entries, one just
// below the directory's bound (its preflight) and one of 1,000,000 that the bound refuses,
// each with its time. Each reading runs in a child process of its own, whose peak resident
// size (ru_maxrss) is printed, with what the probe costs beyond the small one and, for the
// packs, the ratio.
//   archive_memory [FOLDER]   (default: a fresh folder under the temporary folder, removed)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modplatform/client/http_client.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "mossbell/forge/installer_jar.hpp"
#include "mossbell/moj/natives.hpp"
#include "platform/endpoints.hpp"
#include "platform/file_io.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"
#include "test_kit/inflating_zip.hpp"
#include "vexora-core/modpack/cf_install.hpp"
#include "vexora-core/modpack/mrpack_install.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/preflight.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

constexpr const char* kIndex =
    R"({"formatVersion":1,"game":"minecraft","versionId":"1.0","name":"Probe","files":[],)"
    R"("dependencies":{"minecraft":"1.20.1"}})";
constexpr const char* kManifest =
    R"({"minecraft":{"version":"1.20.1","modLoaders":[]},"manifestType":"minecraftModpack",)"
    R"("manifestVersion":1,"name":"Probe","version":"1.0","author":"a","files":[],)"
    R"("overrides":"overrides"})";

// The peak resident size of `work` run in a child process, in KiB; the child's exit status
// says whether the work went as expected. A fork of this process and wait4's count of the
// child's resources, which the platform layer has no call for: its children are programs
// started anew, and their peak memory is not reported.
long peak_kib(const std::function<bool()>& work, bool& as_expected) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    as_expected = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return usage.ru_maxrss;
}

struct Probe {
    std::string name;
    std::vector<test_kit::MadeEntry> small;
    std::vector<test_kit::MadeEntry> large;
    // Reads the archive at the path; true when it ended as it should (the probe's refusal, or
    // its success).
    std::function<bool(const fs::path& archive, const fs::path& work)> read;
};

// The archive held open, as the launcher reads a pack file the user picked.
vexora::PackBytes opened(const fs::path& file) {
    auto bytes = vexora::PackBytes::open_file(file);
    return bytes ? std::move(*bytes) : vexora::PackBytes::in_memory("");
}

fs::path data_dir_with_instance(const fs::path& work) {
    const fs::path data = work / "data";
    fs::create_directories(data / "instances" / "probe");
    return data;
}

modplatform::ModrinthClient modrinth(const fs::path& data) {
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.modrinth_api = "http://127.0.0.1:9";  // nothing is asked of it
    return {data / "modrinth-cache", modplatform::build_http_client().client, endpoints};
}

bool install_mrpack(const fs::path& archive, const fs::path& work) {
    const fs::path data = data_dir_with_instance(work);
    vexora::MrpackInstallOptions options{data, "probe", "manual", {}, 4};
    auto done = vexora::install_mrpack(options, opened(archive), modrinth(data), {}, {});
    if (!done) std::fprintf(stderr, "    (%s)\n", done.error().message().c_str());
    return done.has_value();
}

bool install_cf(const fs::path& archive, const fs::path& work) {
    const fs::path data = data_dir_with_instance(work);
    vexora::CfInstallOptions options{data, "probe", "manual", {}, 4};
    modplatform::CurseforgeClient curseforge;
    curseforge.web_client = modplatform::build_http_client().client;
    auto done = vexora::install_curseforge_zip(options, opened(archive), curseforge, modrinth(data),
                                               {}, {});
    if (!done) std::fprintf(stderr, "    (%s)\n", done.error().message().c_str());
    return done.has_value();
}

bool preflight(modplatform::Provider provider, const fs::path& archive) {
    modplatform::CurseforgeClient curseforge;
    curseforge.web_client = modplatform::build_http_client().client;
    auto rows = vexora::preflight_mrpack_or_zip(provider, opened(archive), curseforge);
    if (!rows) std::fprintf(stderr, "    (%s)\n", rows.error().message().c_str());
    return rows.has_value();
}

bool natives(const fs::path& archive, const fs::path& work) {
    auto done = mossbell::extract_natives({archive}, work / "natives");
    if (!done) std::fprintf(stderr, "    (%s)\n", done.error().debug().c_str());
    return done.has_value();
}

bool forge_profile(const fs::path& archive, const fs::path&) {
    auto opened = platform::open_file_stream(archive, platform::OpenMode::read);
    if (!opened) {
        std::fprintf(stderr, "    (%s)\n", opened.error().text().c_str());
        return false;
    }
    std::shared_ptr<std::FILE> file(*opened, &std::fclose);
    auto jar = mossbell::InstallerJar::open(file, archive);
    if (!jar) return false;
    auto profile = jar->read("install_profile.json");
    if (!profile) std::fprintf(stderr, "    (%s)\n", profile.error().debug().c_str());
    return profile.has_value();
}

test_kit::MadeEntry doc(std::string name, std::string head, std::uint64_t size = 0) {
    return {std::move(name), std::move(head), size};
}

}  // namespace

int main(int argc, char** argv) {
    const bool own = argc < 2;
    const fs::path root =
        own ? fs::temp_directory_path() /
                  platform::path_from_text("archive-memory-" +
                                           std::to_string(platform::current_process_id()))
            : fs::path(argv[1]);
    fs::create_directories(root);

    const auto mrpack_index = [](std::uint64_t size) {
        return std::vector<test_kit::MadeEntry>{doc("modrinth.index.json", kIndex, size)};
    };
    const auto cf_manifest = [](std::uint64_t size) {
        return std::vector<test_kit::MadeEntry>{doc("manifest.json", kManifest, size)};
    };
    const auto with_override = [](std::uint64_t size) {
        return std::vector<test_kit::MadeEntry>{doc("modrinth.index.json", kIndex),
                                                doc("overrides/config/probe.bin", "probe", size)};
    };
    const auto natives_jar = [](std::uint64_t size) {
        return std::vector<test_kit::MadeEntry>{
            doc("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"),
            doc("libprobe.so", "ELF", size)};
    };
    const auto installer = [](std::uint64_t size) {
        return std::vector<test_kit::MadeEntry>{doc("install_profile.json", "{}", size),
                                                doc("version.json", "{}")};
    };
    const std::vector<Probe> probes = {
        {"install: .mrpack index + 3 GiB of spaces", mrpack_index(0), mrpack_index(3 * kGiB),
         [](auto& a, auto& w) { return !install_mrpack(a, w); }},
        {"preflight: .mrpack index + 3 GiB of spaces", mrpack_index(0), mrpack_index(3 * kGiB),
         [](auto& a, auto&) { return !preflight(modplatform::Provider::Modrinth, a); }},
        {"install: CurseForge manifest + 3 GiB of spaces", cf_manifest(0), cf_manifest(3 * kGiB),
         [](auto& a, auto& w) { return !install_cf(a, w); }},
        {"preflight: CurseForge manifest + 3 GiB of spaces", cf_manifest(0), cf_manifest(3 * kGiB),
         [](auto& a, auto&) { return !preflight(modplatform::Provider::Curseforge, a); }},
        {"install: override of 3 GiB", with_override(0), with_override(3 * kGiB),
         [](auto& a, auto& w) { return install_mrpack(a, w); }},
        {"launch: natives jar with a 2 GiB library", natives_jar(0), natives_jar(2 * kGiB),
         [](auto& a, auto& w) { return natives(a, w); }},
        {"forge: installer with a 2 GiB profile", installer(0), installer(2 * kGiB),
         [](auto& a, auto& w) { return !forge_profile(a, w); }},
    };

    int failures = 0;
    int n = 0;
    for (const Probe& probe : probes) {
        std::printf("%s\n", probe.name.c_str());
        long kib[2] = {0, 0};
        for (int large = 0; large < 2; ++large) {
            const fs::path folder = root / std::to_string(n++);
            fs::create_directories(folder);
            const fs::path archive = folder / "archive.zip";
            test_kit::write_zip_file(archive, large ? probe.large : probe.small);
            bool ok = false;
            // The small one runs the same reading for its baseline, whatever its outcome.
            kib[large] = peak_kib([&] { return probe.read(archive, folder) || !large; }, ok);
            if (large && !ok) {
                std::printf("  the probe did not end as it should\n");
                ++failures;
            }
            if (large)
                std::printf("  archive %.1f MB: peak %.1f MiB, %.1f MiB more than a small one\n",
                            static_cast<double>(fs::file_size(archive)) / 1e6, kib[1] / 1024.0,
                            (kib[1] - kib[0]) / 1024.0);
            fs::remove_all(folder);
        }
    }

    std::printf(
        "a .mrpack of 300 MB (overrides of noise) beside one of 3 MB, installed from its file\n");
    long pack_kib[2] = {0, 0};
    const std::uint64_t sizes[2] = {3 * kMiB, 300 * kMiB};
    for (int i = 0; i < 2; ++i) {
        const fs::path folder = root / std::to_string(n++);
        fs::create_directories(folder);
        std::vector<test_kit::MadeEntry> entries{doc("modrinth.index.json", kIndex)};
        for (int k = 0; k < 30; ++k)
            entries.push_back(
                {"overrides/mods/m" + std::to_string(k) + ".jar", "PK", sizes[i] / 30, ' ', true});
        const fs::path archive = folder / "pack.mrpack";
        test_kit::write_zip_file(archive, entries);
        bool ok = false;
        pack_kib[i] = peak_kib([&] { return install_mrpack(archive, folder); }, ok);
        if (!ok) ++failures;
        std::printf("  %.0f MB: peak %.1f MiB\n", static_cast<double>(fs::file_size(archive)) / 1e6,
                    pack_kib[i] / 1024.0);
        fs::remove_all(folder);
    }
    std::printf("  ratio %.2f\n",
                static_cast<double>(pack_kib[1]) / static_cast<double>(pack_kib[0]));

    // A directory past the bound is refused while it is read, at the cost of a small pack; one
    // just below it is read and its preflight measured (installing it writes 200,000 files).
    std::printf("packs of many tiny entries beside one of 10, read from their file\n");
    struct Many {
        std::size_t count;
        bool install;  // else the preflight
        bool refused;
    };
    long small_kib = 0;
    for (const Many many :
         {Many{10, true, false}, Many{10, false, false},
          Many{vexora::DirectoryBound{}.entries - 1, false, false}, Many{1'000'000, true, true}}) {
        const fs::path folder = root / std::to_string(n++);
        fs::create_directories(folder);
        const fs::path archive = folder / "pack.mrpack";
        bool ok = false;
        // Made in a child of its own, so that the list of entries never sits in this process
        // for the reading's child to inherit.
        peak_kib(
            [&] {
                std::vector<test_kit::MadeEntry> entries{doc("modrinth.index.json", kIndex)};
                for (std::size_t k = 0; k < many.count; ++k)
                    entries.push_back(doc("overrides/config/c" + std::to_string(k) + ".txt", "x"));
                test_kit::write_zip_file(archive, entries);
                return true;
            },
            ok);
        const auto began = std::chrono::steady_clock::now();
        const long kib = peak_kib(
            [&] {
                const bool done = many.install
                                      ? install_mrpack(archive, folder)
                                      : preflight(modplatform::Provider::Modrinth, archive);
                return done != many.refused;
            },
            ok);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!ok) {
            std::printf("  the pack of %zu entries did not end as it should\n", many.count);
            ++failures;
        }
        if (many.count == 10 && many.install) small_kib = kib;
        std::printf(
            "  %s of %zu entries, %.1f MB: peak %.1f MiB (%.1f MiB more than the small "
            "install), %.2f s\n",
            many.install ? "install" : "preflight", many.count,
            static_cast<double>(fs::file_size(archive)) / 1e6, kib / 1024.0,
            (kib - small_kib) / 1024.0, seconds);
        fs::remove_all(folder);
    }
    if (own) fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
