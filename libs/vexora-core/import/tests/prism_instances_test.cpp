// The reader of the MultiMC-family folder: instance.cfg, mmc-pack.json, instgroups.json and
// icons, over folders made here.
#include "vexora-core/import/prism_instances.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base64.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/import/icon_data.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::write_file;

// The header matches in any letter case, and a second General section adds to the same pairs. Text
// after the bracket ("[General] extra") or a longer name ("[Generalx]") does not open it. A value
// splits at the first "=", so "notes=a=b" gives "a=b". Quotes are stripped from both ends even
// when unbalanced, and an empty value stays as a pair while a line without "=" is dropped.
TEST(ReadInstanceCfg, KeepsOnlyTheGeneralSection) {
    struct Case {
        const char* text;
        CfgPairs pairs;
    } cases[] = {
        {"name=Before\n[General]\nnotes=n", {{"notes", "n"}}},
        {"[general]\nname=a\n[GENERAL]\nb=c", {{"name", "a"}, {"b", "c"}}},
        {"[General] extra\nname=x\n[Other]\ny=z", {}},
        {"[General]\n  name = \"My Pack\"  \r\nnotes=a=b\r\nno equals here\n",
         {{"name", "My Pack"}, {"notes", "a=b"}}},
        {"[General]\nname=\"\"\"q\"\"\nempty=\n[Other]\nlater=1", {{"name", "q"}, {"empty", ""}}},
        {"[Generalx]\nname=x", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_instance_cfg(c.text), c.pairs) << c.text;
}

// Entries that are not objects, or whose uid is missing or not a string, are passed over without
// failing the lookup. The first net.neoforged entry has no version and settles the answer as none,
// although a later one with the same uid says "later". The uid is compared with its case, and a
// value that is not an array finds nothing.
TEST(FindComponentVersion, TakesTheFirstComponentWithTheUid) {
    const auto components = nlohmann::json::parse(R"([
        5, {"uid": 7}, {"version": "x"},
        {"uid": "net.neoforged"},
        {"uid": "net.neoforged", "version": "later"},
        {"uid": "net.minecraft", "version": "1.20.1"}
    ])");
    EXPECT_EQ(find_component_version(components, "net.minecraft"), "1.20.1");
    EXPECT_EQ(find_component_version(components, "net.neoforged"), std::nullopt);
    EXPECT_EQ(find_component_version(components, "NET.MINECRAFT"), std::nullopt);
    EXPECT_EQ(find_component_version(nlohmann::json::object(), "net.minecraft"), std::nullopt);
}

// The media type comes from the extension in any letter case, with image/png for an unknown or
// absent one. ".jpg" counts as absent because a leading dot starts a file name, not an extension.
// The size limit is inclusive: kMaxImportIconBytes bytes pass, one more gives no icon, and so does
// an empty file.
TEST(IconDataUrl, SizeAndMediaType) {
    test_kit::TempDir dir;
    struct Case {
        const char* name;
        std::size_t size;
        std::optional<std::string> media;  // none: no icon
    } cases[] = {
        {"exact.png", kMaxImportIconBytes, "image/png"},
        {"over.png", kMaxImportIconBytes + 1, std::nullopt},
        {"empty.png", 0, std::nullopt},
        {"upper.JPG", 3, "image/jpeg"},
        {"a.jpeg", 3, "image/jpeg"},
        {"a.webp", 3, "image/webp"},
        {"a.Gif", 3, "image/gif"},
        {"a.bmp", 3, "image/png"},
        {".jpg", 3, "image/png"},
        {"noext", 3, "image/png"},
    };
    for (const Case& c : cases) {
        write_file(dir.path() / c.name, std::string(c.size, 'x'));
        const auto url = icon_data_url(dir.path() / c.name);
        if (!c.media) {
            EXPECT_EQ(url, std::nullopt) << c.name;
            continue;
        }
        const std::string prefix = "data:" + *c.media + ";base64,";
        // ASSERT leaves the test here when there is no URL, so the dereference further down is not
        // reached. The message is cut to 40 characters because an icon at the size limit would
        // otherwise flood the output.
        ASSERT_TRUE(url && url->starts_with(prefix))
            << c.name << " " << url.value_or("none").substr(0, 40);
        EXPECT_EQ(platform::decode_base64(url->substr(prefix.size())), std::string(c.size, 'x'))
            << c.name;
    }
    EXPECT_EQ(icon_data_url(dir.path() / "missing.png"), std::nullopt);
    // A folder exists but has no bytes to read, so it answers like a missing file.
    EXPECT_EQ(icon_data_url(dir.path()), std::nullopt);
}

class PrismFolder : public ::testing::Test {
protected:
    // The folder is not made here: it appears with the first file written below it, which lets a
    // test read before anything exists.
    fs::path root() const { return temp_.path() / "PrismLauncher"; }
    void instance(const std::string& folder, const std::string& cfg,
                  const std::optional<std::string>& pack) {
        write_file(root() / "instances" / folder / "instance.cfg", cfg);
        // No value means no mmc-pack.json at all, which the reader treats differently from a file
        // with unusable text.
        if (pack) write_file(root() / "instances" / folder / "mmc-pack.json", *pack);
    }
    std::vector<ImportableInstance> read() {
        auto found = read_prism_instance(root());
        // Sorting by key keeps the tests independent of the order in which the reader returns
        // instances.
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });
        return found;
    }
    // The pointer refers into the caller's vector, so that vector must outlive it and stay
    // unchanged. Null means no such key; callers assert on it before using the result.
    const ImportableInstance* find(const std::vector<ImportableInstance>& all,
                                   const std::string& key) {
        for (const auto& e : all)
            if (e.key == key) return &e;
        return nullptr;
    }

private:
    // gtest builds a new fixture object for each test, so no test sees another's folders.
    test_kit::TempDir temp_;
};

TEST_F(PrismFolder, ReadsEachInstance) {
    // NeoForge is chosen although Forge comes first in the components. ManagedPack is given twice,
    // and the "true" counts even after "false". The type "flame" is reported as "curseforge".
    instance("alpha",
             "[General]\nname=Alpha Pack\nnotes=my "
             "notes\niconKey=alpha\nManagedPack=false\nManagedPack=true\n"
             "ManagedPackType=flame\nManagedPackID=123\nManagedPackVersionID=456\n",
             R"({"components": [{"uid": "net.minecraft", "version": "1.20.1"},
                {"uid": "net.minecraftforge", "version": "47.2.0"},
                {"uid": "net.neoforged", "version": "20.4.1"}]})");
    // ManagedPack must be exactly "true", so "True" yields no pack fields despite complete ids.
    // The unparsable pack file does not drop the instance; it falls back to 1.21.1 and vanilla.
    instance(
        "plain",
        "[General]\nname=\nname=Later\niconKey=default\nManagedPack=True\nManagedPackType=flame\n"
        "ManagedPackID=1\nManagedPackVersionID=2\n",
        "{not json");
    // Fabric wins over Quilt although Quilt is listed first, so the choice follows a fixed
    // preference and not the file's order.
    instance(
        "fall",
        "[General]\niconKey=own\nManagedPack=true\nManagedPackType=modrinth\nManagedPackID=p\n"
        "ManagedPackVersionID=\n",
        R"({"components": [{"uid": "net.neoforged"}, {"uid": "org.quiltmc.quilt-loader", "version": "0.26"},
                {"uid": "net.fabricmc.fabric-loader", "version": "0.16"}]})");
    instance(
        "mr",
        "[General]\niconKey=../alpha\nManagedPack=true\nManagedPackType=modrinth\nManagedPackID=p\n"
        "ManagedPackVersionID=v\n",
        R"({"components": 3})");
    // This folder, the empty one and the stray file yield no instance, which leaves four of the
    // seven entries.
    instance("no-pack-json", "[General]\nname=x\n", std::nullopt);
    fs::create_directories(root() / "instances" / "empty-folder");
    write_file(root() / "instances" / "stray.txt", "x");
    write_file(root() / "icons" / "alpha.png", "PNG");
    write_file(root() / "instances" / "fall" / "own.webp", "W");
    write_file(root() / "icons" / "own.jpeg", "J");  // the launcher's icons are looked at first

    const auto all = read();
    ASSERT_EQ(all.size(), 4u);
    const auto* alpha = find(all, "alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->source, "prism");
    EXPECT_EQ(alpha->name, "Alpha Pack");
    EXPECT_EQ(alpha->path, (root() / "instances" / "alpha").string());
    EXPECT_EQ(alpha->notes, "my notes");
    EXPECT_EQ(alpha->icon, "data:image/png;base64," + platform::encode_base64("PNG"));
    EXPECT_EQ(alpha->minecraft, "1.20.1");
    EXPECT_EQ(alpha->loader, "neoforge");
    EXPECT_EQ(alpha->loader_version, "20.4.1");
    EXPECT_EQ(alpha->pack_provider, "curseforge");
    EXPECT_EQ(alpha->pack_id, "123");
    EXPECT_EQ(alpha->pack_version, "456");

    const auto* plain = find(all, "plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "plain");  // the first "name" is empty
    EXPECT_EQ(plain->notes, std::nullopt);
    EXPECT_EQ(plain->icon, std::nullopt);
    EXPECT_EQ(plain->minecraft, "1.21.1");
    EXPECT_EQ(plain->loader, "vanilla");
    EXPECT_EQ(plain->loader_version, std::nullopt);
    EXPECT_EQ(plain->pack_provider, std::nullopt);

    const auto* fall = find(all, "fall");
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->minecraft, "1.21.1");
    EXPECT_EQ(fall->loader, "fabric");  // a neoforged component without a version falls through
    EXPECT_EQ(fall->loader_version, "0.16");
    EXPECT_EQ(fall->icon, "data:image/jpeg;base64," + platform::encode_base64("J"));
    EXPECT_EQ(fall->pack_provider, std::nullopt);  // empty version id: no pack fields at all
    EXPECT_EQ(fall->pack_id, std::nullopt);

    const auto* mr = find(all, "mr");
    ASSERT_TRUE(mr);
    EXPECT_EQ(mr->icon, std::nullopt);  // a key that is not a plain name
    EXPECT_EQ(mr->loader, "vanilla");
    EXPECT_EQ(mr->pack_provider, "modrinth");
    EXPECT_EQ(mr->pack_version, "v");
}

// The instance belongs to both groups in the first case and gets "B", which the text lists first
// though "A" sorts before it. Malformed members and groups are skipped one by one, so "A" is still
// found beside a number and a string. An unusable file costs the group, not the instance.
TEST_F(PrismFolder, GroupsFromInstgroups) {
    instance("one", "", "{}");
    struct Case {
        const char* text;
        std::optional<std::string> group;
    } cases[] = {
        {R"({"groups": {"B": {"instances": ["one"]}, "A": {"instances": ["one"]}}})", "B"},
        {R"({"groups": {"A": {"instances": [1, "one"]}, "C": 5, "D": {"instances": "one"}}})", "A"},
        {R"({"groups": {"A": {"instances": ["other"]}}})", std::nullopt},
        {R"({"groups": ["A"]})", std::nullopt},
        {R"([{"groups": {}}])", std::nullopt},
        {"{broken", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each pass overwrites the same file, and the instance itself stays as it was.
        write_file(root() / "instgroups.json", c.text);
        const auto all = read();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].group, c.group) << c.text;
        // The empty instance.cfg gives no name, so the folder's name stands in.
        EXPECT_EQ(all[0].name, "one");
    }
}

TEST_F(PrismFolder, UnreadableFilesAreLeftOut) {
    // This has to run before the first instance is written, since that creates the folder.
    EXPECT_TRUE(read().empty());  // no instances folder
    instance("odd", "[General]\nname=\xff\xfe\n", "{}");
    fs::create_directories(root() / "instances" / "fifo");
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that opened
    // this one would hang the test. The mmc-pack.json beside it leaves the FIFO as the reason the
    // folder is skipped.
    ASSERT_EQ(::mkfifo((root() / "instances" / "fifo" / "instance.cfg").c_str(), 0600), 0);
    write_file(root() / "instances" / "fifo" / "mmc-pack.json", "{}");
    const auto all = read();
    ASSERT_EQ(all.size(), 1u);      // a FIFO is not a regular file, and is never read
    EXPECT_EQ(all[0].name, "odd");  // not UTF-8: read as empty text
}

}  // namespace
}  // namespace vexora
