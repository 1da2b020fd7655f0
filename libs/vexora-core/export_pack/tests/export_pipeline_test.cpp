/*
 * Runs whole exports against a sandboxed instance and a fake platform server, then opens the
 * written archives to see what ended up in them. Tests change the stored instance, go through
 * export_with_selection, run_export_config or export_modpack, and read the result back from
 * Downloads with read_zip. Other tests call the steps behind an export directly: completing the
 * header, fetching the icon and building the default selection. Files pile up in Downloads within
 * a test, so expected file names depend on the order of the exports. Signed exports also share one
 * key stored for the instance, which the first of them creates and later ones load again.
 */
#include "vexora-core/export_pack/export_pipeline.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "packwiz/signing/public_key.hpp"
#include "packwiz/signing/signing_keys.hpp"
#include "platform/base64.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/content/tests/content_instance.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using content_testing::ContentInstance;

// The entries of a zip on disk, by name.
std::map<std::string, std::string> read_zip(const fs::path& file) {
    // A map loses the entry order, and a repeated name keeps only the bytes of its last entry, so
    // this reader suits checks of presence and content, not of order or duplicates.
    std::map<std::string, std::string> entries;
    // The deleter frees the reader on both return paths, including the early one below.
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(),
                                                                  archive_read_free);
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), file.c_str(), 1 << 16) != ARCHIVE_OK) {
        // ASSERT_ macros need a void function, so the failure is recorded by hand. The caller then
        // gets an empty map, on which contains() is false and at() throws.
        ADD_FAILURE() << "cannot open " << file;
        return entries;
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        std::string bytes;
        char block[8192];
        la_ssize_t got = 0;
        // libarchive returns 0 at the end of an entry and a negative value on an error. Either
        // ends the loop, and the cast is only reached with a positive count.
        while ((got = archive_read_data(reader.get(), block, sizeof block)) > 0)
            bytes.append(block, static_cast<std::size_t>(got));
        entries[archive_entry_pathname(entry)] = std::move(bytes);
    }
    return entries;
}

// Derives the public key from the stored seed, writes it as text and parses that text again, so
// the key's text form is exercised along with the signature. The signature is checked against the
// bytes of pack.toml alone. The contains() calls come before at(), so a pack without either entry
// gives false instead of an exception.
bool signature_verifies(const StoredUnsupKey& key, bool signify,
                        const std::map<std::string, std::string>& pack) {
    auto parsed =
        packwiz::parse_public_key(packwiz::public_key_text(key.seed, key.key_id, signify));
    return parsed && pack.contains("pack.toml") && pack.contains("unsup.sig") &&
           packwiz::verify_unsup_signature(*parsed, pack.at("pack.toml"), pack.at("unsup.sig"));
}

// Adds to the content fixture a running fake server, a Downloads folder in the sandbox home and an
// instance named "My Pack!". The space and the exclamation mark are there so that the file name
// has to differ from the instance name.
class ExportPipeline : public ContentInstance {
protected:
    // The base SetUp runs first because the sandbox and the data folder used here are inherited
    // from it. Endpoints are loaded from data_ at each export, so they have to be written before a
    // test starts one.
    void SetUp() override {
        ContentInstance::SetUp();
        ASSERT_TRUE(fake_.start());
        fake_.write_endpoints(data_);
        fs::create_directories(downloads());
        make_record(false);
        change([](Instance& i) { i.name = "My Pack!"; });
    }
    fs::path downloads() const { return sandbox_->home() / "Downloads"; }
    // The assertion returns only from this helper. A failed edit marks the test as failed, but the
    // test body carries on with the unchanged instance.
    void change(const std::function<void(Instance&)>& edit) {
        ASSERT_TRUE(modify_instance(data_, id_, edit));
    }
    // Dereferences the loaded value unchecked, so the instance must exist on disk. The result is a
    // copy: edits to it stay in memory unless they go through change().
    Instance instance() const { return *load_instance(data_, id_); }
    // Exports with an empty selection, so the pack holds only what the writer generates. The
    // default header is present but blank, which differs from std::nullopt: with a blank header
    // the pack's name stays empty, with no header it becomes the instance's name.
    CoreResult<std::string> export_as(std::string_view format,
                                      std::optional<ExportMeta> header = ExportMeta{},
                                      bool unsup = false, bool sign = false,
                                      std::string_view sign_format = "") {
        return export_with_selection(core_, platform::load_endpoints(data_), id_, format,
                                     ExportSelection{}, std::move(header), unsup, sign,
                                     sign_format);
    }
    // Looks for the key on disk rather than asking the exporter, so a key made for an export that
    // did not need one is noticed.
    bool has_key_file() const { return fs::exists(*unsup_signing_path(data_, id_)); }

    fixture::FakePlatform fake_;
};

// The cases share one Downloads folder and build on each other, so reordering them changes the
// expected names.
TEST_F(ExportPipeline, FormatTextsAndTheFileNamedFromTheInstance) {
    struct Case {
        std::string format;
        std::string result;  // file name in Downloads, or the error
        std::string index;   // the entry that tells the form
    };
    // "My Pack!" becomes "My-Pack". Format texts are trimmed and matched without regard to case,
    // so " Modrinth " and "MRPACK" both write a .mrpack, and the second finds the name taken and
    // gets " (1)". Packwiz shares the .zip extension with CF, so it collides with the first case
    // in the same way. A refused text is quoted in the error as given.
    const std::vector<Case> cases{
        {"CF", "My-Pack.zip", "manifest.json"},
        {" Modrinth ", "My-Pack.mrpack", "modrinth.index.json"},
        {"MRPACK", "My-Pack (1).mrpack", "modrinth.index.json"},
        {"packwiz", "My-Pack (1).zip", "pack.toml"},
        {"zip", "modpack error: unknown export format 'zip'", ""},
        {"", "modpack error: unknown export format ''", ""},
    };
    for (const Case& c : cases) {
        auto written = export_as(c.format);
        // An empty index marks a case that must be refused; its result field then holds the error
        // message instead of a file name.
        if (c.index.empty()) {
            ASSERT_FALSE(written) << c.format;
            EXPECT_EQ(written.error().message(), c.result);
            continue;
        }
        ASSERT_TRUE(written) << c.format << ": " << written.error().message();
        EXPECT_EQ(fs::path(*written), downloads() / c.result);
        EXPECT_TRUE(read_zip(*written).contains(c.index)) << c.format;
    }
    // The file takes the instance's name; the pack's own name stays as given.
    const auto index =
        nlohmann::json::parse(read_zip(downloads() / "My-Pack.mrpack").at("modrinth.index.json"));
    EXPECT_EQ(index.at("name"), "");

    // The format is valid here, so the error can only come from the unknown instance.
    auto missing = export_with_selection(core_, platform::load_endpoints(data_), "ghost", "mrpack",
                                         {}, std::nullopt, false, false, "");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "instance 'ghost' was not found");
    // Four cases succeeded, so four files exist. The two refused formats and the unknown instance
    // must not have left an empty or partial file.
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads()), fs::directory_iterator()), 4);
}

// Covers which blank header fields are filled from the instance, and that a given pack name also
// decides the file name.
TEST_F(ExportPipeline, TheHeaderIsCompletedFromTheInstance) {
    change([](Instance& i) {
        i.loader = LoaderKind::Fabric;
        i.loader_version = LoaderVersion::exact("0.15.7");
    });
    // No header: the instance's own; a header with blanks: its name kept, the rest filled in.
    for (const std::optional<ExportMeta>& header :
         {std::optional<ExportMeta>{},
          std::optional<ExportMeta>{ExportMeta{"Given", "", "", "", "", {}}}}) {
        auto written = export_as("mrpack", header);
        ASSERT_TRUE(written) << written.error().message();
        const auto index = nlohmann::json::parse(read_zip(*written).at("modrinth.index.json"));
        EXPECT_EQ(index.at("name"), header ? "Given" : "My Pack!");
        // Both rounds expect the same object, because the given header leaves the Minecraft
        // version and the loader blank. Comparing the whole object also catches a dependency too
        // many.
        EXPECT_EQ(index.at("dependencies"),
                  (nlohmann::json{{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.7"}}));
    }
    EXPECT_TRUE(fs::exists(downloads() / "Given.mrpack"));
}

// An exact loader version wins over the installed state. A stable or unstable channel names no
// number, so the version comes from packwiz.json, and without a usable value there it stays empty.
TEST_F(ExportPipeline, PackMetaTakesTheLoaderVersionFromTheInstall) {
    struct Case {
        LoaderKind loader;
        LoaderVersion version;
        std::optional<std::string> state;  // packwiz.json's neoforge_version, none: no file
        std::string loader_text;
        std::optional<std::string> expected;
    };
    // Fabric pinned to 0.15.7 ignores the 21.1.5 on disk, while Quilt on the unstable channel
    // takes 21.1.5 from neoforge_version: the field is read whatever the loader is. A missing file
    // and an empty string both end as no version.
    const std::vector<Case> cases{
        {LoaderKind::Fabric, LoaderVersion::exact("0.15.7"), "21.1.5", "fabric", "0.15.7"},
        {LoaderKind::NeoForge, LoaderVersion::stable(), "21.1.5", "neoforge", "21.1.5"},
        {LoaderKind::Quilt, LoaderVersion::unstable(), "21.1.5", "quilt", "21.1.5"},
        {LoaderKind::Forge, LoaderVersion::stable(), std::nullopt, "forge", std::nullopt},
        {LoaderKind::Vanilla, LoaderVersion::stable(), "", "vanilla", std::nullopt},
    };
    for (const Case& c : cases) {
        // Clears the state of the previous case; otherwise the Forge case, which needs no file at
        // all, would still read 21.1.5.
        fs::remove(folder() / "packwiz.json");
        if (c.state) {
            packwiz::Manifest manifest;
            manifest.neoforge_version = c.state;
            test_kit::write_file(folder() / "packwiz.json", packwiz::manifest_text(manifest));
        }
        // Loader and version are changed on a copy only. The function takes them from its argument
        // and uses data_ to find the install.
        Instance inst = instance();
        inst.loader = c.loader;
        inst.loader_version = c.version;
        const ExportMeta meta = pack_meta_for_export(data_, inst);
        // The author stays blank and the pack version is 1.0.0 in every case, since the instance
        // supplies neither here.
        EXPECT_EQ(meta, (ExportMeta{"My Pack!", "", "1.0.0", "1.20.1", c.loader_text, c.expected}))
            << c.loader_text;
    }
}

// A signature needs three things at once: the packwiz format, unsup and sign. The first half
// leaves out one of them at a time, the second half meets them all and follows the key through two
// exports.
TEST_F(ExportPipeline, OnlyASignedUnsupPackwizExportMakesAKeyAndReusesIt) {
    struct Unsigned {
        std::string format;
        bool unsup;
    };
    // All three rounds ask for a signature. The first lacks unsup, the other two have the wrong
    // format, and in none may a key appear as a side effect.
    for (const Unsigned& c :
         std::vector<Unsigned>{{"packwiz", false}, {"mrpack", true}, {"cf", true}}) {
        auto written = export_as(c.format, ExportMeta{}, c.unsup, true, "ed25519");
        ASSERT_TRUE(written) << written.error().message();
        EXPECT_FALSE(read_zip(*written).contains("unsup.sig")) << c.format;
        EXPECT_FALSE(read_zip(*written).contains("unsup.toml")) << c.format;
        EXPECT_FALSE(has_key_file()) << c.format;
    }

    // The sign format is trimmed and compared without regard to case, like the export format.
    auto first = export_as("packwiz", ExportMeta{}, true, true, " ED25519 ");
    ASSERT_TRUE(first) << first.error().message();
    const auto key = load_unsup_key(data_, id_);
    ASSERT_TRUE(key);
    const auto first_pack = read_zip(*first);
    // A raw Ed25519 signature is 64 bytes long, which tells this form from the signify text
    // checked below.
    EXPECT_EQ(first_pack.at("unsup.sig").size(), 64u);
    EXPECT_TRUE(signature_verifies(*key, false, first_pack));

    // An empty sign format selects signify. The key stored by the first export has to serve this
    // form as well.
    auto second = export_as("packwiz", ExportMeta{}, true, true, "");
    ASSERT_TRUE(second) << second.error().message();
    // If the key were made anew, packs signed earlier would no longer verify against the
    // instance's current public key.
    EXPECT_EQ(load_unsup_key(data_, id_), key);
    const auto second_pack = read_zip(*second);
    EXPECT_TRUE(second_pack.at("unsup.sig").starts_with("untrusted comment:"));
    EXPECT_TRUE(signature_verifies(*key, true, second_pack));

    // unsup without a signature: the unsup files, no unsup.sig.
    auto plain = export_as("packwiz", ExportMeta{}, true, false, "");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(read_zip(*plain).contains("unsup.toml"));
    EXPECT_FALSE(read_zip(*plain).contains("unsup.sig"));
}

// Icon sources are tried first as bytes, then through the image cache, then as part of an export.
// File icons count only when they really lie inside the data folder.
TEST_F(ExportPipeline, IconBytes) {
    test_kit::write_file(data_ / "branding/icon.png", "inside");
    test_kit::write_file(root_ / "outside.png", "outside");
    fs::create_directories(data_ / "links");
    // The link itself sits in the data folder but its target does not. It must give no bytes, so
    // comparing path prefixes without resolving links would not be enough.
    fs::create_symlink(root_ / "outside.png", data_ / "links/out.png");
    fake_.serve("/files/icon.png", "from the web");

    struct Case {
        std::optional<std::string> icon;
        std::optional<std::string> bytes;
    };
    // The base64 marker is matched in either case, and without it the data is percent-decoded, so
    // "a%20b" gives "a b"; the media type need not be an image. Bad base64 or a missing comma
    // gives nothing. A path with ".." is accepted as long as it ends inside the data folder. A
    // missing file and a failed download give nothing rather than an error.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"builtin:grass", std::nullopt},
        {"data:image/png;base64," + platform::encode_base64("png bytes"), "png bytes"},
        {"data:image/png;BASE64," + platform::encode_base64("png"), "png"},
        {"data:text/plain,a%20b", "a b"},
        {"data:image/png;base64,not base64!", std::nullopt},
        {"data:image/png;base64", std::nullopt},
        {(data_ / "branding/icon.png").string(), "inside"},
        {(data_ / "branding/../branding/icon.png").string(), "inside"},
        {(root_ / "outside.png").string(), std::nullopt},
        {(data_ / "links/out.png").string(), std::nullopt},
        {(data_ / "branding/none.png").string(), std::nullopt},
        {fake_.base() + "/files/icon.png", "from the web"},
        {fake_.base() + "/files/missing.png", std::nullopt},
    };
    for (const Case& c : cases) {
        Instance inst = instance();
        inst.icon = c.icon;
        EXPECT_EQ(cached_icon_bytes(data_, inst), c.bytes) << c.icon.value_or("(none)");
    }
    // The web icon now comes from the image cache.
    fake_.clear_log();
    Instance web = instance();
    web.icon = fake_.base() + "/files/icon.png";
    EXPECT_EQ(cached_icon_bytes(data_, web), "from the web");
    EXPECT_EQ(fake_.count("/files/icon.png"), 0);

    // An icon that cannot be had leaves the pack without one; an export still succeeds.
    for (const Case& c :
         std::vector<Case>{{fake_.base() + "/files/missing.png", std::nullopt},
                           {"builtin:grass", std::nullopt},
                           {"data:image/png;base64," + platform::encode_base64("png"), "png"}}) {
        // Here the icon is saved to the instance, because the export loads the instance from disk
        // instead of taking one as an argument.
        change([&](Instance& i) { i.icon = c.icon; });
        auto written = export_as("mrpack");
        ASSERT_TRUE(written) << written.error().message();
        const auto pack = read_zip(*written);
        // The entry has to be absent, not present and empty, when there are no bytes.
        EXPECT_EQ(pack.contains("icon.png"), c.bytes.has_value()) << *c.icon;
        if (c.bytes) {
            EXPECT_EQ(pack.at("icon.png"), *c.bytes);
        }
    }
}

// Follows a saved configuration from lookup to signed pack, and fixes the order of the two
// lookups: first the configuration, then the instance.
TEST_F(ExportPipeline, RunExportConfig) {
    // Unknown before the instance is looked at, even for an instance that does not exist.
    for (const std::string instance : {"ghost", "inst"}) {
        auto missing = run_export_config(core_, platform::load_endpoints(data_), instance, "nope");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().message(), "modpack error: export config 'nope' not found");
    }

    // sign_format is left at its default, on which the signature check at the end relies.
    ExportConfig config;
    config.id = "export-1";
    config.format = ExportFormat::Packwiz;
    config.pack_name = "Saved Pack";
    config.version = "3.0";
    config.unsup = true;
    config.sign = true;
    // Selecting a folder brings in the files below it, so "config" puts config/a.txt into the
    // pack.
    config.selection.files = {"config"};
    put("config/a.txt", "setting");
    ASSERT_TRUE(save_export_configs(data_, id_, {config}));
    // Configurations can be saved for an instance that does not exist. With this one found, the
    // run gets as far as the instance and fails there instead.
    ASSERT_TRUE(save_export_configs(data_, "ghost", {config}));

    auto ghost = run_export_config(core_, platform::load_endpoints(data_), "ghost", "export-1");
    ASSERT_FALSE(ghost);
    EXPECT_EQ(ghost.error().message(), "instance 'ghost' was not found");

    auto written = run_export_config(core_, platform::load_endpoints(data_), id_, "export-1");
    ASSERT_TRUE(written) << written.error().message();
    // The file is named after the configuration's pack_name, "Saved Pack", and not after the
    // instance.
    EXPECT_EQ(fs::path(*written), downloads() / "Saved-Pack.zip");
    const auto pack = read_zip(*written);
    EXPECT_EQ(pack.at("config/a.txt"), "setting");
    EXPECT_NE(pack.at("pack.toml").find("3.0"), std::string::npos);
    // An empty sign_format signs in the signify form.
    const auto key = load_unsup_key(data_, id_);
    ASSERT_TRUE(key);
    EXPECT_TRUE(pack.at("unsup.sig").starts_with("untrusted comment:"));
    EXPECT_TRUE(signature_verifies(*key, true, pack));
}

// Goes through three states of the install: no platform content, one enabled and one disabled
// item, and a state file that cannot be parsed.
TEST_F(ExportPipeline, DefaultSelection) {
    // Without platform content: no mods, the top-level entries ticked by default.
    put_jar("mods/loose.jar");
    put("resourcepacks/r.zip", "r");
    put("config/mods/nested.txt", "n");
    put("options.txt", "o");
    auto bare = default_export_selection(context());
    ASSERT_TRUE(bare);
    // Only mods and resourcepacks are ticked. config and options.txt exist but are not, and the
    // folder named mods inside config does not add an entry.
    EXPECT_EQ(*bare, (ExportSelection{{}, {"mods", "resourcepacks"}, {}, {}, {}, {}}));

    // Disabled platform items are left out; files never name a node below the top level.
    UserItem disabled = content_testing::item("mods/b.jar", "B", "MB");
    write_index({content_testing::item("mods/a.jar", "A", "MA"), disabled});
    put_jar("mods/a.jar");
    // Only the name with the .disabled suffix exists on disk, although the index lists mods/b.jar.
    // That is what makes the item count as disabled.
    put_jar("mods/b.jar.disabled");
    put("kubejs/k.js", "k");
    auto selection = default_export_selection(context());
    ASSERT_TRUE(selection);
    EXPECT_EQ(
        *selection,
        (ExportSelection{{"mods/a.jar"}, {"kubejs", "mods", "resourcepacks"}, {}, {}, {}, {}}));

    // A broken packwiz.json makes the whole call fail, so a damaged state is not taken for an
    // instance without mods.
    test_kit::write_file(folder() / "packwiz.json", "{");
    EXPECT_FALSE(default_export_selection(context()));
}

// Checks that the default selection reaches the written pack, using the CurseForge form because
// its manifest shows the chosen mods as plain numbers.
TEST_F(ExportPipeline, ExportModpackUsesTheDefaultSelection) {
    UserItem on = content_testing::item("mods/on.jar", "On");
    on.source = "curseforge";
    on.curseforge_id = 10;
    on.curseforge_file = 20;
    // The copy keeps project 10 and differs in the file id, so 20 or 21 in the manifest tells
    // which of the two was exported.
    UserItem off = on;
    off.path = "mods/off.jar";
    off.filename = "off.jar";
    off.curseforge_file = 21;
    write_index({on, off});
    put_jar("mods/on.jar");
    put_jar("mods/off.jar.disabled");
    put("kubejs/k.js", "k");
    put("options.txt", "o");

    auto written = export_modpack(core_, platform::load_endpoints(data_), id_, "cf");
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(fs::path(*written), downloads() / "My-Pack.zip");
    const auto pack = read_zip(*written);
    const auto manifest = nlohmann::json::parse(pack.at("manifest.json"));
    ASSERT_EQ(manifest.at("files").size(), 1u);
    EXPECT_EQ(manifest.at("files")[0].at("fileID"), 20);
    EXPECT_EQ(pack.at("overrides/kubejs/k.js"), "k");
    // options.txt exists in the game folder but is not part of the default selection, in contrast
    // to the kubejs folder.
    EXPECT_FALSE(pack.contains("overrides/options.txt"));

    auto refused = export_modpack(core_, platform::load_endpoints(data_), id_, "zip");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "modpack error: unknown export format 'zip'");
}

}  // namespace
}  // namespace vexora
