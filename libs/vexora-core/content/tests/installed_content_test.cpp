/*
 * Tests how one instance's content becomes a single sorted list of rows, and how a row's source
 * and ids are chosen. The Listing tests write packwiz.json, the index and files on disk, call the
 * lister and in most cases compare rows shortened by brief(). Other cases cover stored paths
 * outside the game folder, instances that do not exist and a pack state that cannot be read. The
 * last test runs content_source_ids on plain values, without an instance.
 */
#include "vexora-core/content/installed_content.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content_instance.hpp"
#include "json/codec.hpp"

namespace vexora {
namespace {

using content_testing::ContentInstance;
using content_testing::item;
using content_testing::managed;
namespace fs = std::filesystem;

// One row in short: path, name, enabled, managed, source, project id, version id.
std::string brief(const InstalledContent& row) {
    // A missing id prints as a dash, and the managed mark brings its own leading space, so a loose
    // file reads "on local - -".
    return fmt::format("{} {} {}{} {} {} {}", row.path, row.name, row.enabled ? "on" : "off",
                       row.managed ? " managed" : "", row.source, row.project_id.value_or("-"),
                       row.version_id.value_or("-"));
}

class Listing : public ContentInstance {
protected:
    std::vector<std::string> listed() {
        auto rows = list_installed_content(context());
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. The helper goes on after a failure, so the rows are dereferenced
        // behind their own check.
        EXPECT_TRUE(rows) << rows.error().message();
        std::vector<std::string> out;
        if (rows)
            for (const auto& row : *rows) out.push_back(brief(row));
        return out;
    }
};

// Managed mods, then index items, then loose files meet the set of seen paths in that order;
// the sort keeps that order among equal lower-case names.
TEST_F(Listing, MergesManagedIndexAndLooseFilesUnderOnePathEach) {
    auto pack_mod = managed("mods/pack.jar", "PMOD");
    pack_mod.name = "Alpha";
    pack_mod.modrinth_version = "PV1";
    auto pack_off = managed("mods/off.jar", std::nullopt, 77);
    pack_off.name = "Off";
    auto pack_gone = managed("mods/gone.jar");
    pack_gone.name = "Gone";
    // The second entry for mods/pack.jar adds no row: the first one to claim a path keeps it.
    // gone.jar has no file, yet a managed mod is still listed, as off.
    write_packwiz({pack_mod, pack_off, pack_gone, managed("mods/pack.jar")});
    put_jar("mods/pack.jar");
    put_jar("mods/off.jar.disabled");

    auto shadowed = item("mods/pack.jar", "Shadowed", "XXXX");
    auto user = item("mods/user.jar", "alpha", "UMOD");
    // This is not modrinth_version, which stays unset, so the row shows a dash for its version id.
    user.version = "2.0";
    user.title = "User title";
    auto user_off = item("resourcepacks/look.zip", "Look");
    user_off.source = "curseforge";
    // The source decides which ids count: a curseforge item without curseforge_id gets no project
    // id, and this one is not used in its place.
    user_off.modrinth_id = "IGNORED";
    // Unlike the managed gone.jar, an index item with neither form on disk gives no row.
    auto vanished = item("mods/vanished.jar", "Vanished", "VVVV");
    write_index({shadowed, user, user_off, vanished, item("mods/user.jar", "Second of a path")});
    put_jar("mods/user.jar");
    put_jar("resourcepacks/look.zip.disabled");

    put_jar("mods/beta.jar");
    put_jar("mods/twin.jar");
    put_jar("mods/twin.jar.disabled");
    put_jar("mods/sleep.jar.disabled");
    // The extension is matched by case, so CAPS.JAR is left out, as are names that lack .jar once
    // .disabled is taken off. A file called just .jar does count.
    put_jar("mods/CAPS.JAR");
    put_jar("mods/ab.disabled");
    put_jar("mods/.disabled");
    put_jar("mods/.jar");
    put_jar("mods/notes.txt");
    put_jar("mods/Ωmega.jar");
    // Two bytes that are not valid UTF-8 each turn into U+FFFD in the row, so the path shown
    // differs from the name on disk.
    put_jar("mods/\xff\xfe.jar");
    fs::create_directories(game() / "resourcepacks/folder.zip");
    // Capital Բ has a lower code point than small ա but its lower-case form a higher one, so ա
    // comes first only if lower-casing reaches beyond ASCII.
    put_jar("shaderpacks/Բ.zip");
    put_jar("shaderpacks/ա.zip");
    put_jar("mods/inner/deep.jar");
    // A link to a file is listed like a file, while one whose target is missing is left out.
    fs::create_symlink(game() / "mods/beta.jar", game() / "mods/linked.jar");
    fs::create_symlink(game() / "mods/nothing.jar", game() / "mods/dangling.jar");

    std::vector<std::string> rows = listed();
    // The twin is listed once, in whichever form the scan met first.
    auto twin = std::find_if(rows.begin(), rows.end(),
                             [](const std::string& r) { return r.starts_with("mods/twin.jar "); });
    ASSERT_NE(twin, rows.end());
    EXPECT_TRUE(*twin == "mods/twin.jar twin.jar on local - -" ||
                *twin == "mods/twin.jar twin.jar off local - -")
        << *twin;
    rows.erase(twin);
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "mods/.jar .jar on local - -",
                  "mods/pack.jar Alpha on managed modrinth PMOD PV1",
                  "mods/user.jar alpha on modrinth UMOD -",
                  "mods/beta.jar beta.jar on local - -",
                  "mods/gone.jar Gone off managed local - -",
                  "mods/linked.jar linked.jar on local - -",
                  "resourcepacks/look.zip Look off curseforge - -",
                  "mods/off.jar Off off managed curseforge 77 -",
                  "mods/sleep.jar sleep.jar off local - -",
                  "mods/Ωmega.jar Ωmega.jar on local - -",
                  "shaderpacks/ա.zip ա.zip on local - -",
                  "shaderpacks/Բ.zip Բ.zip on local - -",
                  "mods/\xEF\xBF\xBD\xEF\xBF\xBD.jar \xEF\xBF\xBD\xEF\xBF\xBD.jar on local - -",
              }));
}

TEST_F(Listing, EqualLowerCaseNamesKeepTheOrderInWhichTheyWereMet) {
    auto pack = managed("mods/p.jar", "P");
    pack.name = "alpha";
    write_packwiz({pack});
    write_index({item("mods/u.jar", "Alpha", "U"), item("mods/v.jar", "ALPHA", "V")});
    for (const char* rel : {"mods/p.jar", "mods/u.jar", "mods/v.jar", "mods/beta.jar"})
        put_jar(rel);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{
                  "mods/p.jar alpha on managed modrinth P -", "mods/u.jar Alpha on modrinth U -",
                  "mods/v.jar ALPHA on modrinth V -", "mods/beta.jar beta.jar on local - -"}));
}

TEST_F(Listing, RowsAreWrittenWithAllFourteenKeys) {
    auto user = item("mods/u.jar", "U", "UMOD");
    user.icon_url = "https://cdn.example/u.png";
    write_index({user});
    put_jar("mods/u.jar");
    auto rows = list_mods(core_, id_);
    ASSERT_TRUE(rows);
    EXPECT_EQ(
        serialize_installed_content(*rows),
        R"([{"name":"U","filename":"u.jar","path":"mods/u.jar","side":"client","category":"mods",)"
        R"("enabled":true,"managed":false,"source":"modrinth","project_id":"UMOD","version_id":null,)"
        R"("version":null,"title":null,"description":null,"icon_url":"https://cdn.example/u.png"}])");
}

TEST_F(Listing, StoredPathsThatLeaveTheGameFolderNameNoFile) {
    // The file exists, so its off row below shows that the path is refused and not just that
    // nothing was found.
    put_jar("../outside.jar");
    put_jar("mods/x.jar");
    write_packwiz({managed("../outside.jar", "OUT"), managed("/etc/hostname", "ABS")});
    // The first path would resolve to the existing x.jar but is refused for its form, so x.jar is
    // picked up as a loose file with source local.
    write_index({item("mods/../mods/x.jar", "Climbing", "C"), item("../outside.jar", "Out", "O")});
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"/etc/hostname hostname off managed modrinth ABS -",
                                        "../outside.jar outside.jar off managed modrinth OUT -",
                                        "mods/x.jar x.jar on local - -"}));
}

TEST_F(Listing, AnInstanceWithoutFoldersListsNothing) {
    for (const char* id : {"missing", "", "..", "a/b"}) {
        auto rows = list_mods(core_, id);
        ASSERT_TRUE(rows) << id;
        EXPECT_TRUE(rows->empty()) << id;
    }
}

TEST_F(Listing, APackStateThatDoesNotReadFailsWithTheReadersText) {
    put_jar("mods/a.jar");
    test_kit::write_file(folder() / "packwiz.json", R"({"mods":[{"name":1}]})");
    auto damaged = list_installed_content(context());
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().kind(), CoreError::Kind::Modpack);
    EXPECT_EQ(
        damaged.error().message(),
        "modpack error: " + packwiz::parse_manifest(R"({"mods":[{"name":1}]})").error().message());
    EXPECT_TRUE(
        damaged.error().message().starts_with("modpack error: parse manifest: invalid type"));

    fs::remove(folder() / "packwiz.json");
    // The file has to go first, as create_directories cannot put a folder over it. Reading a
    // folder then fails with EISDIR, which is 21 on Linux.
    fs::create_directories(folder() / "packwiz.json");
    auto unreadable = list_installed_content(context());
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().message(), "modpack error: i/o error on " +
                                                (folder() / "packwiz.json").string() +
                                                ": Is a directory (os error 21)");
}

TEST(ContentSourceIds, TheFirstMatchingRuleWins) {
    using O = std::optional<std::string>;
    using I = std::optional<std::int64_t>;
    struct Case {
        const char* source;
        O modrinth_id, modrinth_version;
        I curseforge_id, curseforge_file;
        SourceIds want;
    };
    // A CurseForge id wins even over source "modrinth": 12 and 34 become "12" and "34" and the
    // Modrinth ids are dropped. The exact source "curseforge" comes next and holds without a
    // project id. Then a Modrinth id gives modrinth even for source "CurseForge", and a Modrinth
    // version alone falls through to local.
    const Case cases[] = {
        {"", "M", "MV", std::nullopt, std::nullopt, {"modrinth", "M", "MV"}},
        {"modrinth",
         "M",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"modrinth", "M", std::nullopt}},
        {"modrinth",
         std::nullopt,
         "MV",
         std::nullopt,
         std::nullopt,
         {"local", std::nullopt, std::nullopt}},
        {"modrinth", "M", "MV", 12, 34, {"curseforge", "12", "34"}},
        {"curseforge",
         "M",
         "MV",
         std::nullopt,
         std::nullopt,
         {"curseforge", std::nullopt, std::nullopt}},
        {"curseforge",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         34,
         {"curseforge", std::nullopt, "34"}},
        {"CurseForge",
         "M",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"modrinth", "M", std::nullopt}},
        {"", std::nullopt, std::nullopt, -5, std::nullopt, {"curseforge", "-5", std::nullopt}},
        {"local",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"local", std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content_source_ids(c.source, c.modrinth_id, c.modrinth_version, c.curseforge_id,
                                     c.curseforge_file),
                  c.want)
            << c.source << " " << c.modrinth_id.value_or("-") << " " << c.curseforge_id.value_or(0);
    }
}

}  // namespace
}  // namespace vexora
