/*
 * Checks how selected mods are turned into pack entries: referred to on Modrinth or CurseForge,
 * embedded as bytes, or left out. A test writes index rows, pack state and files, passes a
 * selection to resolve_instance_mod_sources and compares the mods, header and extra files it
 * returns; no archive is written. The fake server's request log is part of the result, since
 * several rules are about lookups that must not happen.
 */
#include "vexora-core/export_pack/mod_sources.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/content/tests/content_instance.hpp"
#include "vexora-core/modpack/tests/cf_test_clients.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"
#include "vexora-core/settings/settings.hpp"
#include "vexora-core/settings/store.hpp"

namespace vexora {
namespace {

using content_testing::ContentInstance;

// Puts a mod on one line so that a failed comparison of whole lists prints something readable. A
// source that is neither Modrinth nor CurseForge shows as "embedded"; its bytes are not included
// and need a check of their own.
std::string describe(const packwiz::PackMod& mod) {
    std::string source = "embedded";
    if (const auto* m = std::get_if<packwiz::ModrinthSource>(&mod.source))
        source = fmt::format("modrinth {} {} {}", m->project_id, m->version_id, m->sha512);
    if (const auto* c = std::get_if<packwiz::CurseforgeSource>(&mod.source))
        source = fmt::format("curseforge {} {} {}", c->project_id, c->file_id, c->sha1);
    return fmt::format("{}/{} '{}' {}: {}", mod.folder, mod.filename, mod.name, mod.side, source);
}

// The generic item comes first and its source is then set to CurseForge, with both the project and
// the file id that a reference needs.
UserItem curseforge_item(std::string path, std::string name, std::int64_t project,
                         std::int64_t file) {
    UserItem it = content_testing::item(std::move(path), std::move(name));
    it.source = "curseforge";
    it.curseforge_id = project;
    it.curseforge_file = file;
    return it;
}

// Content fixture with a fake platform server and a recording pacer for CurseForge requests. Tests
// add their own items, since SetUp creates only the instance record.
class ModSources : public ContentInstance {
protected:
    void SetUp() override {
        ContentInstance::SetUp();
        ASSERT_TRUE(fake_.start());
        fake_.write_endpoints(data_);
        core_.curseforge_pacer = pacer_.pacer();
        make_record(false);
    }
    // The signer carries only the unsup flag, with no key, because resolving sources signs nothing
    // here.
    ResolvedPackInput resolve(const ExportSelection& selection, bool unsup = false,
                              const ExportMeta& header = {}) const {
        UnsupSigner signer;
        signer.unsup = unsup;
        return resolve_instance_mod_sources(context(), platform::load_endpoints(data_), header,
                                            selection, signer);
    }

    fixture::FakePlatform fake_;
    testing::RecordingPacer pacer_;
};

// Eight paths are selected and five come out. The three dropped ones are the item with a climbing
// file name, the state row with a climbing path and the row whose file is gone.
TEST_F(ModSources, EachReadableItemGetsItsSourceInListingOrder) {
    fake_.serve_modrinth_pack("proj", "ver1", "archive bytes");
    fixture::CfFile manual = fixture::cf_file(7, 8, "manual.jar");
    manual.manual_only = true;
    fake_.serve_curseforge_files({fixture::cf_file(123, 456, "normal.jar"), manual});

    // The path is harmless and the file exists; only the file name climbs. That alone has to drop
    // the item.
    UserItem evil_name = content_testing::item("mods/g-evil.jar", "G evil name");
    evil_name.filename = "../../evil.jar";
    write_index({content_testing::item("mods/a.jar", "A Modrinth", "proj"),
                 content_testing::item("mods/b.jar", "B offline", "proj"),
                 curseforge_item("mods/c.jar", "C manual only", 7, 8),
                 curseforge_item("mods/d.jar", "D CurseForge", 123, 456), evil_name});
    // The index gives the Modrinth rows their versions; the first resolves, the second is gone.
    {
        // Rows 0 and 1 are mods/a.jar and mods/b.jar, so this relies on the loaded order being the
        // one written above.
        auto items = load_user_content(context());
        items[0].modrinth_version = "ver1";
        items[1].modrinth_version = "gone";
        ASSERT_TRUE(save_user_content(context(), items));
    }
    // A pack state row whose file was deleted, and one whose path climbs out of the game folder.
    write_packwiz({content_testing::managed("mods/e-deleted.jar"),
                   content_testing::managed("../outside.jar")});
    // The item with the climbing file name gets a real file too, so its absence from the result
    // cannot be put down to a missing jar. mods/e-deleted.jar is the one that gets none.
    for (const std::string path : {"mods/a.jar", "mods/b.jar", "mods/c.jar", "mods/d.jar",
                                   "mods/g-evil.jar", "resourcepacks/f-local.zip"})
        put(path, "bytes of " + path);
    // This gives "../outside.jar" a real target, so it has to be refused for its path and not
    // because nothing is there.
    test_kit::write_file(folder() / "outside.jar", "a file of the user");

    ExportSelection selection;
    // The selection runs in the reverse of the listing order, so a result in selection order would
    // fail the comparison.
    selection.mods = {"resourcepacks/f-local.zip",
                      "mods/g-evil.jar",
                      "../outside.jar",
                      "mods/e-deleted.jar",
                      "mods/d.jar",
                      "mods/c.jar",
                      "mods/b.jar",
                      "mods/a.jar"};
    // CurseForge references carry a SHA-1 computed from the jar on disk, hence the same "bytes of
    // " text that put() wrote.
    const auto sha1 = [](const std::string& path) {
        return modplatform::hash_hex("sha1", "bytes of " + path);
    };
    // The Modrinth hash belongs to the file the server offers, "archive bytes", and not to the
    // different bytes on disk.
    const std::string a = "mods/a.jar 'A Modrinth' client: modrinth proj ver1 " +
                          fixture::sha512_hex("archive bytes");
    const std::string b = "mods/b.jar 'B offline' client: embedded";
    const std::string d =
        "mods/d.jar 'D CurseForge' client: curseforge 123 456 " + sha1("mods/d.jar");
    const std::string f = "resourcepacks/f-local.zip 'f-local.zip' client: embedded";

    struct Case {
        bool curseforge_key;
        std::string manual_only;  // what the file its author keeps to the web site becomes
    };
    // The case without a key must come first, because the key is stored in the settings and stays
    // there for the next round.
    const std::vector<Case> cases{
        // No key, no check: the numeric ids are referred to.
        {false, "mods/c.jar 'C manual only' client: curseforge 7 8 " + sha1("mods/c.jar")},
        {true, "mods/c.jar 'C manual only' client: embedded"},
    };
    for (const Case& c : cases) {
        if (c.curseforge_key) {
            LauncherSettings settings = default_launcher_settings();
            settings.curseforge_api_key = "cf-key";
            ASSERT_TRUE(store_settings(core_, settings));
        }
        const ResolvedPackInput out = resolve(selection);
        std::vector<std::string> got;
        for (const auto& mod : out.mods) got.push_back(describe(mod));
        EXPECT_EQ(got, (std::vector<std::string>{a, b, c.manual_only, d, f}))
            << "key " << c.curseforge_key;
        ASSERT_EQ(out.mods.size(), 5u);
        // Index 1 is mods/b.jar. Its version is unknown to the server, so the jar from disk is
        // carried in the pack instead of a reference.
        EXPECT_EQ(out.mods[1].content, "bytes of mods/b.jar");
    }
    // Two rounds ran but the file was asked for once: without a key there is no request, with one
    // there is a single request.
    EXPECT_EQ(fake_.count("/cf/v1/mods/7/files/8"), 1);
}

// Once the export is stopped no lookup starts: what was not looked up is left out, not
// embedded, and nothing is asked of the services.
TEST_F(ModSources, AStopEndsTheLookups) {
    fake_.serve_modrinth_pack("proj", "ver1", "archive bytes");
    std::vector<UserItem> listed;
    ExportSelection selection;
    for (int n = 0; n < 40; ++n) {
        const std::string path = fmt::format("mods/m{}.jar", n);
        listed.push_back(content_testing::item(path, path, "proj"));
        selection.mods.push_back(path);
    }
    write_index(listed);
    {
        auto items = load_user_content(context());
        for (auto& item : items) item.modrinth_version = "ver1";
        ASSERT_TRUE(save_user_content(context(), items));
    }
    for (const std::string& path : selection.mods) put(path, "bytes of " + path);
    fake_.clear_log();
    runtime::StopSource stop;
    // Requested before the call, which makes the outcome independent of timing: no lookup can
    // already be under way.
    stop.request_stop();
    const ResolvedPackInput out = resolve_instance_mod_sources(
        context(), platform::load_endpoints(data_), {}, selection, {}, stop.get_token());
    EXPECT_EQ(out.mods.size(), 0u);
    EXPECT_EQ(fake_.requests().size(), 0u);
}

// With no mods selected, only the header conversion and the selected files remain. options.txt is
// present but not selected, so it must not show up.
TEST_F(ModSources, HeaderAndFilesWithoutSelectedMods) {
    put("config/a.txt", "setting");
    put("options.txt", "opts");
    ExportSelection selection;
    selection.files = {"config"};

    struct Case {
        std::string loader;
        std::optional<packwiz::PackLoader> kind;
        std::string version, written_version;
    };
    // Loader texts are trimmed and matched without regard to case, and " neo_forge\t" means the
    // same as "NeoForge". "vanilla" and an empty text give no loader. A blank version becomes
    // 1.0.0, a given one such as 2.1 is kept.
    const std::vector<Case> cases{
        {"NeoForge", packwiz::PackLoader::NeoForge, "", "1.0.0"},
        {" neo_forge\t", packwiz::PackLoader::NeoForge, "2.1", "2.1"},
        {"neoforge", packwiz::PackLoader::NeoForge, "", "1.0.0"},
        {"FABRIC", packwiz::PackLoader::Fabric, "", "1.0.0"},
        {"Quilt", packwiz::PackLoader::Quilt, "", "1.0.0"},
        {"forge", packwiz::PackLoader::Forge, "", "1.0.0"},
        {"vanilla", std::nullopt, "", "1.0.0"},
        {"", std::nullopt, "", "1.0.0"},
    };
    for (const Case& c : cases) {
        const ExportMeta header{"Pack", "Me", c.version, "1.20.1", c.loader, "21.1.5"};
        const ResolvedPackInput out = resolve(selection, false, header);
        EXPECT_EQ(out.header.loader, c.kind) << c.loader;
        EXPECT_EQ(out.header.version, c.written_version) << c.loader;
        EXPECT_EQ(out.header.name, "Pack");
        EXPECT_EQ(out.header.author, "Me");
        EXPECT_EQ(out.header.minecraft, "1.20.1");
        // The loader version is passed on unchanged even in the two cases that end without a
        // loader.
        EXPECT_EQ(out.header.loader_version, std::optional<std::string>("21.1.5"));
        EXPECT_FALSE(out.header.unsup);
        EXPECT_TRUE(out.mods.empty());
        EXPECT_EQ(out.extra_files,
                  (std::vector<std::pair<std::string, std::string>>{{"config/a.txt", "setting"}}));
    }
    // Covers all cases together: a selection without mods must not contact the services.
    EXPECT_TRUE(fake_.requests().empty());
}

// One mod has both a flavor and an optional entry. Turning unsup off removes the flavor but must
// leave the optional entry untouched.
TEST_F(ModSources, FlavorsOnlyWithUnsupAndTheOptionalEntryAlways) {
    put("mods/x.jar", "x");
    ExportSelection selection;
    selection.mods = {"mods/x.jar"};
    selection.optional = {{"mods/x.jar", OptionalSpec{false, "Pick me"}}};
    selection.flavor_assignments = {{"mods/x.jar", {"fast"}}};

    for (const bool unsup : {false, true}) {
        const ResolvedPackInput out = resolve(selection, unsup);
        ASSERT_EQ(out.mods.size(), 1u);
        EXPECT_EQ(out.mods[0].flavors,
                  unsup ? std::vector<std::string>{"fast"} : std::vector<std::string>{});
        // Stops the test before the option is dereferenced below.
        ASSERT_TRUE(out.mods[0].option);
        EXPECT_EQ(out.mods[0].option->description, "Pick me");
        EXPECT_FALSE(out.mods[0].option->default_on);
    }
}

}  // namespace
}  // namespace vexora
