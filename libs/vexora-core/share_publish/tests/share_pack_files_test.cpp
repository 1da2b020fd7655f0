/*
 * Exercises the building of share pack files and the choice of export configuration against an
 * instance on disk and a fake platform server. The fixture prepares the instance and points the
 * endpoints at the fake; a test then adds content, configurations or a share. Shares are mostly
 * set on a copy in memory, since the code under test takes the instance as an argument. The
 * expected values cover file order and exact bytes as well as presence, because those are what a
 * publish would push.
 */
#include "vexora-core/share_publish/share_pack_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "platform/base64.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/content/tests/content_instance.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using content_testing::ContentInstance;

// Keeps the order of the pack, which several tests compare.
std::vector<std::string> paths_of(const SharePackFiles& pack) {
    std::vector<std::string> paths;
    for (const ShareFile& file : pack.files) paths.push_back(file.path);
    return paths;
}

// The pointer refers into the pack, so it is valid only while that pack lives and its file list is
// unchanged; null means no file has the path.
const ShareFile* find_file(const SharePackFiles& pack, std::string_view path) {
    const auto found = std::ranges::find(pack.files, path, &ShareFile::path);
    return found == pack.files.end() ? nullptr : &*found;
}

// Shared setup for the tests below. The instance is created unshared, so a test that needs a share
// adds one itself.
class SharePackFilesTest : public ContentInstance {
protected:
    void SetUp() override {
        // Runs first because the lines after it use the data directory and instance id of the base
        // fixture.
        ContentInstance::SetUp();
        // Every service on the loopback fake: nothing here may reach a real host.
        ASSERT_TRUE(fake_.start());
        fake_.write_endpoints(data_);
        make_record(false);
        ASSERT_TRUE(modify_instance(data_, id_, [](Instance& i) { i.name = "My Pack"; }));
    }
    // Loads the stored record on each call, so changes saved by a test are seen; the result is
    // dereferenced unchecked and needs the record to exist.
    Instance instance() const { return *load_instance(data_, id_); }

    // The default id matches the one most tests give their configuration, while a test of the
    // lookup passes its own.
    static PackShare share_with(SharePackParams params, std::string config_id = "export-1") {
        PackShare share;
        share.repo_owner = "ann";
        share.repo_name = "my-pack";
        share.config_id = std::move(config_id);
        share.params = std::move(params);
        return share;
    }
    static ExportConfig packwiz_config(std::string id) {
        ExportConfig config;
        config.id = std::move(id);
        config.format = ExportFormat::Packwiz;
        return config;
    }

    fixture::FakePlatform fake_;
};

// One mod is known to the platform and two are not, so both ways a mod can enter the pack are
// covered in a single build.
TEST_F(SharePackFilesTest, PackOfTheSelectionWithEmbeddedNamesAndIndexHash) {
    // The project and file ids let this jar be resolved to the platform, so it ends up as a
    // .pw.toml reference instead of an embedded jar.
    UserItem platform = content_testing::item("mods/cf.jar", "On CurseForge");
    platform.source = "curseforge";
    platform.curseforge_id = 10;
    platform.curseforge_file = 20;
    write_index({platform, content_testing::item("mods/named.jar", "Named Mod"),
                 content_testing::item("mods/unnamed.jar", "")});
    put_jar("mods/cf.jar");
    put_jar("mods/named.jar");
    put_jar("mods/unnamed.jar");
    put("config/a.txt", "setting");
    // Selected below together with "config", so that the path clashes with the writer's own
    // pack.toml.
    put("pack.toml", "a game-folder file on the writer's own path");

    ExportConfig config = packwiz_config("export-1");
    config.author = "Config Author";
    // Deliberately not in index order, which makes the order of the embedded names below
    // meaningful.
    config.selection.mods = {"mods/unnamed.jar", "mods/cf.jar", "mods/named.jar"};
    config.selection.files = {"config", "pack.toml"};

    auto pack =
        build_share_pack_files(core_, platform::load_endpoints(data_), id_, instance(), config);
    ASSERT_TRUE(pack) << pack.error().message();
    // The names follow the selection with the platform mod left out, and the item with an empty
    // name is listed by its file name.
    EXPECT_EQ(pack->embedded, (std::vector<std::string>{"unnamed.jar", "Named Mod"}));
    // The configuration sets no version, so this is the one from the export's own header.
    EXPECT_EQ(pack->version, "1.0.0");
    const std::vector<std::string> paths = paths_of(*pack);
    // An ASSERT, as the two indexed reads that follow need both entries.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], "pack.toml");
    EXPECT_EQ(paths[1], "index.toml");
    // The game-folder file of the same path must not add a second entry, and the content check
    // further down shows that the generated one was kept.
    EXPECT_EQ(std::ranges::count(paths, "pack.toml"), 1);
    for (const char* path : {"mods/unnamed.jar", "mods/named.jar", "config/a.txt"})
        EXPECT_NE(find_file(*pack, path), nullptr) << path;
    // Exactly one reference file, for the platform mod; the embedded jars get none.
    EXPECT_EQ(
        std::ranges::count_if(paths, [](const std::string& p) { return p.ends_with(".pw.toml"); }),
        1);
    EXPECT_EQ(find_file(*pack, "icon.png"), nullptr);
    EXPECT_EQ(find_file(*pack, "news.json"), nullptr);
    EXPECT_EQ(pack->index_hash,
              modplatform::hash_hex("sha256", find_file(*pack, "index.toml")->bytes));
    // A SHA-256 digest is 32 bytes, so 64 hex digits.
    EXPECT_EQ(pack->index_hash.size(), 64u);

    const std::string& toml = find_file(*pack, "pack.toml")->bytes;
    EXPECT_NE(toml.find("name = \"My Pack\""), std::string::npos) << toml;
    EXPECT_NE(toml.find("author = \"Config Author\""), std::string::npos) << toml;
    EXPECT_NE(toml.find("version = \"1.0.0\""), std::string::npos) << toml;
    EXPECT_NE(toml.find("minecraft = \"1.20.1\""), std::string::npos) << toml;
}

// Each of the three header fields has its own fallback. In the second case the trimmed share
// author "Ann" beats "Config Author"; in the third a share author of white space does not, yet the
// version "3.0" still replaces the default.
TEST_F(SharePackFilesTest, HeaderNameAuthorAndVersion) {
    struct Case {
        std::string pack_name, config_version;
        std::optional<std::string> share_author;  // none: not shared
        std::string name, author, version;
    };
    const std::vector<Case> cases{
        {"", "", std::nullopt, "My Pack", "Config Author", "1.0.0"},
        {"Given Name", "2.5.0", "  Ann  ", "Given Name", "Ann", "2.5.0"},
        {"", "3.0", " \t", "My Pack", "Config Author", "3.0"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so the share of one case cannot leak into the next.
        Instance inst = instance();
        if (c.share_author) {
            SharePackParams params;
            params.author = c.share_author;
            inst.share = share_with(params);
        }
        ExportConfig config = packwiz_config("export-1");
        config.pack_name = c.pack_name;
        config.author = "Config Author";
        config.version = c.config_version;
        auto pack =
            build_share_pack_files(core_, platform::load_endpoints(data_), id_, inst, config);
        ASSERT_TRUE(pack) << pack.error().message();
        // The version is checked in the result and in pack.toml, as a caller may use either and
        // they have to agree.
        EXPECT_EQ(pack->version, c.version);
        const std::string& toml = find_file(*pack, "pack.toml")->bytes;
        EXPECT_NE(toml.find("name = \"" + c.name + "\""), std::string::npos) << toml;
        EXPECT_NE(toml.find("author = \"" + c.author + "\""), std::string::npos) << toml;
        EXPECT_NE(toml.find("version = \"" + c.version + "\""), std::string::npos) << toml;
    }
}

// Covers no post, a blank post, and posts with only one text. The last case also shows that spaces
// around a title are kept and its quotes escaped.
TEST_F(SharePackFilesTest, NewsJson) {
    struct Case {
        std::optional<SharedNews> news;
        std::optional<std::string> json;  // none: no news.json
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {SharedNews{"  ", " \t\n"}, std::nullopt},
        {SharedNews{"", "Only a body"}, "{\n  \"body\": \"Only a body\",\n  \"title\": \"\"\n}"},
        {SharedNews{" Big \"news\" ", ""},
         "{\n  \"body\": \"\",\n  \"title\": \" Big \\\"news\\\" \"\n}"},
    };
    for (const Case& c : cases) {
        Instance inst = instance();
        SharePackParams params;
        params.news = c.news;
        // Set in every case, including the first, which expects no file: a news address alone does
        // not produce news.json.
        params.news_url = "https://example.invalid/news";
        inst.share = share_with(params);
        auto pack = build_share_pack_files(core_, platform::load_endpoints(data_), id_, inst,
                                           packwiz_config("export-1"));
        ASSERT_TRUE(pack) << pack.error().message();
        const ShareFile* news = find_file(*pack, "news.json");
        // Presence is compared first, so past this line a found file always has an expected text
        // to compare with.
        ASSERT_EQ(news != nullptr, c.json.has_value()) << (c.news ? c.news->body : "(no post)");
        if (!news) continue;
        EXPECT_EQ(news->bytes, *c.json);
        // Compares addresses, not contents: the post has to be the very last entry, after
        // everything the writer made.
        EXPECT_EQ(&pack->files.back(), news);
    }
}

// The icon is stored as a data URL and has to come out as the decoded bytes. Signing is switched
// on with the format left empty, which exercises the default format.
TEST_F(SharePackFilesTest, IconAndSignedUnsupFiles) {
    ASSERT_TRUE(modify_instance(data_, id_, [](Instance& i) {
        i.icon = "data:image/png;base64," + platform::encode_base64("png bytes");
    }));
    ExportConfig config = packwiz_config("export-1");
    config.unsup = true;
    config.sign = true;
    auto pack =
        build_share_pack_files(core_, platform::load_endpoints(data_), id_, instance(), config);
    ASSERT_TRUE(pack) << pack.error().message();
    const std::vector<std::string> paths = paths_of(*pack);
    // Only the first five paths are compared, so files after them do not matter here; the
    // signature and unsup.toml come ahead of the pack's own files.
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 5),
              (std::vector<std::string>{"unsup.sig", "unsup.toml", "pack.toml", "index.toml",
                                        "icon.png"}));
    EXPECT_EQ(find_file(*pack, "icon.png")->bytes, "png bytes");
    EXPECT_TRUE(find_file(*pack, "unsup.sig")
                    ->bytes.starts_with("untrusted comment:"));  // signify by default
}

// The four stored configurations are arranged so that each wrong choice gives a different id:
// "export-1" is not packwiz, "export-2" is the share's own in another format, and "export-4" is
// packwiz but not the first.
TEST_F(SharePackFilesTest, ShareExportConfigChoosesOrMakesOne) {
    ExportConfig modrinth = packwiz_config("export-1");
    modrinth.format = ExportFormat::Modrinth;
    ExportConfig own = packwiz_config("export-2");
    own.format = ExportFormat::Curseforge;
    ExportConfig first_packwiz = packwiz_config("export-3");
    ExportConfig second_packwiz = packwiz_config("export-4");
    ASSERT_TRUE(save_export_configs(data_, id_, {modrinth, own, first_packwiz, second_packwiz}));

    struct Case {
        std::optional<std::string> share_config;  // none: not shared
        std::string expected;
    };
    // Ids are compared exactly. " export-2" with its leading space matches nothing, so like the
    // unknown "export-9" it falls back to the first packwiz configuration.
    const std::vector<Case> cases{
        {"export-2", "export-2"},  // the share's own, whatever its format
        {"export-9", "export-3"},
        {" export-2", "export-3"},
        {std::nullopt, "export-3"},
    };
    for (const Case& c : cases) {
        Instance inst = instance();
        if (c.share_config) inst.share = share_with({}, *c.share_config);
        auto config = share_export_config(core_, id_, inst);
        ASSERT_TRUE(config) << config.error().message();
        EXPECT_EQ(config->id, c.expected) << c.share_config.value_or("(not shared)");
    }
    // Still the four saved above: finding an existing configuration must not store another.
    EXPECT_EQ(load_export_configs(data_, id_).size(), 4u);
}

// With only a Modrinth configuration stored and a share id that matches nothing, both lookups fail
// and a default has to be made.
TEST_F(SharePackFilesTest, ShareExportConfigStoresANewDefault) {
    UserItem on = content_testing::item("mods/on.jar", "On", "MA");
    write_index({on});
    put_jar("mods/on.jar");
    put("kubejs/k.js", "k");
    ExportConfig modrinth = packwiz_config("export-1");
    modrinth.format = ExportFormat::Modrinth;
    ASSERT_TRUE(save_export_configs(data_, id_, {modrinth}));

    Instance inst = instance();
    // Differs from the stored "export-1" by one trailing character, so a prefix match would
    // wrongly find that one.
    inst.share = share_with({}, "export-1x");
    auto made = share_export_config(core_, id_, inst);
    ASSERT_TRUE(made) << made.error().message();
    // The id and creation time are filled in on storing, so they are checked by form only and not
    // against fixed values.
    EXPECT_TRUE(made->id.starts_with("export-")) << made->id;
    EXPECT_NE(made->id, "export-1");
    EXPECT_NE(made->created_at, 0u);
    EXPECT_EQ(made->name, "My Pack (shared)");
    EXPECT_EQ(made->format, ExportFormat::Packwiz);
    EXPECT_EQ(made->pack_name, "My Pack");
    EXPECT_EQ(made->author, "");
    EXPECT_EQ(made->version, "1.0.0");
    // The mod is selected as a single jar, and the folders "kubejs" and "mods" as files to
    // include.
    EXPECT_EQ(made->selection,
              (ExportSelection{{"mods/on.jar"}, {"kubejs", "mods"}, {}, {}, {}, {}}));
    EXPECT_FALSE(made->unsup || made->sign);
    EXPECT_EQ(made->sign_format, "");
    const auto stored = load_export_configs(data_, id_);
    ASSERT_EQ(stored.size(), 2u);
    // The new configuration goes after the existing one, and the value returned equals what was
    // stored, id included.
    EXPECT_EQ(stored[1], *made);

    // Asked again, the stored one is the first packwiz configuration.
    auto again = share_export_config(core_, id_, inst);
    ASSERT_TRUE(again);
    // The share still names "export-1x", so the second call gets here through the packwiz lookup;
    // without it each call would add another default.
    EXPECT_EQ(*again, *made);
    EXPECT_EQ(load_export_configs(data_, id_).size(), 2u);
}

// The cut-off JSON makes the default selection fail, which has to happen before anything is
// stored.
TEST_F(SharePackFilesTest, ShareExportConfigFailureStoresNothing) {
    test_kit::write_file(folder() / "packwiz.json", "{");
    auto made = share_export_config(core_, id_, instance());
    EXPECT_FALSE(made);
    EXPECT_TRUE(load_export_configs(data_, id_).empty());
    // Checks the file itself, because an empty list is also what loading gives when there is no
    // file.
    EXPECT_FALSE(fs::exists(folder() / "export_configs.json"));
}

}  // namespace
}  // namespace vexora
