/*
 * Tests packing a world folder into a ZIP, either as a backup named by the time or as an export to
 * Downloads, and listing the backups. Archives are checked in two ways: read_zip compares contents
 * through libarchive, and zip_headers gives the stored header fields. The fixture works in a
 * temporary home with the time zone fixed at UTC+2, so paths and names can be stated exactly.
 * Entry times inside an archive are in UTC, while backup file names use local time.
 */
#include "vexora-core/world/world_backups.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <thread>

#include "json/codec.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Entry name -> bytes, read back by libarchive under a UTF-8 locale, in which it gives the
// names marked UTF-8 as they are.
std::map<std::string, std::string> read_zip(const fs::path& file) {
    // The locale has to be in force while the names are read, because libarchive converts entry
    // names to the current one.
    test_kit::ScopedLocale utf8("C.UTF-8");
    std::map<std::string, std::string> out;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, file.c_str(), 10240) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    archive_entry* entry = nullptr;
    int r = 0;
    while ((r = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
        std::string bytes(static_cast<std::size_t>(archive_entry_size(entry)), '\0');
        archive_read_data(a, bytes.data(), bytes.size());
        // The name belongs to the entry, which the next header overwrites, so the map keeps a
        // copy. Two entries with one name would collapse here, which is why a caller that cares
        // about the number of entries also counts the headers.
        out[archive_entry_pathname(entry)] = bytes;
    }
    // The loop also stops on an error, so only ARCHIVE_EOF shows that the archive was read to its
    // end. A cut-off archive thus throws instead of passing as a shorter one.
    bool clean = r == ARCHIVE_EOF;
    archive_read_free(a);
    if (!clean) throw std::runtime_error("archive does not read to its end");
    return out;
}

// Sets access and modification time alike, in whole seconds, and acts on a link itself rather than
// on its target.
void set_mtime(const fs::path& file, std::int64_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class WorldBackupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // POSIX counts TZ offsets westward, so the minus sign means ahead of UTC. tzset makes the
        // C library take up the new value, as not every conversion function rereads TZ by itself.
        home.set("TZ", "XST-2");  // two hours east of UTC, no daylight saving
        tzset();
    }

    fs::path data() const { return home.root() / "data" / "VexoraLauncher"; }
    fs::path saves() const { return *saves_dir(data(), "inst"); }
    fs::path backups() const { return *game_dir(data(), "inst") / "backups"; }
    fs::path world(std::string_view name) const { return saves() / name; }

    // Destroyed after `home` has put TZ back, so later tests see the zone they started with.
    struct ZoneReset {
        ~ZoneReset() { tzset(); }
    } zone_reset;
    test_kit::TempHome home;
};

// The folder holds the awkward cases: a backslash inside a name, which must not turn into a folder
// separator, a name that is not UTF-8, an empty folder, and links to a folder and to a file.
// Neither the empty folder nor the links may give an entry.
TEST_F(WorldBackupsTest, ArchiveHoldsEveryRegularFileUnderItsSavesPath) {
    fs::path w = world("New World");
    test_kit::write_file(w / "level.dat", "level");
    test_kit::write_file(w / "region" / "r.0.0.mca", std::string(200000, 'r'));
    test_kit::write_file(w / "deep" / "a" / "b.txt", "deep");
    test_kit::write_file(w / "back\\slash.txt", "kept as a character");
    test_kit::write_file(w / "\xff.bin", "not utf-8");
    fs::create_directories(w / "empty");
    test_kit::write_file(home.root() / "outside" / "secret.txt", "outside");
    fs::create_symlink(home.root() / "outside", w / "linked-folder");
    fs::create_symlink(w / "level.dat", w / "linked-file");

    fs::path out = home.root() / "out.zip";
    // 2024-05-07 14:05:10 UTC; DOS stamps hold even seconds.
    auto stamp = sys_days{2024y / May / 7} + 14h + 5min + 10s;
    ASSERT_TRUE(zip_world_folder(saves(), "New World", out, stamp));

    // Each path starts with the world's folder name, so unpacking recreates the folder. The byte
    // 0xFF is not valid UTF-8 and becomes U+FFFD, whose UTF-8 form is EF BF BD.
    std::map<std::string, std::string> expected = {
        {"New World/level.dat", "level"},
        {"New World/region/r.0.0.mca", std::string(200000, 'r')},
        {"New World/deep/a/b.txt", "deep"},
        {"New World/back\\slash.txt", "kept as a character"},
        {"New World/\xEF\xBF\xBD.bin", "not utf-8"},
    };
    EXPECT_EQ(read_zip(out), expected);
    auto entries = test_kit::zip_headers(test_kit::contents(out));
    // Catches an entry that repeats a name, which the map comparison above cannot show.
    ASSERT_EQ(entries.size(), expected.size());
    for (const test_kit::ZipHeader& e : entries) {
        SCOPED_TRACE(e.name);
        // Method 8 is Deflate.
        EXPECT_EQ(e.method, 8u);
        EXPECT_EQ(e.unix_mode, 0100644u);
        // DOS time packs hours, minutes and half seconds: 14, 5 and 10 / 2 = 5. The hour is 14 and
        // not 16, so the stamp is written in UTC despite the zone set by the fixture. The date
        // below packs years since 1980 (44), month 5 and day 7.
        EXPECT_EQ(e.dos_time, (14u << 11) | (5u << 5) | 5u);
        EXPECT_EQ(e.dos_date, ((2024u - 1980u) << 9) | (5u << 5) | 7u);
    }
}

// Names outside ASCII are marked UTF-8 (bit 11 of both headers' flags) whatever the process
// locale, so the archive's bytes do not depend on it.
TEST_F(WorldBackupsTest, NamesAreMarkedUtf8WhateverTheLocale) {
    test_kit::write_file(world("Caf\u00e9") / "\u00e9.txt", "accent");
    const auto stamp = sys_days{2024y / May / 7} + 14h;
    // Zips the same world under the given locale and returns the archive's bytes. The stamp is
    // shared by both calls, so any difference between the results comes from the locale.
    const auto zipped_under = [&](const char* locale) {
        test_kit::ScopedLocale scoped(locale);
        const fs::path out = home.root() / (std::string(locale) + ".zip");
        EXPECT_TRUE(zip_world_folder(saves(), "Caf\u00e9", out, stamp));
        return test_kit::contents(out);
    };
    const std::string plain = zipped_under("C");
    EXPECT_EQ(zipped_under("C.UTF-8"), plain);
    const auto entries = test_kit::zip_headers(plain);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Caf\u00e9/\u00e9.txt");
    EXPECT_EQ(entries[0].flags & 0x800u, 0x800u);
    EXPECT_EQ(entries[0].local_flags & 0x800u, 0x800u);
}

// A folder without files is no error: the result is still an archive that can be read to its end.
TEST_F(WorldBackupsTest, AnEmptyWorldGivesAnArchiveWithoutEntries) {
    fs::create_directories(world("Empty") / "sub");
    fs::path out = home.root() / "empty.zip";
    ASSERT_TRUE(zip_world_folder(saves(), "Empty", out, system_clock::now()));
    EXPECT_TRUE(read_zip(out).empty());
}

TEST_F(WorldBackupsTest, RefusedNamesAndMissingWorldsFailBeforeAnythingIsMade) {
    // Creates the saves folder too. The file is there to show that a plain file under saves is
    // reported as not found, just like a name that does not exist.
    test_kit::write_file(world("file.txt"), "not a world");
    fs::create_directories(home.root() / "elsewhere");
    fs::create_directories(saves());
    fs::create_symlink(home.root() / "elsewhere", world("linked"));
    const std::pair<const char*, const char*> cases[] = {
        {"", "modpack error: invalid world folder"},
        {"..", "modpack error: invalid world folder"},
        {"../x", "modpack error: invalid world folder"},
        {"a/b", "modpack error: invalid world folder"},
        {"a\\b", "modpack error: invalid world folder"},
        {"file.txt", "modpack error: world not found"},
        {"missing", "modpack error: world not found"},
    };
    for (auto [name, text] : cases) {
        SCOPED_TRACE(name);
        auto backup = backup_world(data(), "inst", name);
        ASSERT_FALSE(backup);
        EXPECT_EQ(backup.error().message(), text);
        auto exported = export_world(data(), "inst", name);
        ASSERT_FALSE(exported);
        EXPECT_EQ(exported.error().message(), text);
    }
    // Neither a refused name nor a missing world may leave an empty backups folder behind.
    EXPECT_FALSE(fs::exists(backups()));
    // Links inside a world are skipped, but a link that is the world itself is entered.
    EXPECT_TRUE(backup_world(data(), "inst", "linked"));  // a linked world is followed
    auto bad_id = backup_world(data(), "..", "x");
    ASSERT_FALSE(bad_id);
    EXPECT_EQ(bad_id.error().message(), "instance '..' was not found");
}

TEST_F(WorldBackupsTest, AFileTooBigForZipWithout64BitFieldsLeavesNothingBehind) {
    fs::path big = world("Big") / "huge.bin";
    test_kit::write_file(big, "");
    // 2^32 bytes is one more than the largest size a 32-bit ZIP field can hold, 4294967295.
    fs::resize_file(big, std::uintmax_t{1} << 32);  // sparse: no disk is used
    auto r = backup_world(data(), "inst", "Big");
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error().message(), ::testing::StartsWith("modpack error: zip write: "));
    // The backups folder has been made by now, but the partly written archive must be gone from
    // it.
    EXPECT_TRUE(fs::is_empty(backups()));
}

TEST_F(WorldBackupsTest, BackupNamesUseLocalTime) {
    auto at = sys_days{2024y / May / 7} + 12h + 5min + 9s;  // 14:05:09 two hours east
    EXPECT_EQ(*backup_file_name("New World", at), "New World_2024-05-07_14-05-09.zip");
    // 23:00 UTC on the last day of 1999 is 01:00 on 1 January 2000 two hours east, so day, month
    // and year all have to roll over with the hour.
    EXPECT_EQ(*backup_file_name("a", sys_days{1999y / December / 31} + 23h),
              "a_2000-01-01_01-00-00.zip");
}

// Names are exact to the second, so backups made at once may want the same one. The number of
// files is therefore not checked, only that whatever is there is complete.
TEST_F(WorldBackupsTest, BackupsAtOnceLeaveOnlyCompleteArchives) {
    test_kit::write_file(world("W") / "level.dat", std::string(300000, 'x'));
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([this] { EXPECT_TRUE(backup_world(data(), "inst", "W")); });
    for (auto& t : threads) t.join();
    for (const auto& entry : fs::directory_iterator(backups())) {
        SCOPED_TRACE(entry.path().filename().string());
        // Just digits, hyphens and underscores may follow "W_", so a temporary file left behind
        // would fail here.
        EXPECT_THAT(entry.path().filename().string(),
                    ::testing::MatchesRegex(R"(W_[-_0-9]+\.zip)"));
        EXPECT_EQ(read_zip(entry.path()).at("W/level.dat"), std::string(300000, 'x'));
    }
}

// Letters and digits outside ASCII are kept. Other characters become a hyphen one by one, and
// hyphens at both ends are dropped: in "New World (2)" the second space and the bracket give two
// hyphens, while the closing bracket disappears. A name of underscores alone leaves nothing in
// front of the extension.
TEST(WorldExportNames, CleanedNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"My World!", "My-World.zip"}, {"New World (2)", "New-World--2.zip"},
        {"Café 2", "Café-2.zip"},      {"Überwelt", "Überwelt.zip"},
        {"Welt-Ä", "Welt-Ä.zip"},      {"___", ".zip"},
        {"世界 Ⅻ ²", "世界-Ⅻ-².zip"},  {"--a--", "a.zip"},
    };
    for (auto [world, name] : cases) EXPECT_EQ(export_file_name(world), name) << world;
}

TEST_F(WorldBackupsTest, ExportsGoToDownloadsAndNeverReplaceAFile) {
    fs::path downloads = home.home() / "Downloads";
    fs::create_directories(downloads);
    test_kit::write_file(world("My World!") / "level.dat", "one");
    auto first = export_world(data(), "inst", "My World!");
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(*first, (downloads / "My-World.zip").string());
    // Kept to show that the second export leaves the first archive as it was, although the world
    // has changed in between.
    std::string first_bytes = test_kit::contents(downloads / "My-World.zip");

    test_kit::write_file(world("My World!") / "level.dat", "two");
    auto second = export_world(data(), "inst", "My World!");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (downloads / "My-World (1).zip").string());
    EXPECT_EQ(test_kit::contents(downloads / "My-World.zip"), first_bytes);
    EXPECT_EQ(read_zip(*second).at("My World!/level.dat"), "two");
    EXPECT_EQ(*export_world(data(), "inst", "My World!"),
              (downloads / "My-World (2).zip").string());
    // Exactly the three archives, so no temporary file stays in the user's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 3);
}

// No Downloads folder is created here, so the export falls back to the launcher's data folder.
TEST_F(WorldBackupsTest, ExportsGoToTheDataFolderWithoutDownloads) {
    test_kit::write_file(world("W") / "level.dat", "x");
    auto r = export_world(data(), "inst", "W");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (data() / "W.zip").string());
}

TEST_F(WorldBackupsTest, BackupListFiltersAndSortsNewestFirst) {
    // A backups folder that does not exist yet and an instance id that is refused both give an
    // empty list, not an error.
    EXPECT_TRUE(list_world_backups(data(), "inst").empty());
    EXPECT_TRUE(list_world_backups(data(), "a/b").empty());
    struct File {
        const char* name;
        std::int64_t mtime;
    };
    // A.ZIP is to be listed, as the extension matches in any letter case, while a.zip.bak and
    // notes.txt are not, though they are newer than every listed row. The negative time lies one
    // day before 1970 and is reported as 0.
    const File files[] = {{"t1.zip", 1000},        {"A.ZIP", 3000},     {"t2.zip", 2000},
                          {"ancient.zip", -86400}, {"a.zip.bak", 5000}, {"notes.txt", 5000}};
    for (const File& f : files) {
        test_kit::write_file(backups() / f.name, "12345");
        set_mtime(backups() / f.name, f.mtime);
    }
    // A folder with a matching name is listed like a file.
    fs::create_directories(backups() / "old.zip");
    set_mtime(backups() / "old.zip", 4000);
    // Keeps its current time, so it would lead the list if names that are not UTF-8 were accepted.
    test_kit::write_file(backups() / "\xff.zip", "");

    auto rows = list_world_backups(data(), "inst");
    std::vector<std::pair<std::string, std::int64_t>> got;
    for (const auto& row : rows) got.emplace_back(row.filename, row.modified);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::int64_t>>{{"old.zip", 4000000},
                                                                      {"A.ZIP", 3000000},
                                                                      {"t2.zip", 2000000},
                                                                      {"t1.zip", 1000000},
                                                                      {"ancient.zip", 0}}));
    EXPECT_EQ(rows[1].size_bytes, 5u);
    EXPECT_EQ(json::to_text(rows[1], json::Layout::Compact),
              R"({"filename":"A.ZIP","size_bytes":5,"modified":3000000})");
}

}  // namespace
}  // namespace vexora
