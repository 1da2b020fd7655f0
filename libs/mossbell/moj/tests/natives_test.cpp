/*
 * Checks how the host's classifier is picked and how native libraries are unpacked from jars. The
 * jars for extract_natives are built inside a temporary folder, so a test decides each entry name,
 * its bytes and the order of the jars. Results are judged by what lies on disk afterwards: file
 * contents, inode numbers that tell a kept file from a replaced one, and the absence of files
 * after a refusal. Failures are read from the returned error, whose origin names the offending
 * entry or jar. One test also bounds the memory that unpacking a very large library may take.
 */
#include "mossbell/moj/natives.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic_file.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "test_kit/inflating_zip.hpp"
#include "test_kit/peak_memory.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;

// A jar of the entries in their order, written to `file`.
void write_jar(const fs::path& file, const std::vector<test_kit::ZipEntry>& entries) {
    test_kit::write_file(file, test_kit::zip(entries));
}

// Gives 0 when stat fails, so a missing file never matches the number of one that was there. The
// tests compare numbers taken before and after a run: equal means the file was left in place,
// different means another file took its name.
ino_t inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The map is keyed by system name, and the placeholder takes the width of the architecture, not
// its name: arm64 gives 64 just as x86_64 does.
TEST(NativesClassifier, FillsTheHostsArchitectureWidth) {
    const std::map<std::string, std::string> natives{{"linux", "natives-linux-${arch}"},
                                                     {"windows", "natives-windows"}};
    const struct {
        const char* arch;
        const char* want;
    } cases[] = {
        {"x86_64", "natives-linux-64"}, {"arm64", "natives-linux-64"}, {"x86", "natives-linux-32"}};
    for (const auto& c : cases) {
        auto host = platform::linux_identity(c.arch, "6.1.0");
        host.arch = c.arch;
        EXPECT_EQ(natives_classifier(natives, host), std::optional<std::string>(c.want)) << c.arch;
    }
    const auto host = platform::linux_identity("x86_64", "6.1.0");
    // Each occurrence of the placeholder is filled, not only the first.
    EXPECT_EQ(natives_classifier({{"linux", "a-${arch}-b-${arch}"}}, host),
              std::optional<std::string>("a-64-b-64"));
    // A library with no entry for the host's system yields no classifier, instead of one meant for
    // another system.
    EXPECT_EQ(natives_classifier({{"osx", "natives-osx"}}, host), std::nullopt);
}

TEST(ExtractNatives, WritesLibrariesAndSkipsTheManifestFolder) {
    test_kit::TempDir dir("moj-natives");
    const fs::path lwjgl = dir.path() / "lwjgl-natives.jar";
    const fs::path openal = dir.path() / "openal-natives.jar";
    // The folder entries matter here: META-INF/ has to be skipped as an entry of its own, and sub/
    // must not get in the way of the file inside it.
    write_jar(lwjgl, {{"META-INF/", "", true},
                      {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                      {"liblwjgl64.so", "lwjgl bytes"},
                      {"sub/", "", true},
                      {"sub/libnested.so", "nested"}});
    write_jar(openal, {{"libopenal64.so", "openal bytes"}, {"liblwjgl64.so", "newer lwjgl"}});
    const fs::path natives = dir.path() / "versions" / "1.8.9" / "natives";

    ASSERT_TRUE(extract_natives({lwjgl, openal}, natives)) << "first extraction";
    EXPECT_EQ(contents(natives / "liblwjgl64.so"), "newer lwjgl");  // the later jar wins
    EXPECT_EQ(contents(natives / "libopenal64.so"), "openal bytes");
    EXPECT_EQ(contents(natives / "sub" / "libnested.so"), "nested");
    EXPECT_FALSE(fs::exists(natives / "META-INF"));

    // A second run leaves the same bytes where they are (a running game may have them mapped)
    // and replaces a changed file by a new one rather than writing into it.
    const ino_t kept = inode(natives / "libopenal64.so");
    // The damaged file is itself put in as a new file, so its inode number is read after the swap.
    // It holds 7 bytes where the jar's entry has 6.
    ASSERT_TRUE(platform::atomic_replace(natives / "sub" / "libnested.so", "damaged"));
    const ino_t damaged = inode(natives / "sub" / "libnested.so");
    ASSERT_TRUE(extract_natives({lwjgl, openal}, natives)) << "second extraction";
    EXPECT_EQ(inode(natives / "libopenal64.so"), kept);
    EXPECT_EQ(contents(natives / "sub" / "libnested.so"), "nested");
    EXPECT_NE(inode(natives / "sub" / "libnested.so"), damaged);
    // Folders count too: liblwjgl64.so, libopenal64.so, sub and sub/libnested.so make 4.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(natives)) ++count;
    EXPECT_EQ(count, 4u) << "no temporary file stays behind";
}

// The last name starts in the folder that extraction skips, yet it must be refused and not passed
// over. good.so comes first in the jar, so a natives folder that was never made shows that the
// names are checked before anything is written.
TEST(ExtractNatives, RefusesNamesThatLeaveTheFolder) {
    for (const char* bad :
         {"../evil.so", "/abs.so", "sub/../../evil.so", "META-INF/../../evil.so"}) {
        test_kit::TempDir dir("moj-natives");
        const fs::path jar = dir.path() / "natives.jar";
        write_jar(jar, {{"good.so", "good"}, {bad, "evil"}});
        const fs::path natives = dir.path() / "a" / "natives";
        auto r = extract_natives({jar}, natives);
        ASSERT_FALSE(r) << bad;
        const auto* internal = std::get_if<BaseError::Internal>(&r.error().value);
        ASSERT_NE(internal, nullptr) << r.error().debug();
        EXPECT_EQ(internal->error.text(), "path is not relative or contains unsafe components");
        EXPECT_EQ(internal->origin, bad);
        EXPECT_FALSE(fs::exists(natives)) << "nothing is written: " << bad;
        EXPECT_FALSE(fs::exists(dir.path() / "evil.so"));
        EXPECT_FALSE(fs::exists("/abs.so"));
    }
}

// A jar of 2 MB whose library inflates to 2 GiB, as a launch unpacks it: the library streams
// to its file, and a second launch that finds it there reads it through without writing it.
TEST(ExtractNatives, ALargeLibraryStreamsToItsFile) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    // 2 GiB is one more than a signed 32-bit integer can hold, so the sizes are kept in 64 bits.
    constexpr std::uint64_t kSize = std::uint64_t{2} << 30;
    test_kit::TempDir dir("moj-natives");
    const auto jar = [&](const char* name, std::uint64_t size) {
        const fs::path file = dir.path() / name;
        // The literal is split after \x7f because E and F are hex digits and would otherwise be
        // read as part of the escape.
        const test_kit::MadeEntry entries[] = {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                                               {"libprobe.so",
                                                "\x7f"
                                                "ELF",
                                                size}};
        test_kit::write_zip_file(file, entries);
        return file;
    };
    const fs::path small = jar("small.jar", 0);
    const fs::path large = jar("large.jar", kSize);
    EXPECT_LT(fs::file_size(large), 4 * kMiB);
    // The small jar's peak is the baseline, so the 64 MiB allowance covers only what the size of
    // the library adds. Holding the 2 GiB library in memory would pass it many times over.
    const auto peak = [&](const fs::path& from, const fs::path& natives) {
        return test_kit::resident_peak_of([&] {
            auto done = extract_natives({from}, natives);
            EXPECT_TRUE(done) << (done ? "" : done.error().debug());
        });
    };
    const std::uint64_t small_peak = peak(small, dir.path() / "small");
    const fs::path natives = dir.path() / "natives";
    EXPECT_LT(peak(large, natives), small_peak + 64 * kMiB);
    EXPECT_EQ(fs::file_size(natives / "libprobe.so"), kSize);
    // Taken between the two runs: the second must stay within the same memory bound and leave this
    // very file in place.
    const ino_t written = inode(natives / "libprobe.so");
    EXPECT_LT(peak(large, natives), small_peak + 64 * kMiB);
    EXPECT_EQ(inode(natives / "libprobe.so"), written);
}

// The origin is the jar's path, not the folder being filled, so the message points at the input
// that failed.
TEST(ExtractNatives, ReportsAJarThatCannotBeRead) {
    test_kit::TempDir dir("moj-natives");
    auto r = extract_natives({dir.path() / "missing.jar"}, dir.path() / "natives");
    ASSERT_FALSE(r);
    const auto* internal = std::get_if<BaseError::Internal>(&r.error().value);
    ASSERT_NE(internal, nullptr) << r.error().debug();
    EXPECT_EQ(internal->origin, (dir.path() / "missing.jar").string());
}

}  // namespace
}  // namespace mossbell
