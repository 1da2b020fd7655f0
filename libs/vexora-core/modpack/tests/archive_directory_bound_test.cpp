/*
 * Checks that an archive whose directory exceeds a bound on entries or bytes is refused with the
 * exact message, and that one within the bound opens. The zips are built in memory, some with an
 * end record patched to disagree with the real entries. A counting reader then shows that the
 * refusal comes long before a large directory has been read through.
 */
#include "vexora-core/modpack/archive_directory_bound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

// Names are padded with 'n' to name_length, so entry 12 becomes "f12nnnnn". The max keeps a long
// number from being cut, which could make two names equal.
std::string zip_of(std::size_t count, std::size_t name_length = 8) {
    std::vector<fixture::Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "f" + std::to_string(i);
        name.resize(std::max(name.size(), name_length), 'n');
        entries.push_back(fixture::file_entry(std::move(name), "x"));
    }
    return fixture::zip_archive(entries);
}

// The end record's entry counts set to `count`, as a writer that cuts them to 16 bits or lies.
std::string with_declared_count(std::string zip, std::uint16_t count) {
    // The end record is the last structure in a zip, hence the search from the back. Its two entry
    // counts, for this disk and in total, lie at offsets 8 and 10 with the low byte first: 60 is
    // stored as 0x3C, 0x00.
    const std::size_t end = zip.rfind(std::string("PK\5\6", 4));
    for (const std::size_t at : {end + 8, end + 10}) {
        zip[at] = static_cast<char>(count & 0xFF);
        zip[at + 1] = static_cast<char>(count >> 8);
    }
    return zip;
}

CoreResult<PackArchive> open_with(std::string zip, DirectoryBound bound) {
    return open_pack_archive(PackBytes::in_memory(std::move(zip)), bound);
}

std::size_t visited(const PackArchive& archive) {
    std::size_t n = 0;
    auto done = visit_pack_entries(archive, [&](const ArchiveEntry&, const EntryReader&) {
        ++n;
        return CoreResult<bool>(true);
    });
    EXPECT_TRUE(done) << done.error().message();
    return n;
}

constexpr std::string_view kTooMany =
    "modpack error: open modpack archive: the archive holds more than 50 entries (the most this "
    "launcher reads)";

TEST(ArchiveDirectoryBound, AnArchivePastTheBoundIsRefusedNamingIt) {
    struct Case {
        const char* what;
        std::string zip;
        DirectoryBound bound;
        std::string_view error;  // empty: it opens and every entry is visited
    };
    // A bound is given as entries, then bytes. The byte limit of 1 << 20 is far above these small
    // directories, so the entry limit alone decides the first four cases. In the last one 10
    // entries are well under 50, but their names alone take 10 * 200 = 2000 bytes, past the 1000
    // allowed.
    const Case cases[] = {
        {"at the bound", zip_of(50), {50, 1 << 20}, ""},
        {"one past", zip_of(51), {50, 1 << 20}, kTooMany},
        {"a count cut to 16 bits", with_declared_count(zip_of(51), 3), {50, 1 << 20}, kTooMany},
        {"a count above the entries", with_declared_count(zip_of(10), 60), {50, 1 << 20}, kTooMany},
        {"long names",
         zip_of(10, 200),
         {50, 1000},
         "modpack error: open modpack archive: the archive's directory holds more than 1000 "
         "bytes (the most this launcher reads)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto archive = open_with(c.zip, c.bound);
        if (c.error.empty()) {
            ASSERT_TRUE(archive) << archive.error().message();
            EXPECT_EQ(visited(*archive), 50u);
        } else {
            ASSERT_FALSE(archive);
            EXPECT_EQ(archive.error().message(), c.error);
        }
    }
    // The default bound lets a pack of ordinary size through.
    auto ordinary = open_pack_archive(zip_of(300));
    ASSERT_TRUE(ordinary) << ordinary.error().message();
    EXPECT_EQ(visited(*ordinary), 300u);
}

// The refusal reads the end of the file and the directory up to the bound, not the rest.
TEST(ArchiveDirectoryBound, TheRefusalReadsNoFurtherThanTheBound) {
    const test_kit::TempDir dir;
    const auto file = dir.path() / "many.mrpack";
    const std::string zip = zip_of(20'000);
    test_kit::write_file(file, zip);
    std::uint64_t read = 0;
    const ReadAt counted = [&](std::uint64_t at, std::span<char> out) {
        // Counted before the range test, so a read that fails adds to the total as well.
        read += out.size();
        if (at + out.size() > zip.size()) return false;
        std::copy_n(zip.data() + at, out.size(), out.data());
        return true;
    };
    const DirectoryBound bound{100, 1 << 30};
    EXPECT_EQ(directory_past_bound(zip.size(), counted, bound),
              "the archive holds more than 100 entries (the most this launcher reads)");
    // The limit is 2 * 65,557 + 65,536 = 196,650 bytes. The directory is far larger: 20,000
    // entries with a 46-byte header and an 8-byte name come to 1,080,000 bytes, so reading it
    // whole would fail here.
    EXPECT_LT(read, 2 * 65'557u + 64 * 1024u);  // the end's tail and one piece of the directory

    // The same bound again through open_pack_archive and a file on disk, to show that the opening
    // itself applies it.
    auto bytes = PackBytes::open_file(file);
    ASSERT_TRUE(bytes);
    auto archive = open_pack_archive(*bytes, bound);
    ASSERT_FALSE(archive);
    EXPECT_TRUE(archive.error().message().find("more than 100 entries") != std::string::npos);
}

}  // namespace
}  // namespace vexora
