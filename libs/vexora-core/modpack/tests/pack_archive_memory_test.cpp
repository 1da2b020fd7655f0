// Pack archives of a few megabytes that inflate to gigabytes, each read the way the launcher
// reads a pack file the user picked, its peak memory measured in this process beside a small
// archive of the same shape read the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/inflating_zip.hpp"
#include "test_kit/peak_memory.hpp"
#include "vexora-core/modpack/cf_install.hpp"
#include "vexora-core/modpack/mrpack_install.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/preflight.hpp"
#include "vexora-core/modpack/tests/cf_test_clients.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define PACK_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PACK_MEMORY_ASAN 1
#endif
#endif
#ifdef PACK_MEMORY_ASAN
// Freed blocks held back to catch uses after free stay resident, so that the peak would count
// every buffer the reading ever freed rather than what it holds at once. Options given in
// ASAN_OPTIONS still come first.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }
#endif

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::MadeEntry;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// What reading a probe may cost beyond reading a small archive: far above the document bound
// and a few buffers, far below the probes' inflated sizes.
constexpr std::uint64_t kAllowed = 64 * kMiB;
// Far enough above it that a reading over the allowance is still measured and reported.
constexpr std::uint64_t kCeiling = 8 * kAllowed;

constexpr const char* kIndex =
    R"({"formatVersion":1,"game":"minecraft","versionId":"1.0","name":"Probe","files":[],)"
    R"("dependencies":{"minecraft":"1.20.1"}})";
constexpr const char* kManifest =
    R"({"minecraft":{"version":"1.20.1","modLoaders":[]},"manifestType":"minecraftModpack",)"
    R"("manifestVersion":1,"name":"Probe","version":"1.0","author":"a","files":[],)"
    R"("overrides":"overrides"})";

ino_t inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class PackArchiveMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fake.start());
        modrinth = testing::modrinth_test_client(fake, data);
        curseforge = testing::curseforge_test_client(fake, data, pacer);
    }

    fs::path archive(const std::string& name, const std::vector<MadeEntry>& entries) {
        const fs::path file = tmp.path() / name;
        test_kit::write_zip_file(file, entries);
        return file;
    }

    // What the launcher does with a pack file, by the kind of its archive.
    using Reading = std::function<CoreResult<void>(PackArchiveMemory&, const fs::path&)>;
    static CoreResult<void> install_mrpack_file(PackArchiveMemory& t, const fs::path& file) {
        auto bytes = PackBytes::open_file(file);
        if (!bytes) return std::unexpected(bytes.error());
        const MrpackInstallOptions options{t.data, "probe", "manual", {}, 4};
        auto done = install_mrpack(options, std::move(*bytes), t.modrinth, {}, {});
        if (!done) return std::unexpected(done.error());
        return {};
    }
    static CoreResult<void> install_cf_file(PackArchiveMemory& t, const fs::path& file) {
        auto bytes = PackBytes::open_file(file);
        if (!bytes) return std::unexpected(bytes.error());
        const CfInstallOptions options{t.data, "probe", "manual", {}, 4};
        auto done =
            install_curseforge_zip(options, std::move(*bytes), t.curseforge, t.modrinth, {}, {});
        if (!done) return std::unexpected(done.error());
        return {};
    }
    static Reading preflight_of(modplatform::Provider provider) {
        return [provider](PackArchiveMemory& t, const fs::path& file) -> CoreResult<void> {
            auto bytes = PackBytes::open_file(file);
            if (!bytes) return std::unexpected(bytes.error());
            auto rows = preflight_mrpack_or_zip(provider, *bytes, t.curseforge);
            if (!rows) return std::unexpected(rows.error());
            return {};
        };
    }

    // The reading's outcome and its peak memory. A reading that holds what it should stream
    // ends the test program at kCeiling above its start rather than filling the machine.
    std::pair<CoreResult<void>, std::uint64_t> measured(const Reading& reading,
                                                        const fs::path& file) {
        CoreResult<void> outcome;
        const std::uint64_t peak =
            test_kit::resident_peak_of([&] { outcome = reading(*this, file); }, kCeiling);
        return {std::move(outcome), peak};
    }

    test_kit::TempDir tmp{"pack-memory"};
    fs::path data = tmp.path() / "data";
    fixture::FakePlatform fake;
    testing::RecordingPacer pacer;
    modplatform::ModrinthClient modrinth;
    modplatform::CurseforgeClient curseforge;
};

// An index or manifest is a valid document followed by spaces, as a document may be; past the
// bound it is refused where it stops, whether the central directory tells its size or lies.
TEST_F(PackArchiveMemory, DocumentsStopAtTheBound) {
    const std::uint64_t bound = kArchiveDocumentLimit;
    const std::string past_index =
        "modpack error: read modrinth.index.json: the entry exceeds the limit of 16777216 bytes";
    const std::string past_manifest =
        "modpack error: read manifest.json: the entry exceeds the limit of 16777216 bytes";
    const auto index = [](std::uint64_t size, std::optional<std::uint64_t> claimed = {}) {
        return std::vector<MadeEntry>{{"modrinth.index.json", kIndex, size, ' ', false, claimed}};
    };
    const auto manifest = [](std::uint64_t size) {
        return std::vector<MadeEntry>{{"manifest.json", kManifest, size}};
    };
    struct Case {
        const char* name;
        std::vector<MadeEntry> entries;  // the small archive: the same with the head alone
        Reading reading;
        std::string error;  // empty: read as the document it is
    };
    const Case cases[] = {
        {".mrpack index + 3 GiB of spaces, installed", index(3 * kGiB), install_mrpack_file,
         past_index},
        {".mrpack index + 3 GiB of spaces, previewed", index(3 * kGiB),
         preflight_of(modplatform::Provider::Modrinth), past_index},
        {"manifest + 3 GiB of spaces, installed", manifest(3 * kGiB), install_cf_file,
         past_manifest},
        {"manifest + 3 GiB of spaces, previewed", manifest(3 * kGiB),
         preflight_of(modplatform::Provider::Curseforge), past_manifest},
        {"an index whose directory claims 1 KiB", index(3 * kGiB, 1024), install_mrpack_file,
         past_index},
        {"an index of the bound exactly", index(bound), install_mrpack_file, ""},
        {"an index one byte past the bound", index(bound + 1), install_mrpack_file, past_index},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MadeEntry> small = c.entries;
        for (MadeEntry& e : small) {
            e.size = 0;
            e.claimed.reset();
        }
        const auto [small_outcome, small_peak] = measured(c.reading, archive("small.zip", small));
        ASSERT_TRUE(small_outcome) << small_outcome.error().message();
        const fs::path probe = archive("probe.zip", c.entries);
        EXPECT_LT(fs::file_size(probe), 4 * kMiB);
        const auto [outcome, peak] = measured(c.reading, probe);
        if (c.error.empty()) {
            EXPECT_TRUE(outcome) << outcome.error().message();
        } else {
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error().message(), c.error);
        }
        EXPECT_LT(peak, small_peak + kAllowed) << peak / kMiB << " MiB";
    }
}

// An override of a gigabyte streams to its file, and a second install that finds it there
// reads it through without writing it again. (Held whole, it alone would cost 16 times what
// is allowed; a bigger one only makes the test slower.)
TEST_F(PackArchiveMemory, AnOverrideStreamsToItsFile) {
    const std::uint64_t size = kGiB;
    const auto pack = [](std::uint64_t override_size) {
        return std::vector<MadeEntry>{{"modrinth.index.json", kIndex},
                                      {"overrides/config/probe.bin", "probe", override_size}};
    };
    const auto [small_outcome, small_peak] =
        measured(install_mrpack_file, archive("small.mrpack", pack(0)));
    ASSERT_TRUE(small_outcome) << small_outcome.error().message();
    const fs::path target = data / "instances" / "probe" / "minecraft" / "config" / "probe.bin";
    fs::remove(target);

    const fs::path probe = archive("probe.mrpack", pack(size));
    EXPECT_LT(fs::file_size(probe), 4 * kMiB);
    const auto [outcome, peak] = measured(install_mrpack_file, probe);
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_EQ(fs::file_size(target), size);
    EXPECT_LT(peak, small_peak + kAllowed) << peak / kMiB << " MiB";

    const ino_t written = inode(target);
    const auto [again, again_peak] = measured(install_mrpack_file, probe);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(inode(target), written);
    EXPECT_LT(again_peak, small_peak + kAllowed) << again_peak / kMiB << " MiB";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(target.parent_path())) ++files;
    EXPECT_EQ(files, 1u) << "no part file stays beside it";
}

}  // namespace
}  // namespace vexora
