/*
 * Checks how installed content is split between what an export names by platform ids and what it
 * carries as files. SetUp writes one packwiz.json, one index and the files on disk, and the tests
 * read that state back through context(). Where packwiz.json is overwritten with broken JSON, the
 * path set comes back empty while the export tree fails with an error.
 */
#include "vexora-core/content/export_selection.hpp"

#include <gtest/gtest.h>

#include "content_instance.hpp"
#include "json/codec.hpp"

namespace vexora {
namespace {

using content_testing::ContentInstance;
using content_testing::item;
using content_testing::managed;

// A disabled Modrinth item, a managed CurseForge mod, a managed mod without ids and a loose file.
class ExportSelection : public ContentInstance {
protected:
    void SetUp() override {
        ContentInstance::SetUp();
        auto cf = managed("mods/cf.jar", std::nullopt, 55);
        cf.curseforge_file = 66;
        write_packwiz({cf, managed("mods/bare.jar")});
        write_index({item("mods/mr.jar", "Modrinth mod", "MR")});
        put_jar("mods/cf.jar");
        put_jar("mods/bare.jar");
        // With the disabled form alone on disk, the index item mods/mr.jar is listed with enabled
        // false but keeps its plain path.
        put_jar("mods/mr.jar.disabled");
        put_jar("resourcepacks/loose.zip");
    }
};

TEST_F(ExportSelection, PlatformPathsAreThePlatformRowsInBothForms) {
    // Each platform row gives two paths whichever form is on disk: cf.jar is there enabled and
    // mr.jar disabled. bare.jar has no ids and loose.zip has no record, so both stay out.
    EXPECT_EQ(platform_content_paths(context()),
              (std::set<std::string>{"mods/cf.jar", "mods/cf.jar.disabled", "mods/mr.jar",
                                     "mods/mr.jar.disabled"}));
    test_kit::write_file(folder() / "packwiz.json", "{");
    EXPECT_TRUE(platform_content_paths(context()).empty());
}

TEST_F(ExportSelection, TheExportViewHoldsThePlatformRowsInListingOrder) {
    auto tree = export_tree_for_instance(context());
    ASSERT_TRUE(tree);
    EXPECT_EQ(
        json::to_text(tree->mods, json::Layout::Compact),
        R"([{"path":"mods/cf.jar","name":"cf.jar","filename":"cf.jar","category":"mods","side":"both",)"
        R"("source":"curseforge","project_id":"55","version_id":"66","enabled":true},)"
        R"({"path":"mods/mr.jar","name":"Modrinth mod","filename":"mr.jar","category":"mods","side":"client",)"
        R"("source":"modrinth","project_id":"MR","version_id":null,"enabled":false}])");
    // The game folder without the platform files, in both forms; only the unnamed mod stays.
    std::vector<std::string> files;
    collect_selected_files(tree->files, {"mods", "resourcepacks"}, files);
    EXPECT_EQ(files, (std::vector<std::string>{"mods/bare.jar", "resourcepacks/loose.zip"}));
    // Entries come back in path order, not in the order asked for. The folder name picks up
    // loose.zip below it, and mods/cf.jar is dropped although it is named outright, because it is
    // a platform row.
    auto entries =
        selected_export_entries(context(), {"resourcepacks", "mods/bare.jar", "mods/cf.jar"});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "mods/bare.jar");
    EXPECT_EQ(entries[1].first, "resourcepacks/loose.zip");
    EXPECT_EQ(entries[1].second, test_kit::contents(game() / "resourcepacks/loose.zip"));

    test_kit::write_file(folder() / "packwiz.json", "{");
    auto failed = export_tree_for_instance(context());
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().starts_with("modpack error: parse manifest: "));
}

TEST_F(ExportSelection, SelectsListedRowsByExactPath) {
    auto paths_of = [](const std::vector<InstalledContent>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.path);
        return out;
    };
    // The rows keep listing order, and mods/CF.jar matches nothing because case counts.
    EXPECT_EQ(paths_of(select_installed_content(
                  context(), {"resourcepacks/loose.zip", "mods/cf.jar", "mods/CF.jar"})),
              (std::vector<std::string>{"mods/cf.jar", "resourcepacks/loose.zip"}));
    // A disabled row is listed under its plain path, so the name of its file on disk selects
    // nothing.
    EXPECT_TRUE(
        select_installed_content(context(), {"mods/none.jar", "mods/mr.jar.disabled"}).empty());
    EXPECT_TRUE(select_installed_content(context(), {}).empty());
}

}  // namespace
}  // namespace vexora
