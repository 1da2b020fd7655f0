// The export file tree over a small game folder made here, with real links.
#include "vexora-core/export_setup/export_tree.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "test_kit/files.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::write_file;

// One line per node, depth first: rel_path, size, "dir" for folders, "*" when default-selected.
void render(const std::vector<FileTreeNode>& nodes, std::vector<std::string>& out) {
    // Depth first with the parent before its children, so a folder's line is followed by
    // everything below it. Folder sizes are printed as well, which lets the tests check the sums.
    for (const auto& n : nodes) {
        out.push_back(n.rel_path + " " + std::to_string(n.size) + (n.is_dir ? " dir" : "") +
                      (n.default_selected ? " *" : ""));
        render(n.children, out);
    }
}
// Collects the lines in a vector instead of one text, so a failed comparison prints both lists
// element by element.
std::vector<std::string> render(const std::vector<FileTreeNode>& nodes) {
    std::vector<std::string> out;
    render(nodes, out);
    return out;
}

// GoogleTest builds a new fixture for each test, so SetUp lays the whole folder out afresh and no
// test sees another's changes. The expected lists depend on the exact names and byte counts
// written here.
class ExportTree : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path g = game();
        // Names with a leading dot, at the root and inside folders that are themselves listed.
        // None of them may show up, and their one byte each must not count: `mods/sub` stays at 4,
        // the size of b.jar alone.
        for (const char* hidden :
             {".git/HEAD", ".DS_Store", ".mixin.out/x", "options/.git/HEAD", "mods/sub/.DS_Store"})
            write_file(g / hidden, "h");
        // "B", "a", "a-b" and "a.b" pin the sibling order to plain byte order: capitals before
        // small letters, then '-' (0x2D) before '.' (0x2E).
        write_file(g / "B", "1");
        write_file(g / "a", "22");
        write_file(g / "a-b", "");
        write_file(g / "a.b", "");
        // "Logs" is left out despite its capital, while "Mods" below is listed but not selected by
        // default as "mods" is. Exclusion ignores letter case here; default selection does not.
        write_file(g / "Logs/latest.log", "log");
        write_file(g / "Mods/x.jar", "x");
        write_file(g / "mods/a.jar", "aaa");
        write_file(g / "mods/sub/b.jar", "bbbb");
        // Absent from the expected list, whereas the equally empty "kubejs" is there with size 0.
        // An empty folder is therefore not dropped for being empty.
        fs::create_directories(g / "resourcepacks");
        fs::create_directories(g / "shaderpacks/old");
        fs::create_directories(g / "kubejs");
        write_file(g / "options/a.txt", "abc");
        write_file(g / "options/b.txt", "abcd");
        // A logs folder is left out below the root too. Its 100 bytes would stand out in the
        // parent's sum: options must be 3 + 4 + 1 = 8, from a.txt, b.txt and saves/s.dat.
        write_file(g / "options/logs/big.log", std::string(100, 'l'));
        write_file(g / "options/saves/s.dat", "s");
        // Names that must be missing from the tree, some in unusual letter case, some with a
        // varying tail. "xaeromap" is then written to show that the rule for "xaero" does not
        // catch longer names beginning with it.
        for (const char* gone :
             {"XaeroWaypoints_backup/w", "Distant_Horizons_server_data_1/d", "xaero/m",
              "Desktop.INI", "servers.dat", "USERCACHE.json", "crash-reports/c.txt"})
            write_file(g / gone, "z");
        write_file(g / "xaeromap/m", "m");

        // "config" is a link to a folder elsewhere; "gone" a link whose target was deleted.
        write_file(elsewhere() / "one.cfg", "1");
        write_file(elsewhere() / "deep/two.cfg", "22");
        // The link is followed and listed as an ordinary folder, its paths starting with "config/"
        // and not with the target's location. Its size is 1 + 2 = 3.
        fs::create_directory_symlink(elsewhere(), g / "config");
        write_file(dir_.path() / "deleted", "x");
        // A link that leads nowhere must be passed over without failing the whole listing.
        fs::create_symlink(dir_.path() / "deleted", g / "gone");
        fs::remove(dir_.path() / "deleted");
        // Links back up: to the folder that holds them, to the root, and a relative one.
        fs::create_directory_symlink(".", g / "options/self");
        fs::create_directory_symlink(g, g / "options/root");
        // A relative target is resolved from the folder holding the link, so from mods/sub this
        // leads two levels up to the game folder.
        fs::create_directory_symlink("../..", g / "mods/sub/up");
    }
    // One level below the temporary folder, so that elsewhere() can lie beside the game folder and
    // be truly outside it.
    fs::path game() const { return dir_.path() / "minecraft"; }
    fs::path elsewhere() const { return dir_.path() / "shared-config"; }

    test_kit::TempDir dir_{"vexora-export-tree"};
};

TEST_F(ExportTree, NameRulesOrderSizesLinksAndSelection) {
    // Files and folders are sorted together, not in groups. Sizes add up from below: mods is 3 for
    // a.jar plus 4 for sub, which makes 7. The star on mods, kubejs and shaderpacks passes down to
    // what they hold.
    EXPECT_EQ(render(build_export_tree(game(), {})), (std::vector<std::string>{
                                                         "B 1",
                                                         "Mods 1 dir",
                                                         "Mods/x.jar 1",
                                                         "a 2",
                                                         "a-b 0",
                                                         "a.b 0",
                                                         "config 3 dir",
                                                         "config/deep 2 dir",
                                                         "config/deep/two.cfg 2",
                                                         "config/one.cfg 1",
                                                         "kubejs 0 dir *",
                                                         "mods 7 dir *",
                                                         "mods/a.jar 3 *",
                                                         "mods/sub 4 dir *",
                                                         "mods/sub/b.jar 4 *",
                                                         "options 8 dir",
                                                         "options/a.txt 3",
                                                         "options/b.txt 4",
                                                         "options/saves 1 dir",
                                                         "options/saves/s.dat 1",
                                                         "shaderpacks 0 dir *",
                                                         "shaderpacks/old 0 dir *",
                                                         "xaeromap 1 dir",
                                                         "xaeromap/m 1",
                                                     }));
}

TEST_F(ExportTree, SkipFilesLeaveOutFilesOnly) {
    // Entries are matched as whole relative paths of files. "options" names a folder and takes
    // nothing away, and "a.jar" matches no file at the root.
    const auto tree =
        build_export_tree(game(), {"mods/a.jar", "options", "config/one.cfg", "a.jar"});
    const auto lines = render(tree);
    auto has = [&](const std::string& line) {
        // Compares whole lines, so a wrong size or a missing star fails just as a missing node
        // does.
        return std::ranges::find(lines, line) != lines.end();
    };
    EXPECT_FALSE(has("mods/a.jar 3 *"));
    // Folder sizes follow the skipped files: mods falls from 7 to 4 and config from 3 to 2, while
    // options keeps its 8.
    EXPECT_TRUE(has("mods 4 dir *"));
    EXPECT_TRUE(has("options 8 dir"));
    EXPECT_TRUE(has("config 2 dir"));
}

TEST_F(ExportTree, MissingRootAndEntriesOutsideIt) {
    // A root that does not exist gives an empty list, not an error.
    EXPECT_TRUE(build_export_tree(dir_.path() / "missing", {}).empty());
    // The file is listed when reached through the "config" link, but by its own path it lies
    // outside the root and yields no node. The root itself yields none either.
    EXPECT_FALSE(build_tree_node(game(), elsewhere() / "one.cfg", false, {}));
    EXPECT_FALSE(build_tree_node(game(), game(), false, {}));
    // With true passed in, the folder and the file in it both come out selected. The paths are
    // still counted from the game folder, not from the entry asked for.
    auto one = build_tree_node(game(), game() / "mods" / "sub", true, {});
    ASSERT_TRUE(one);
    EXPECT_EQ(render({*one}), (std::vector<std::string>{"mods/sub 4 dir *", "mods/sub/b.jar 4 *"}));
}

TEST(ExportTreeJson, WritesAndReadsTheKeysInOrderAtEveryDepth) {
    // Initialised by position, so the values follow the declaration order of the node's members,
    // with the children last.
    const std::vector<FileTreeNode> tree{
        {"mods", "mods", true, 3, true, {{"mods/a.jar", "a.jar", false, 3, true, {}}}}};
    const std::string text = json::to_text(tree, json::Layout::Compact);
    // An exact text comparison, because member order is part of what is checked. A file still
    // writes its empty children list.
    EXPECT_EQ(
        text,
        R"([{"rel_path":"mods","name":"mods","is_dir":true,"size":3,"default_selected":true,"children":[)"
        R"({"rel_path":"mods/a.jar","name":"a.jar","is_dir":false,"size":3,"default_selected":true,)"
        R"("children":[]}]}])");
    auto back = json::read_text<std::vector<FileTreeNode>>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
}

TEST(CollectSelectedFiles, FolderAndFilePicks) {
    // "config.txt" begins with the same letters as the folder "config", which catches matching by
    // bare text prefix.
    const std::vector<FileTreeNode> tree{
        {"config",
         "config",
         true,
         2,
         false,
         {{"config/a.txt", "a.txt", false, 1, false, {}},
          {"config/sub",
           "sub",
           true,
           1,
           false,
           {{"config/sub/b.txt", "b.txt", false, 1, false, {}}}}}},
        {"config.txt", "config.txt", false, 1, false, {}},
    };
    const std::vector<std::string> all{"config/a.txt", "config/sub/b.txt"};
    // Trailing slashes are ignored, a folder pick takes the files at every depth below it, and a
    // file picked both directly and through its folder comes out once. "conf" matches nothing, as
    // a pick must be a whole path.
    const struct {
        std::vector<std::string> selected;
        std::vector<std::string> files;
    } cases[] = {
        {{"config/"}, all},
        {{"config"}, all},
        {{"config//"}, all},
        {{"conf"}, {}},
        {{"config", "config/a.txt"}, all},
        {{"config/a.txt", "config.txt"}, {"config/a.txt", "config.txt"}},
        {{"config/sub"}, {"config/sub/b.txt"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Starts with an entry already in place, because the function appends to the caller's list
        // and must not clear it.
        std::vector<std::string> out{"kept"};
        collect_selected_files(tree, c.selected, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(out, expected) << ::testing::PrintToString(c.selected);
    }
}

TEST(Slugify, KeepsUnicodeLettersAndDigits) {
    // Each character that is not kept becomes one '-', runs stay as they are, and dashes at the
    // ends are cut: "  My Pack!! " turns into "--My-Pack---" and then "My-Pack". If nothing is
    // left, the answer is "modpack". The invalid byte 0xFF counts as one such character, so with
    // the space after it two dashes appear.
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"  My Pack!! ", "My-Pack"},
        {"a  b", "a--b"},
        {"Über Pack", "Über-Pack"},
        {"!!!", "modpack"},
        {"", "modpack"},
        {"Пак ½ Ⅻ", "Пак-½-Ⅻ"},
        {"日本語 v1.2", "日本語-v1-2"},
        {"a\xff b", "a--b"},
    };
    for (const auto& c : cases) EXPECT_EQ(slugify(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vexora
