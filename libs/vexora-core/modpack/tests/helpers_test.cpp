/*
 * Checks the modpack helpers against real bytes: zip archives built in memory, files in temporary
 * folders and, for downloads, a fake platform server. The plain tests call one helper at a time
 * and compare the returned value or message with an exact one. The two fixtures share a game
 * folder among their tests' steps: the override tests pass a previous and a next manifest through
 * extraction and removal, and the download tests start the server and write its endpoints before
 * they build a client. Most checks then look at the disk as well, because a refused or failed file
 * must leave nothing behind.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/http_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/full_disk.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/modpack/display_names.hpp"
#include "vexora-core/modpack/files_left_pack.hpp"
#include "vexora-core/modpack/game_files.hpp"
#include "vexora-core/modpack/managed_mods.hpp"
#include "vexora-core/modpack/overrides.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/pack_downloads.hpp"
#include "vexora-core/modpack/part_files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {

// GoogleTest finds this printer through the namespace of its argument, so it has to stay in vexora
// itself; inside the unnamed namespace below it would not be found and a failed comparison would
// print raw bytes.
void PrintTo(const PackFileResult& result, std::ostream* out) {
    *out << static_cast<int>(result.kind) << " " << result.text;
}
// The failed flag prints as 1 or 0, followed by the target and then the hash or error text.
void PrintTo(const CfFileResult& result, std::ostream* out) {
    *out << result.failed << " " << result.target << " " << result.text;
}

namespace {

namespace fs = std::filesystem;
using fixture::file_entry;
using packwiz::Manifest;

// Expected messages are compared byte for byte, so every one that contains this dash is built from
// the same constant.
const std::string kEmDash = "\u2014";

// Only for entries that are expected to open. The ASSERT macros need a function returning void, so
// this one can only record a failure; tests of archives that must be refused call
// open_pack_archive directly.
PackArchive archive_of(const std::vector<fixture::Entry>& entries) {
    auto archive = open_pack_archive(fixture::zip_archive(entries));
    EXPECT_TRUE(archive.has_value()) << archive.error().message();
    return *archive;
}

// Lists everything below root that is not a folder, as paths relative to root with forward
// slashes. Empty folders therefore never show up in a comparison.
std::vector<std::string> files_below(const fs::path& root) {
    std::vector<std::string> out;
    // The recursive iterator throws on a missing folder, while a test that wrote nothing wants an
    // empty list.
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) out.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory iteration has no defined order, so the list is sorted and expected lists must be
    // written in sorted order too.
    std::sort(out.begin(), out.end());
    return out;
}

// Core conversions ----------------------------------------------------------------------------

TEST(ModpackHelpers, PackwizErrorsBecomeModpackOrCancelled) {
    // Cancellation keeps its own kind, so callers can tell a stopped install from a broken one.
    EXPECT_TRUE(core_error_from_packwiz(modplatform::PackwizError::cancelled())
                    .is(CoreError::Kind::Cancelled));
    // Other errors are wrapped, and each layer puts its prefix in front: "GET x" first gains
    // "network error: " and then "modpack error: ".
    const CoreError converted =
        core_error_from_packwiz(modplatform::PackwizError::network("GET x -> 404 Not Found"));
    EXPECT_EQ(converted.message(), "modpack error: network error: GET x -> 404 Not Found");
    // Both given characters turn into the third, and the space that was already there stays.
    EXPECT_EQ(replace_char_pair("a_b-c d", '_', '-', ' '), "a b c d");
}

// Manual downloads and part files -------------------------------------------------------------

TEST(ModpackHelpers, ManualDownloadChecks) {
    const std::string jar = fixture::zip_archive({file_entry("a.class", "code")});
    const std::string cut = fixture::truncated_zip({file_entry("a.class", "code")});
    const std::string sha1 = fixture::sha1_hex(jar);
    std::string upper = sha1;
    // toupper is undefined for negative values, which a plain char can hold, hence the detour
    // through unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string empty_text =
        "manual download is empty (0 bytes) " + kEmDash + " please download it again";
    const std::string mismatch =
        "manual download doesn't match the expected file " + kEmDash + " please download it again";
    const std::string corrupt =
        "manual download is corrupt or incomplete " + kEmDash + " please download it again";
    // With no sha1 there is no expected hash to compare with; with no message the download is
    // accepted.
    struct Case {
        std::string bytes, name;
        std::optional<std::string> sha1;
        std::optional<std::string> message;
    };
    // The rows also fix which complaint wins. An empty download is reported as empty even for
    // notes.txt, which comes with a hash it could not match. The hash is compared over its full
    // length in either letter case, so 39 or 41 digits are a mismatch. Without a hash, only names
    // ending in jar or zip, in any case, are opened as archives, which is why "not a zip" passes
    // as mod.txt.
    const std::vector<Case> cases{
        {"", "mod.jar", std::nullopt, empty_text},
        {"", "notes.txt", sha1, empty_text},
        {jar, "mod.jar", sha1, std::nullopt},
        {jar, "mod.jar", upper, std::nullopt},
        {jar, "mod.jar", sha1.substr(0, 39), mismatch},
        {jar, "mod.jar", sha1 + "0", mismatch},
        {jar, "mod.jar", std::string(), std::nullopt},
        {"not a zip", "mod.JAR", std::nullopt, corrupt},
        {"not a zip", "pack.Zip", std::nullopt, corrupt},
        {"not a zip", "mod.txt", std::nullopt, std::nullopt},
        {"not a zip", "jar", std::nullopt, corrupt},  // no dot: the whole name is the extension
        {cut, "mod.jar", std::nullopt, corrupt},
        {jar, "mod.jar", fixture::sha1_hex("other"), mismatch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_manual_download(c.bytes, c.name, c.sha1), c.message)
            << c.name << " " << c.bytes.size();

    test_kit::TempDir dir;
    test_kit::write_file(dir.path() / "mod.jar", jar);
    EXPECT_TRUE(manual_file_matches(dir.path() / "mod.jar", sha1));
    EXPECT_FALSE(manual_file_matches(dir.path() / "mod.jar", fixture::sha1_hex("x")));
    // A file that is not there is simply no match; the caller gets no error to handle.
    EXPECT_FALSE(manual_file_matches(dir.path() / "missing.jar", ""));
}

TEST(ModpackHelpers, PartFileNamesAndWrites) {
    // Only the last extension is swapped for .part, so a.b.zip gives a.b.part. A name without an
    // extension gains one, and a leading dot counts as part of the name.
    const std::vector<std::pair<fs::path, fs::path>> names{
        {"/c/pack.zip", "/c/pack.part"},
        {"/c/a.b.zip", "/c/a.b.part"},
        {"/c/README", "/c/README.part"},
        {"/c/.hidden", "/c/.hidden.part"},
    };
    for (const auto& [target, part] : names) EXPECT_EQ(part_file_path(target), part) << target;

    test_kit::TempDir dir;
    // Neither shared nor modpack-cache exists yet, so the first write also has to create the
    // parent folders.
    const fs::path target = dir.path() / "shared" / "modpack-cache" / "pack.zip";
    ASSERT_TRUE(write_file_via_part(target, "first").has_value());
    // Writing over an existing target must succeed and replace it whole.
    ASSERT_TRUE(write_file_via_part(target, "second").has_value());
    EXPECT_EQ(test_kit::contents(target), "second");
    // The part file was renamed onto the target, so a successful write leaves none beside it.
    EXPECT_FALSE(fs::exists(target.parent_path() / "pack.part"));

    // A folder in the way of the rename: the error comes back and the part file stays.
    fs::create_directories(dir.path() / "taken.zip" / "inside");
    auto failed = write_file_via_part(dir.path() / "taken.zip", "bytes");
    ASSERT_FALSE(failed.has_value());
    // taken.zip swaps its extension, so the bytes wait in taken.part next to the folder that
    // blocked them.
    EXPECT_TRUE(fs::exists(dir.path() / "taken.part"));
}

// Game files ----------------------------------------------------------------------------------

TEST(ModpackHelpers, GameFilesStayInsideTheGameFolder) {
    test_kit::TempDir dir;
    // The game folder sits one level below the temporary one, so a path such as ../x.jar that
    // slipped through would land where the listing further down sees it.
    const fs::path game = dir.path() / "game";
    ASSERT_TRUE(write_game_file(game, "mods/a.jar", "one").has_value());
    ASSERT_TRUE(write_game_file(game, "mods/a.jar", "two").has_value());
    EXPECT_EQ(test_kit::contents(game / "mods/a.jar"), "two");
    // Backslashes and drive letters are refused on every platform, also where they would be
    // ordinary characters in a name. Paths that stay inside but are not in plain form, such as
    // mods//a.jar and ./a.jar, are refused as well, so one file can't go by two names.
    for (const std::string bad : {"../x.jar", "mods/../../x.jar", "mods\\..\\..\\x.jar",
                                  "C:\\x.jar", "/tmp/x.jar", "mods//a.jar", "./a.jar", ""}) {
        auto refused = write_game_file(game, bad, "evil");
        ASSERT_FALSE(refused.has_value()) << bad;
        EXPECT_TRUE(refused.error().is(CoreError::Kind::Io)) << bad;
    }
    EXPECT_EQ(files_below(dir.path()), std::vector<std::string>{"game/mods/a.jar"});

    const std::string hash = modplatform::hash_hex("sha512", "two");
    std::string upper = hash;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Hashes are compared without regard to letter case, since an upper-case digest is the same
    // digest.
    EXPECT_TRUE(file_matches_sha512(game, "mods/a.jar", upper));
    // The file exists here, but without a hash nothing vouches for its content, so it counts as no
    // match.
    EXPECT_FALSE(file_matches_sha512(game, "mods/a.jar", std::nullopt));
    EXPECT_FALSE(file_matches_sha512(game, "mods/b.jar", hash));
    test_kit::write_file(game / "empty.txt", "");
    EXPECT_FALSE(file_matches_sha512(game, "empty.txt", modplatform::hash_hex("sha512", "")));
}

// Names ---------------------------------------------------------------------------------------

TEST(ModpackHelpers, DisplayNamesFromFiles) {
    // The folder is dropped, separators become spaces and each word gets a capital. Text from a
    // loader or game version marker onwards is cut: sodium-fabric-0.5.8+mc1.20.4.jar leaves
    // sodium, then Sodium. The fabric-api row pins a name that keeps its version and extension.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"mods/sodium-fabric-0.5.8+mc1.20.4.jar", "Sodium"},
        {"mods/jei_1.20.1-15.2.0.jar", "Jei"},
        {"create-1.20.1-0.5.1.f.jar", "Create"},
        {"mods/Waystones.zip", "Waystones"},
        {"mods/fabric-api-0.92.0.jar", "Fabric Api 0.92.0.jar"},
        {"mods/iris_shaders-MC1.20.jar", "Iris Shaders"},  // markers are found case-blind
        {"mods/édition-spéciale.jar", "Édition Spéciale"},
        {"mods/a.JAR", "A.JAR"},  // the extension is cut in exact case only
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(display_name_from_file(path), name) << path;
    // Capitalising follows Unicode, where one letter can become two, so the result can't be made
    // by replacing a single character in place.
    EXPECT_EQ(capitalize_first("ßig"), "SSig");
}

// Managed mods --------------------------------------------------------------------------------

TEST(ModpackHelpers, ManagedModsAreRecordedOncePerContentFile) {
    Manifest manifest;
    // None of these counts as a mod: the wrong folder, the wrong extension, an extension in
    // capitals, a folder name alone, a bare extension and a path that ends in a slash.
    for (const std::string path :
         {"config/a.jar", "mods/readme.txt", "mods/a.JAR", "mods", ".jar", "mods/b.zip/"})
        add_managed_mod(manifest, path, "local");
    EXPECT_TRUE(manifest.mods.empty());

    add_managed_mod(manifest, "shaderpacks/pretty.zip", "local");
    ManagedModIds modrinth_ids;
    modrinth_ids.modrinth_id = "AAAA";
    modrinth_ids.modrinth_version = "BBBB";
    ManagedModIds curseforge_ids;
    curseforge_ids.curseforge_id = 1;
    curseforge_ids.curseforge_file = 2;
    // The same path is added twice with different sources. The first call wins whole, so the
    // second may neither add an entry nor fill in its CurseForge ids.
    add_managed_mod(manifest, "mods/sub/x.jar", "modrinth", modrinth_ids);
    add_managed_mod(manifest, "mods/sub/x.jar", "curseforge", curseforge_ids);
    ASSERT_EQ(manifest.mods.size(), 2u);
    // Name and filename both come from the last part of the path, and the category from its top
    // folder.
    const packwiz::ManagedMod& shader = manifest.mods[0];
    EXPECT_EQ(shader.name, "pretty.zip");
    EXPECT_EQ(shader.filename, "pretty.zip");
    EXPECT_EQ(shader.category, "shaderpacks");
    EXPECT_EQ(shader.side, "client");
    EXPECT_EQ(shader.source, "local");
    const packwiz::ManagedMod& mod = manifest.mods[1];
    // The path keeps the subfolder, while the name is only x.jar.
    EXPECT_EQ(mod.path, "mods/sub/x.jar");
    EXPECT_EQ(mod.name, "x.jar");
    EXPECT_EQ(mod.source, "modrinth");
    EXPECT_EQ(mod.modrinth_id, "AAAA");
    EXPECT_EQ(mod.modrinth_version, "BBBB");
    EXPECT_FALSE(mod.curseforge_id.has_value());
}

// Archives ------------------------------------------------------------------------------------

TEST(ModpackHelpers, ArchivesOpenWholeAndReadEntriesByExactName) {
    // The bytes FF FE can't occur in UTF-8, so bad.txt is a sound archive entry that still can't
    // be read as text.
    const std::vector<fixture::Entry> entries{file_entry("modrinth.index.json", "{}"),
                                              file_entry("bad.txt", std::string("\xff\xfe", 2))};
    // A zip that was cut short fails on opening, before any entry is asked for.
    auto cut = open_pack_archive(fixture::truncated_zip(entries));
    ASSERT_FALSE(cut.has_value());
    EXPECT_TRUE(cut.error().text().starts_with("open modpack archive: ")) << cut.error().text();
    ASSERT_FALSE(open_pack_archive("").has_value());

    const PackArchive archive = archive_of(entries);
    EXPECT_EQ(read_archive_entry(archive, "modrinth.index.json").value(), "{}");
    // The lookup is case-sensitive, and the message repeats the name as it was asked for.
    EXPECT_EQ(read_archive_entry(archive, "MODRINTH.index.json").error().message(),
              "modpack error: modpack is missing MODRINTH.index.json");
    EXPECT_TRUE(
        read_archive_entry(archive, "bad.txt").error().text().starts_with("read bad.txt: "));

    // A name without the UTF-8 flag reads as code page 437, whatever the process locale.
    const PackArchive legacy = archive_of({file_entry("caf\x82.txt", "old")});
    EXPECT_EQ(read_archive_bytes(legacy, "caf\u00e9.txt").value_or("<missing>"), "old");

    // A flipped byte in the deflated data: the checksum or the inflater refuses it.
    std::string bytes =
        fixture::zip_archive({file_entry("manifest.json", std::string(4000, 'a') + "tail")});
    // Zip headers store numbers low byte first. The casts to unsigned char keep bytes above 127
    // from turning negative.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) +
               256 * static_cast<unsigned char>(bytes[at + 1]);
    };
    // A local header has 30 fixed bytes, with the name length at 26 and the extra field length at
    // 28. For manifest.json, 13 letters long, and no extra field, the data starts at 30 + 13 + 0 =
    // 43.
    const std::size_t data = 30 + u16(26) + u16(28);  // after the first local header
    // Exclusive or with a value other than zero is certain to change the byte.
    bytes[data + 2] = static_cast<char>(bytes[data + 2] ^ 0x55);
    // Opening still succeeds, because the damage lies in the entry's data and not in the archive's
    // directory. It can only come to light when the entry is read.
    auto damaged = open_pack_archive(bytes);
    ASSERT_TRUE(damaged.has_value());
    auto read = read_archive_entry(*damaged, "manifest.json");
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(read.error().text().starts_with("read manifest.json: ")) << read.error().text();
}

// Overrides -----------------------------------------------------------------------------------

class Overrides : public ::testing::Test {
protected:
    // Two levels below the temporary folder, so an entry that climbs with ../../ would still end
    // up inside dir_, where a listing can catch it.
    fs::path game() const { return dir_.path() / "instance" / "minecraft"; }
    // Folders are given from weakest to strongest: where two hold the same file, the later one in
    // the list wins.
    CoreResult<void> extract(const std::vector<fixture::Entry>& entries,
                             const std::vector<std::string>& folders) {
        return extract_pack_folders(archive_of(entries), folders, game(), previous_, next_);
    }
    test_kit::TempDir dir_;
    // What the last install recorded. Extraction compares against it to tell the user's edits from
    // the pack's own files.
    Manifest previous_;
    // Collects the file records and managed mods of the install under test.
    Manifest next_;
};

TEST_F(Overrides, PrefixCases) {
    const std::vector<fixture::Entry> entries{
        fixture::folder_entry("overrides/"),
        file_entry("overrides/mods/a.jar", "jar"),
        file_entry("overrides/config/b.txt", "cfg"),
        file_entry("overridesX/c.txt", "no"),
        file_entry("overrides", "no"),
        file_entry("other/overrides/d.txt", "no"),
        fixture::folder_entry("overrides/empty/"),
    };
    // The folder is passed with its trailing slash here and without one elsewhere; both forms name
    // the same folder. The match covers a whole leading path part, so overridesX, a file called
    // overrides and a nested other/overrides stay out.
    ASSERT_TRUE(extract_pack_folder(archive_of(entries), "overrides/", game(), previous_, next_)
                    .has_value());
    EXPECT_EQ(files_below(game()), (std::vector<std::string>{"config/b.txt", "mods/a.jar"}));
    ASSERT_TRUE(next_.files.contains("mods/a.jar"));
    // The record holds the digest together with the name of its algorithm, since records may use
    // another one, as the removal test shows.
    EXPECT_EQ(next_.files.at("mods/a.jar"),
              (packwiz::FileRecord{modplatform::hash_hex("sha512", "jar"), "sha512"}));
    // Both files are recorded, but only the jar under mods becomes a managed mod as well.
    ASSERT_EQ(next_.mods.size(), 1u);
    EXPECT_EQ(next_.mods[0].path, "mods/a.jar");
    EXPECT_EQ(next_.mods[0].source, "local");
    EXPECT_EQ(next_.files.size(), 2u);
}

TEST_F(Overrides, HostileEntriesAreSkipped) {
    // Entries that climb out, use backslashes, start at a root or a drive, contain a dot part or
    // are symbolic links. One ordinary entry comes last, to show that the run carries on past
    // them.
    const std::vector<fixture::Entry> entries{
        file_entry("overrides/../../evil.txt", "evil"),
        file_entry("overrides/..\\..\\evil2.txt", "evil"),
        file_entry("overrides/mods\\x.jar", "evil"),
        file_entry("/overrides/abs.txt", "evil"),
        file_entry("overrides/C:/drive.txt", "evil"),
        file_entry("overrides/./dot.txt", "evil"),
        fixture::symlink_entry("overrides/link.txt", "/etc/passwd"),
        file_entry("overrides/ok.txt", "fine"),
    };
    // Such entries are passed over without an error, so the extraction as a whole succeeds.
    ASSERT_TRUE(extract(entries, {"overrides"}).has_value());
    // Listing from the temporary root rather than the game folder would also reveal files written
    // outside it.
    EXPECT_EQ(files_below(dir_.path()), std::vector<std::string>{"instance/minecraft/ok.txt"});
    EXPECT_EQ(next_.files.size(), 1u);
}

TEST_F(Overrides, ClientOverridesWinAndAreReadOnce) {
    // The client entry comes first in the archive, so the result can't come from archive order;
    // the order of the folder list decides.
    const std::vector<fixture::Entry> entries{
        file_entry("client-overrides/options.txt", "client"),
        file_entry("overrides/options.txt", "common"),
        file_entry("overrides/config/a.txt", "a"),
    };
    ASSERT_TRUE(extract(entries, {"overrides", "client-overrides"}).has_value());
    EXPECT_EQ(test_kit::contents(game() / "options.txt"), "client");
    // The record has to describe the bytes that ended up on disk, not those of the folder that
    // lost.
    EXPECT_EQ(next_.files.at("options.txt").hash, modplatform::hash_hex("sha512", "client"));
    EXPECT_EQ(test_kit::contents(game() / "config/a.txt"), "a");
}

// What the user changed since the last install survives the next one.
TEST_F(Overrides, UserChangesSurvive) {
    const auto record = [](std::string_view bytes) { return sha512_record(bytes); };
    // The previous install placed these; the user has since edited some of them.
    previous_.files = {{"config/edited.txt", record("v1")},
                       {"config/updated.txt", record("v1")},
                       {"config/untouched.txt", record("v1")},
                       {"config/downloaded.txt", record("v1")},
                       {"saves/world/level.dat", record("v1")}};
    // From here the disk is set up to differ from the records: "mine" and "played" stand for the
    // user's content, and two of the files have no record at all.
    test_kit::write_file(game() / "config/edited.txt", "mine");
    test_kit::write_file(game() / "config/updated.txt", "mine");
    test_kit::write_file(game() / "config/untouched.txt", "v1");
    test_kit::write_file(game() / "config/unrecorded.txt", "mine");
    test_kit::write_file(game() / "config/downloaded.txt", "fresh");
    test_kit::write_file(game() / "saves/world/level.dat", "played");
    test_kit::write_file(game() / "saves/other/level.dat", "played");
    // This install already placed config/downloaded.txt.
    next_.files["config/downloaded.txt"] = record("fresh");
    // Content alone can't show whether a file was written again with the same bytes, so its write
    // time is kept for comparison.
    const auto untouched_time = fs::last_write_time(game() / "config/untouched.txt");

    // Three versions meet for each path: the previous record, the file on disk and the pack. For
    // edited.txt the record and the pack are both v1, so the pack brings nothing new and "mine"
    // stays; for updated.txt the pack moved to v2 and wins. Under saves, a file that exists is
    // kept whatever the pack holds.
    const std::vector<fixture::Entry> entries{
        file_entry("overrides/config/edited.txt", "v1"),      // pack unchanged: the user's stays
        file_entry("overrides/config/updated.txt", "v2"),     // pack changed: replaced
        file_entry("overrides/config/untouched.txt", "v1"),   // same bytes: not rewritten
        file_entry("overrides/config/unrecorded.txt", "v1"),  // not recorded: replaced
        file_entry("overrides/config/downloaded.txt", "v1"),  // placed by this install: replaced
        file_entry("overrides/saves/world/level.dat", "v1"),
        file_entry("overrides/saves/other/level.dat", "v1"),
        file_entry("overrides/saves/new/level.dat", "v1"),  // absent: written
    };
    ASSERT_TRUE(extract(entries, {"overrides"}).has_value());
    EXPECT_EQ(test_kit::contents(game() / "config/edited.txt"), "mine");
    // The record keeps the pack's v1 and not the hash of "mine". With the user's hash in it, the
    // next install would take the edit for the pack's own file.
    EXPECT_EQ(next_.files.at("config/edited.txt"), record("v1"));
    EXPECT_EQ(test_kit::contents(game() / "config/updated.txt"), "v2");
    EXPECT_EQ(next_.files.at("config/updated.txt"), record("v2"));
    EXPECT_EQ(fs::last_write_time(game() / "config/untouched.txt"), untouched_time);
    EXPECT_EQ(test_kit::contents(game() / "config/unrecorded.txt"), "v1");
    // Judged by the previous record alone, "fresh" would look like a user's edit of v1 and be
    // kept. The entry in next_ marks it as this install's own work, so the override may replace
    // it.
    EXPECT_EQ(test_kit::contents(game() / "config/downloaded.txt"), "v1");
    EXPECT_EQ(test_kit::contents(game() / "saves/world/level.dat"), "played");
    // This save was recorded before and its record is carried over, although the file on disk
    // differs.
    EXPECT_EQ(next_.files.at("saves/world/level.dat"), record("v1"));
    EXPECT_EQ(test_kit::contents(game() / "saves/other/level.dat"), "played");
    // This one was never recorded, and keeping the user's file must not claim it for the pack.
    EXPECT_FALSE(next_.files.contains("saves/other/level.dat"));
    EXPECT_EQ(test_kit::contents(game() / "saves/new/level.dat"), "v1");
}

TEST_F(Overrides, RemovalKeepsWhatTheUserOwns) {
    const auto record = [](std::string_view bytes) { return sha512_record(bytes); };
    // A file goes only if its record's path stays inside the game folder, it is absent from the
    // next install, it lies outside saves and its bytes still match the record. So dropped.jar and
    // sha1.jar are removed, the latter checked with its own algorithm. The record for gone.jar has
    // no file, which must do no harm.
    previous_.files = {{"mods/dropped.jar", record("old")},
                       {"mods/kept.jar", record("kept")},
                       {"config/edited.txt", record("old")},
                       {"saves/world/level.dat", record("old")},
                       {"mods/gone.jar", record("old")},
                       {"mods/sha1.jar", {modplatform::hash_hex("sha1", "old"), "sha1"}},
                       {"../outside.txt", record("old")}};
    for (const std::string path : {"mods/dropped.jar", "saves/world/level.dat", "mods/sha1.jar"})
        test_kit::write_file(game() / path, "old");
    test_kit::write_file(game() / "mods/kept.jar", "kept");
    test_kit::write_file(game() / "config/edited.txt", "mine");
    test_kit::write_file(game() / "mods/user.jar", "user's own");
    test_kit::write_file(game() / "../outside.txt", "old");
    const std::map<std::string, packwiz::FileRecord> next_files{{"mods/kept.jar", record("kept")}};

    remove_files_left_pack(game(), previous_, next_files);
    // user.jar survives because it has no record at all, and edited.txt because "mine" no longer
    // matches the recorded hash.
    EXPECT_EQ(files_below(game()),
              (std::vector<std::string>{"config/edited.txt", "mods/kept.jar", "mods/user.jar",
                                        "saves/world/level.dat"}));
    // Its bytes do match the record, so only the check on the path protects it.
    EXPECT_TRUE(fs::exists(game() / "../outside.txt"));
}

// A write that fails part way through an override ends the extraction with its error: the file
// keeps what it held, and neither a part file nor a record of the new content stays.
TEST_F(Overrides, AWriteThatFailsEndsTheEntryAndCommitsNothing) {
    const fs::path target = game() / "config" / "big.txt";
    // One mebibyte that can't be compressed, prepared before the disk is limited so that only the
    // extraction itself runs short of space.
    const PackArchive archive = archive_of(
        {file_entry("overrides/config/big.txt", fixture::incompressible_bytes(1 << 20))});
    // The first callable prepares the disk and the second does the work under test. It reports
    // everything as one string of four lines: the outcome, the target's content, whether a record
    // exists and the files in the folder.
    auto run = test_kit::run_on_full_disk(
        game(), [&] { test_kit::write_file(target, "old"); },
        [&] {
            auto extracted = extract_pack_folder(archive, "overrides", game(), previous_, next_);
            return (extracted ? std::string("extracted") : extracted.error().message()) + "\n" +
                   test_kit::contents(target) + "\n" +
                   (next_.files.contains("config/big.txt") ? "recorded" : "not recorded") + "\n" +
                   fmt::format("{}", files_below(target.parent_path()));
        });
    ASSERT_TRUE(run) << run.error();
    // The write may be refused for file size or for lack of space, which are error numbers 27 and
    // 28 on Linux, so the expected text follows the refusal that was reported. The listing shows
    // big.txt alone, which rules out a leftover big.part.
    EXPECT_EQ(run->output, fmt::format("i/o error on {}: {}", target.string(), run->refusal) +
                               " (os error " + (run->refusal == "File too large" ? "27" : "28") +
                               ")\nold\nnot recorded\n[\"big.txt\"]");
}

// Pack file downloads -------------------------------------------------------------------------

class PackDownloads : public ::testing::Test {
protected:
    // The order matters: the endpoints have to be on disk before load_endpoints reads them for the
    // client, otherwise it would not be pointed at the fake server.
    void SetUp() override {
        ASSERT_TRUE(fake_.start());
        fake_.write_endpoints(dir_.path());
        // The last member replaces real sleeping: waits between attempts are only noted down, so
        // retries cost the tests no time.
        modrinth_ = std::make_unique<modplatform::ModrinthClient>(modplatform::ModrinthClient{
            modrinth_cache_dir(dir_.path()), modplatform::build_http_client().client,
            platform::load_endpoints(dir_.path()),
            [this](std::chrono::milliseconds wait) { waits_.push_back(wait); }});
    }
    fs::path game() const { return dir_.path() / "minecraft"; }
    // With cancelled set, the job gets a token that was stopped before it starts.
    PackFileResult run(const MrpackDownload& item, bool cancelled = false) {
        const runtime::StopToken stop =
            cancelled ? test_kit::stopped_token() : runtime::StopToken{};
        return job_download_mrpack_file(MrpackDownloadContext{game(), *modrinth_}, item, stop);
    }
    // Pairs the URL the fake server uses for this path with the hash of the given bytes, so
    // serving other bytes leads to a mismatch.
    MrpackDownload item(const std::string& path, const std::string& bytes) {
        return {path, fixture::file_url(fake_.base(), path), fixture::sha512_hex(bytes)};
    }

    test_kit::TempDir dir_;
    fixture::FakePlatform fake_;
    std::unique_ptr<modplatform::ModrinthClient> modrinth_;
    std::vector<std::chrono::milliseconds> waits_;
};

TEST_F(PackDownloads, ModrinthFileResults) {
    const std::string bytes = "jar bytes";
    const std::string sha = fixture::sha512_hex(bytes);
    fake_.serve(fixture::file_path("mods/a.jar"), bytes);
    fake_.fail(fixture::file_path("mods/busy.jar"), fixture::Failure::BusyThenOk, bytes);
    fake_.fail(fixture::file_path("mods/404.jar"), fixture::Failure::NotFound);
    fake_.fail(fixture::file_path("mods/503.jar"), fixture::Failure::AlwaysBusy);
    fake_.fail(fixture::file_path("mods/cut.jar"), fixture::Failure::Truncated, bytes);
    fake_.fail(fixture::file_path("mods/wrong.jar"), fixture::Failure::WrongBytes);

    struct Case {
        MrpackDownload item;
        PackFileResult result;
    };
    // The local file exists and holds the right bytes, so its row can only fail because the
    // address is not a web address.
    const std::string file_url = "file://" + (dir_.path() / "secret.jar").string();
    test_kit::write_file(dir_.path() / "secret.jar", bytes);
    // The rows with a missing hash or an unsafe path point at mods/a.jar, which the server does
    // deliver, so the download itself can't be what fails them. Unsafe paths are named in the
    // error exactly as the pack wrote them.
    const std::vector<Case> cases{
        {item("mods/a.jar", bytes), PackFileResult::downloaded(sha)},
        {item("mods/busy.jar", bytes), PackFileResult::downloaded(sha)},
        {{"mods/nohash.jar", fixture::file_url(fake_.base(), "mods/a.jar"), std::nullopt},
         PackFileResult::failed("no SHA-512 in modpack index")},
        {{"mods/nourl.jar", std::nullopt, sha},
         PackFileResult::failed("no download URL in modpack index")},
        {item("mods/404.jar", bytes),
         PackFileResult::failed("network error: download -> 404 Not Found")},
        {item("mods/503.jar", bytes),
         PackFileResult::failed("network error: download -> 503 Service Unavailable")},
        {item("mods/cut.jar", bytes),
         PackFileResult::failed("network error: GET " +
                                fixture::file_url(fake_.base(), "mods/cut.jar") +
                                ": transfer closed with 100 bytes remaining to read")},
        {item("mods/wrong.jar", bytes), PackFileResult::failed("hash mismatch (corrupt download)")},
        {{"mods/local.jar", file_url, sha},
         PackFileResult::failed("network error: download -> not a web address: " + file_url)},
        {{"../x.jar", fixture::file_url(fake_.base(), "mods/a.jar"), sha},
         PackFileResult::failed(
             "could not write to disk: i/o error on ../x.jar: unsafe path in pack")},
        {{"mods\\..\\..\\x.jar", fixture::file_url(fake_.base(), "mods/a.jar"), sha},
         PackFileResult::failed(
             "could not write to disk: i/o error on mods\\..\\..\\x.jar: unsafe path in pack")},
        {{"C:\\x.jar", fixture::file_url(fake_.base(), "mods/a.jar"), sha},
         PackFileResult::failed(
             "could not write to disk: i/o error on C:\\x.jar: unsafe path in pack")},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.item), c.result) << c.item.path;
    // A busy server is asked four times in all, whereas a 404 is final after one request.
    EXPECT_EQ(fake_.count(fixture::file_path("mods/503.jar")), 4);
    EXPECT_EQ(fake_.count(fixture::file_path("mods/404.jar")), 1);
    // Neither the truncated nor the mismatched download leaves a file, not even a part file.
    EXPECT_EQ(files_below(dir_.path() / "minecraft"),
              (std::vector<std::string>{"mods/a.jar", "mods/busy.jar"}));
    EXPECT_FALSE(fs::exists(dir_.path() / "x.jar"));

    // Present with the hash (in any case): no request at all. Cancelled: nothing either.
    fake_.clear_log();
    std::string upper = sha;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(run({"mods/a.jar", fixture::file_url(fake_.base(), "mods/a.jar"), upper}),
              PackFileResult::unchanged());
    // new.jar is not on disk, so only the stopped token can keep this run from sending a request.
    EXPECT_EQ(run(item("mods/new.jar", bytes), true), PackFileResult::failed("cancelled"));
    EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(PackDownloads, OnlyTheFirstUrlIsTriedAndResultsKeepItemOrder) {
    const std::string bytes = "b";
    fake_.serve(fixture::file_path("mods/b.jar"), bytes);
    fake_.fail(fixture::file_path("mods/missing.jar"), fixture::Failure::NotFound);
    // The first item fails and the second succeeds, which makes a swapped order of results
    // visible.
    const std::vector<MrpackDownload> items{
        {"mods/first.jar", fixture::file_url(fake_.base(), "mods/missing.jar"),
         fixture::sha512_hex(bytes)},
        item("mods/b.jar", bytes)};
    std::vector<std::size_t> done;
    auto results = download_mrpack_files(items, 4, MrpackDownloadContext{game(), *modrinth_},
                                         [&](std::size_t i) { done.push_back(i); }, {});
    // A failed item is reported in its own result and doesn't turn the whole batch into an error.
    ASSERT_TRUE(results.has_value());
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ((*results)[0].kind, PackFileResult::Kind::Failed);
    EXPECT_EQ((*results)[1], PackFileResult::downloaded(fixture::sha512_hex(bytes)));
    // The callback runs for the failed item too. Only the number of calls is checked, not their
    // order.
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(PackDownloads, CurseforgeFileResults) {
    // The clock stands still and the wait does nothing, so pacing never delays the test.
    auto pacer = std::make_shared<modplatform::CurseforgePacer>(
        [] { return std::chrono::steady_clock::time_point{}; }, [](std::chrono::milliseconds) {});
    const modplatform::CurseforgeClient curseforge{curseforge_cache_dir(dir_.path()), "key",
                                                   modplatform::build_http_client().client,
                                                   platform::load_endpoints(dir_.path()), pacer};
    const std::string jar = fixture::zip_archive({file_entry("a.class", "a")});
    // The file id is the project id times 11, so project 2 has file 22 and project 8 has file 88.
    // All files share the same jar bytes and therefore one SHA-512.
    const auto cf = [&](std::int64_t project, std::string name) {
        fixture::CfFile file;
        file.project_id = project;
        file.file_id = project * 11;
        file.file_name = std::move(name);
        file.bytes = jar;
        return file;
    };
    std::vector<fixture::CfFile> files{
        cf(1, "ok.jar"),         cf(2, "../evil.jar"), cf(3, "manual.jar"), cf(4, "absent.jar"),
        cf(5, "bad-manual.jar"), cf(6, "nohash.jar"),  cf(7, "wrong.jar"),  cf(8, "kept.jar")};
    // Indexes start at zero, so these are projects 3, 4 and 5, which can't be fetched and need a
    // file placed by hand.
    files[2].manual_only = files[3].manual_only = files[4].manual_only = true;
    files[5].sha1 = false;
    // It has the length of a SHA-1 but is not the jar's, so project 7 downloads and then fails the
    // comparison.
    files[6].sha1_text = std::string(40, '0');
    fake_.serve_curseforge_files(files);
    // Stands for a file the user fetched by hand; it must be in the mods folder before the job
    // runs.
    test_kit::write_file(game() / "mods/manual.jar", jar);
    test_kit::write_file(game() / "mods/bad-manual.jar", "not a jar");
    test_kit::write_file(game() / "mods/kept.jar", "kept");
    // The record matches the kept.jar on disk, which is what lets the job skip the download. The
    // server would deliver different bytes, so a needless download would show.
    const std::map<std::string, packwiz::FileRecord> previous{
        {"mods/kept.jar", sha512_record("kept")}};
    const CfDownloadContext context{game(), curseforge, *modrinth_, previous};

    const std::string sha = fixture::sha512_hex(jar);
    // In file order, as the loop compares by index. The target is the path in the game folder once
    // the file name is accepted, else the two ids, as in curseforge:2:22. The text is the SHA-512
    // on success and the reason on failure; for kept.jar it is the recorded hash, not that of the
    // served jar.
    const std::vector<CfFileResult> expected{
        {false, "mods/ok.jar", sha},
        {true, "curseforge:2:22", "unsafe file name '../evil.jar'"},
        {false, "mods/manual.jar", sha},
        {true, "mods/absent.jar",
         "manual download required (author disabled third-party downloads)"},
        {true, "mods/bad-manual.jar",
         "manual download doesn't match the expected file " + kEmDash +
             " please download it again"},
        {true, "mods/nohash.jar", "no hash for the file from CurseForge"},
        {true, "mods/wrong.jar", "hash mismatch (corrupt download)"},
        {false, "mods/kept.jar", sha512_record("kept").hash},
    };
    const runtime::StopToken flag;
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(
            job_download_curseforge_file(context, {files[i].project_id, files[i].file_id}, flag),
            expected[i])
            << i;
    // A hand-placed file that fails the check is deleted, so the jar folder doesn't keep a broken
    // mod.
    EXPECT_FALSE(fs::exists(game() / "mods/bad-manual.jar"));
    // Without a hash the result could not be checked, so the job gives up before it asks for the
    // bytes.
    EXPECT_EQ(fake_.count(fixture::cdn_path(66, "nohash.jar")), 0);
    EXPECT_EQ(fake_.count(fixture::cdn_path(88, "kept.jar")), 0);
    EXPECT_EQ(test_kit::contents(game() / "mods/kept.jar"), "kept");
    EXPECT_EQ(files_below(dir_.path() / "minecraft"),
              (std::vector<std::string>{"mods/kept.jar", "mods/manual.jar", "mods/ok.jar"}));

    // Project 9 is unknown to the server, and the answer is still "cancelled". The target falls
    // back to the ids because no file name has been learned.
    EXPECT_EQ(job_download_curseforge_file(context, {9, 99}, test_kit::stopped_token()),
              (CfFileResult{true, "curseforge:9:99", "cancelled"}));
}

}  // namespace
}  // namespace vexora
