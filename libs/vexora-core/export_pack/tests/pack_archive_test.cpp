// The pack archives of one fixture instance in all three forms, read back with libarchive, the
// raw zip directory and the project's own readers: entry order and names, Deflate, mode 0644
// and one time stamp, the index documents, the edge cases of the Modrinth and CurseForge forms,
// signatures, identical bytes for identical input whatever the locale, and paths that would
// climb out.
#include "vexora-core/export_pack/pack_archive.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/pack_file.hpp"
#include "packwiz/formats/unsup_file.hpp"
#include "packwiz/signing/public_key.hpp"
#include "packwiz/signing/signing_keys.hpp"
#include "packwiz/state/manifest.hpp"
#include "platform/endpoints.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/export_pack/pack_zip.hpp"
#include "vexora-core/modpack/cf_manifest.hpp"
#include "vexora-core/modpack/mrpack_index.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An even number of seconds, so the stamp also fits the two-second steps of the DOS time field in
// a zip.
constexpr std::time_t kStamp = 1'700'000'000;
// The same moment in the type build_pack_archive takes; PackZip::create is given the plain number.
const ArchiveStamp kWhen = std::chrono::system_clock::from_time_t(kStamp);
// The hex escape ends at the P, which is not a hex digit, so the first byte is 0x89. That byte
// cannot start a UTF-8 character, so the icon has to pass through as raw bytes.
const std::string kIcon = "\x89PNG not really";

// Reading back -------------------------------------------------------------------------------

struct ReadEntry {
    std::string name;
    std::string bytes;
    std::time_t mtime = 0;
    int perm = 0;
    int filetype = 0;
    bool has_uid = false;  // an owner field the reader found
};

// Keeps entries in archive order and keeps duplicates, because both are checked. Errors are
// thrown, which GoogleTest reports as a failure of the running test.
std::vector<ReadEntry> read_zip(const fs::path& file) {
    std::vector<ReadEntry> out;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, file.c_str(), 10240) != ARCHIVE_OK) {
        // The text belongs to the reader, so it is copied before the reader is freed.
        std::string text = archive_error_string(a);
        archive_read_free(a);
        throw std::runtime_error(text);
    }
    archive_entry* entry = nullptr;
    int r = 0;
    while ((r = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
        ReadEntry e;
        e.name = archive_entry_pathname(entry);
        e.mtime = archive_entry_mtime(entry);
        e.perm = static_cast<int>(archive_entry_perm(entry));
        e.filetype = static_cast<int>(archive_entry_filetype(entry));
        // libarchive reports 0 when an entry has no owner, so an explicitly stored owner 0 looks
        // the same as none.
        e.has_uid = archive_entry_uid(entry) != 0 || archive_entry_gid(entry) != 0;
        char buffer[8192];
        for (la_ssize_t got; (got = archive_read_data(a, buffer, sizeof buffer)) > 0;)
            e.bytes.append(buffer, static_cast<std::size_t>(got));
        out.push_back(std::move(e));
    }
    // Only ARCHIVE_EOF counts as a proper end. A warning or an error also leaves the loop and must
    // not pass as a shorter archive. The status is saved first so that the reader can be freed
    // before the throw.
    const bool clean = r == ARCHIVE_EOF;
    archive_read_free(a);
    if (!clean) throw std::runtime_error("archive does not read to its end");
    return out;
}

std::vector<std::string> names_of(const std::vector<ReadEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

// Returns the first match. The marker for an absent entry makes a comparison fail with a readable
// text, and it is not valid JSON, so parsing it throws.
std::string entry_bytes(const std::vector<ReadEntry>& entries, std::string_view name) {
    for (const auto& e : entries)
        if (e.name == name) return e.bytes;
    return "<missing>";
}

// Every entry deflated, a regular file of mode 0644, stamped kStamp, without owner ids.
void expect_deterministic_entries(const fs::path& file) {
    for (const auto& e : read_zip(file)) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.mtime, kStamp);
        EXPECT_EQ(e.perm, 0644);
        EXPECT_EQ(e.filetype, AE_IFREG);
        EXPECT_FALSE(e.has_uid);
    }
    for (const auto& e : test_kit::zip_headers(test_kit::contents(file))) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.method, 8u);  // Deflate
        // 0100000 marks a regular file and 0644 holds the permissions; the raw field contains
        // both.
        EXPECT_EQ(e.unix_mode, 0100644u);
    }
}

// The fixture ---------------------------------------------------------------------------------

std::string version_json(const std::string& id, const std::string& project) {
    return json{{"id", id},
                {"project_id", project},
                {"version_number", "1.0"},
                {"game_versions", {"1.20.1"}},
                {"loaders", {"fabric"}},
                {"files",
                 {{{"url", "https://cdn.example/" + id + ".jar"},
                   {"filename", id + ".jar"},
                   {"primary", true},
                   {"hashes", {{"sha1", "s1-" + id}, {"sha512", "s512-" + id}}}}}},
                {"dependencies", json::array()}}
        .dump();
}

// The file name is taken from path before path is moved into the item; the other way round it
// would come out of a moved-from string.
UserItem user_item(std::string name, std::string path, std::string source) {
    UserItem item;
    item.name = std::move(name);
    item.filename = fs::path(path).filename().string();
    item.path = std::move(path);
    item.category = "mods";
    item.source = std::move(source);
    return item;
}

// The pack-state counterpart of user_item, with the same order of reading path before moving it.
packwiz::ManagedMod managed(std::string name, std::string path, std::string source) {
    packwiz::ManagedMod mod;
    mod.name = std::move(name);
    mod.filename = fs::path(path).filename().string();
    mod.path = std::move(path);
    mod.side = "both";
    mod.category = "mods";
    mod.source = std::move(source);
    return mod;
}

// One instance that has each kind of source at once: a Modrinth mod, a CurseForge mod and a local
// jar from the content index, plus pack-state rows with a climbing path or without a jar. Tests
// vary the selection, header and format but not the files.
class PackArchiveTest : public ::testing::Test {
protected:
    // The steps depend on each other: the server's address goes into endpoints.json, and the game
    // folder is derived from core.data_dir, so both must be set before the files are written.
    void SetUp() override {
        ASSERT_TRUE(fake.start());
        fake.answer("/modrinth/v2/version/mrv1",
                    test_kit::Answer::json(version_json("mrv1", "AANobbMI")));
        // Would make the climbing item an index entry, were its path not refused.
        fake.answer("/modrinth/v2/version/mrv2",
                    test_kit::Answer::json(version_json("mrv2", "EVIL")));
        core.data_dir = dir.path() / "data";
        test_kit::write_file(core.data_dir / "endpoints.json",
                             fmt::format(R"({{"modrinth_api":"{}/modrinth"}})", fake.base()));
        // The context only points to core, which works because both are members of the same
        // fixture and live equally long.
        context.instance_id = "inst";
        context.core = &core;

        game = *game_dir(core.data_dir, "inst");
        test_kit::write_file(game / "mods/sodium.jar", "sodium bytes");
        test_kit::write_file(game / "mods/jei.jar", "jei bytes");
        test_kit::write_file(game / "mods/local.jar", "local bytes");
        test_kit::write_file(game / "config/a.toml", "a = 1\n");
        test_kit::write_file(game / "config/sub/b.json", "{}\n");
        // It lies inside the selected config folder. Opening a FIFO for reading blocks while
        // nobody writes to it, so an exporter that treated it as a file would hang.
        ASSERT_EQ(::mkfifo((game / "config/fifo").c_str(), 0644), 0);
        test_kit::write_file(game / "options.txt", "fov:90\n");
        // The logs folder is named in full_selection on purpose: selecting it is not enough to get
        // it into a pack.
        test_kit::write_file(game / "logs/latest.log", "private log\n");
        test_kit::write_file(game / "icon.png", "a game-folder icon.png");
        // This is the file that "../escape.jar" reaches from the game folder. Since it exists,
        // leaving it out must be due to its path.
        test_kit::write_file(core.data_dir / "instances/inst/escape.jar",
                             "outside the game folder");

        // Each item has the ids of just one platform, so each form can refer to only one of the
        // two mods and has to embed the other, except packwiz, which can refer to both.
        UserItem sodium = user_item("Sodium", "mods/sodium.jar", "modrinth");
        sodium.modrinth_id = "AANobbMI";
        sodium.modrinth_version = "mrv1";
        UserItem jei = user_item("JEI", "mods/jei.jar", "curseforge");
        jei.curseforge_id = 238222;
        jei.curseforge_file = 4712866;
        ASSERT_TRUE(
            save_user_content(context, {sodium, jei, user_item("Local", "mods/local.jar", "")}));

        // The pack state names files too, and nothing checks them when it is written.
        packwiz::ManagedMod escape = managed("Escape", "../escape.jar", "modrinth");
        escape.modrinth_id = "EVIL";
        escape.modrinth_version = "mrv2";
        // Neither gone_cf nor gone_mr has a jar on disk. Both have full ids, which lets the edge
        // cases show which form still refers to such a mod.
        packwiz::ManagedMod gone_cf = managed("Gone CF", "mods/gonecf.jar", "curseforge");
        gone_cf.curseforge_id = 111;
        gone_cf.curseforge_file = 222;
        packwiz::ManagedMod gone_mr = managed("Gone MR", "mods/gonemr.jar", "modrinth");
        gone_mr.modrinth_id = "GONE";
        gone_mr.modrinth_version = "mrv3";
        packwiz::Manifest state;
        state.mods = {escape, gone_cf, gone_mr};
        ASSERT_TRUE(packwiz::save_manifest(state, *packwiz_state_path(core.data_dir, "inst")));
    }

    // Lists the mods in an order other than by name, so the archives show that the listing decides
    // the order. It also names two things that must be left out: the climbing item and the logs.
    static ExportSelection full_selection() {
        ExportSelection s;
        s.mods = {"mods/sodium.jar", "mods/jei.jar", "mods/local.jar", "../escape.jar"};
        s.files = {"config", "options.txt", "logs"};
        return s;
    }
    static ExportMeta header() {
        return {.name = "My Pack",
                .author = "me",
                .version = "2.0",
                .mc_version = "1.20.1",
                .loader = "fabric",
                .loader_version = "0.15.11"};
    }

    // Builds into the temporary folder with the fixed icon and stamp. EXPECT is used because a
    // function with a return value cannot use ASSERT; after a failed build the path is still
    // returned, and reading it then throws. Reusing a name replaces the archive from the previous
    // call.
    fs::path build(ExportFormat format, const ExportSelection& selection, const ExportMeta& meta,
                   const UnsupSigner& signer = {}, std::string_view name = "pack.zip") {
        const fs::path out = dir.path() / name;
        auto built = build_pack_archive(context, platform::load_endpoints(core.data_dir), format,
                                        meta, selection, kIcon, signer, out, kWhen);
        EXPECT_TRUE(built) << built.error().message();
        return out;
    }
    json document(const fs::path& zip, std::string_view name) {
        return json::parse(entry_bytes(read_zip(zip), name));
    }

    test_kit::TempDir dir;
    test_kit::ScriptedServer fake;
    CoreContext core;
    InstanceContext context;
    fs::path game;
};

// Only Sodium can be referred to here. JEI has CurseForge ids alone, so it is embedded under
// overrides next to the local jar.
TEST_F(PackArchiveTest, ModrinthPack) {
    const fs::path out = build(ExportFormat::Modrinth, full_selection(), header());
    const auto entries = read_zip(out);
    // Content listing order (by name): JEI, Local, Sodium; then the files in tree order. The
    // FIFO, the logs and the climbing item are left out.
    EXPECT_EQ(names_of(entries),
              (std::vector<std::string>{"modrinth.index.json", "icon.png", "overrides/mods/jei.jar",
                                        "overrides/mods/local.jar", "overrides/config/a.toml",
                                        "overrides/config/sub/b.json", "overrides/options.txt"}));
    EXPECT_EQ(entry_bytes(entries, "icon.png"), kIcon);
    EXPECT_EQ(entry_bytes(entries, "overrides/mods/jei.jar"), "jei bytes");
    EXPECT_EQ(entry_bytes(entries, "overrides/config/sub/b.json"), "{}\n");
    expect_deterministic_entries(out);

    const std::string text = entry_bytes(entries, "modrinth.index.json");
    const json index = json::parse(text);
    // Parsing and dumping again reproduces the text only if the writer uses the same indent and
    // key order; nlohmann's default object sorts its keys.
    EXPECT_EQ(text, index.dump(2));  // pretty, keys in byte order
    // fileSize is 12, the length of "sodium bytes" on disk, as the server's answer has no size.
    // The address and both hashes come from that answer.
    EXPECT_EQ(index, json::parse(R"({
        "dependencies": {"fabric-loader": "0.15.11", "minecraft": "1.20.1"},
        "files": [{"downloads": ["https://cdn.example/mrv1.jar"],
                   "env": {"client": "required", "server": "required"},
                   "fileSize": 12,
                   "hashes": {"sha1": "s1-mrv1", "sha512": "s512-mrv1"},
                   "path": "mods/sodium.jar"}],
        "formatVersion": 1, "game": "minecraft", "name": "My Pack", "versionId": "2.0"})"));
    // The launcher's own reader must accept what the writer produced, so export and import cannot
    // drift apart unnoticed.
    auto read = parse_mrpack_index(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->files.size(), 1u);
    EXPECT_EQ(read->files[0].path, "mods/sodium.jar");
    EXPECT_EQ(read->files[0].hashes.sha512, "s512-mrv1");
    // The path is refused before the lookup, so a climbing item does not even cause a request.
    EXPECT_EQ(fake.count("/modrinth/v2/version/mrv2"), 0);
}

// The reverse of the Modrinth form: JEI becomes a reference in the manifest and Sodium is
// embedded.
TEST_F(PackArchiveTest, CurseForgePack) {
    ExportSelection selection = full_selection();
    // The value is left at its defaults; being in the map is what makes the item optional and
    // turns "required" to false.
    selection.optional["mods/jei.jar"] = {};
    const fs::path out = build(ExportFormat::Curseforge, selection, header());
    const auto entries = read_zip(out);
    EXPECT_EQ(names_of(entries),
              (std::vector<std::string>{"manifest.json", "icon.png", "overrides/mods/local.jar",
                                        "overrides/mods/sodium.jar", "overrides/config/a.toml",
                                        "overrides/config/sub/b.json", "overrides/options.txt"}));
    EXPECT_EQ(entry_bytes(entries, "overrides/mods/sodium.jar"), "sodium bytes");
    expect_deterministic_entries(out);
    EXPECT_TRUE(fake.requests().empty());  // no network in this form

    const std::string text = entry_bytes(entries, "manifest.json");
    // The loader id joins the loader and its version with a dash: "fabric" and "0.15.11" give
    // "fabric-0.15.11".
    EXPECT_EQ(json::parse(text), json::parse(R"({
        "author": "me",
        "files": [{"fileID": 4712866, "projectID": 238222, "required": false}],
        "manifestType": "minecraftModpack", "manifestVersion": 1,
        "minecraft": {"modLoaders": [{"id": "fabric-0.15.11", "primary": true}], "version": "1.20.1"},
        "name": "My Pack", "overrides": "overrides", "version": "2.0"})"));
    auto read = parse_cf_manifest(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->files, (std::vector<CfFile>{{238222, 4712866, false}}));
    EXPECT_EQ(read->overrides, "overrides");
}

// Both platform mods become metafiles in this form, while the local jar and the config files lie
// at their own paths without an overrides folder.
TEST_F(PackArchiveTest, PackwizPack) {
    ExportSelection selection = full_selection();
    selection.files.push_back("icon.png");  // would shadow the writer's own icon.png
    const fs::path out = build(ExportFormat::Packwiz, selection, header());
    const auto entries = read_zip(out);
    const auto names = names_of(entries);
    ASSERT_GE(names.size(), 4u);
    // Only the leading entries are fixed by position; the rest are checked by name.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"pack.toml", "index.toml", "icon.png"}));
    // The icon passed to the writer wins over the selected file of the same name, and the name
    // must not be written twice.
    EXPECT_EQ(std::ranges::count(names, "icon.png"), 1);
    EXPECT_EQ(entry_bytes(entries, "icon.png"), kIcon);
    for (const auto& name : names) EXPECT_FALSE(name.contains("escape")) << name;
    EXPECT_EQ(entry_bytes(entries, "mods/local.jar"), "local bytes");
    EXPECT_EQ(entry_bytes(entries, "config/a.toml"), "a = 1\n");
    expect_deterministic_entries(out);

    auto pack = packwiz::parse_pack_toml(entry_bytes(entries, "pack.toml"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->name, "My Pack");
    EXPECT_EQ(pack->versions.fabric, "0.15.11");
    auto index = packwiz::parse_index_toml(entry_bytes(entries, "index.toml"));
    ASSERT_TRUE(index);
    std::map<std::string, bool> listed;  // file -> metafile
    for (const auto& f : index->files) listed[f.file] = f.metafile;
    // Every entry that is neither one of the two index documents nor the icon must be listed in
    // index.toml, whether it is a metafile or an embedded file.
    for (const auto& name : names) {
        if (name == "pack.toml" || name == "index.toml" || name == "icon.png") continue;
        EXPECT_TRUE(listed.contains(name)) << name;
    }
    // The metafile takes the jar's name with .pw.toml in place of .jar.
    auto sodium = packwiz::parse_metafile(entry_bytes(entries, "mods/sodium.pw.toml"));
    ASSERT_TRUE(sodium);
    EXPECT_EQ(sodium->download.hash, "s512-mrv1");
    // Both levels are optional, so they are checked before the version is read through them.
    ASSERT_TRUE(sodium->update && sodium->update->modrinth);
    EXPECT_EQ(sodium->update->modrinth->version, "mrv1");
    auto jei = packwiz::parse_metafile(entry_bytes(entries, "mods/jei.pw.toml"));
    ASSERT_TRUE(jei);
    ASSERT_TRUE(jei->update && jei->update->curseforge);
    EXPECT_EQ(jei->update->curseforge->file_id, 4712866);
}

// Runs the same pack through both signature forms with one key, and shows that the check depends
// on the content of pack.toml.
TEST_F(PackArchiveTest, SignedUnsupPackVerifiesUntilPackTomlChanges) {
    ExportSelection selection = full_selection();
    selection.flavor_groups = {
        {.id = "shaders",
         .name = "Shaders",
         .description = "",
         .side = "client",
         .choices = {{.id = "on", .name = "On", .description = "", .default_on = true},
                     {.id = "off", .name = "Off", .description = "", .default_on = false}}}};
    // Only Sodium gets a flavor, which is why unsup.toml is expected to hold exactly one metafile
    // entry below.
    selection.flavor_assignments["mods/sodium.jar"] = {"on"};
    const auto key = packwiz::generate_signing_key();
    ASSERT_TRUE(key);
    for (const auto form : {UnsupSigner::Form::Ed25519, UnsupSigner::Form::Signify}) {
        const bool signify = form == UnsupSigner::Form::Signify;
        SCOPED_TRACE(signify ? "signify" : "ed25519");
        const UnsupSigner signer{
            .seed = key->seed, .key_id = key->key_number, .form = form, .unsup = true};
        const auto entries = read_zip(build(ExportFormat::Packwiz, selection, header(), signer));
        const auto names = names_of(entries);
        ASSERT_GE(names.size(), 3u);
        // The signature is the first entry although it covers pack.toml, so that text has to be
        // final before the first entry is written.
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
                  (std::vector<std::string>{"unsup.sig", "unsup.toml", "pack.toml"}));
        auto unsup = packwiz::parse_unsup_toml(entry_bytes(entries, "unsup.toml"));
        ASSERT_TRUE(unsup);
        ASSERT_TRUE(unsup->flavor_groups.contains("shaders"));
        EXPECT_EQ(unsup->metafile.size(), 1u);

        auto public_key = packwiz::parse_public_key(
            packwiz::public_key_text(key->seed, key->key_number, signify));
        ASSERT_TRUE(public_key);
        std::string pack_toml = entry_bytes(entries, "pack.toml");
        const std::string sig = entry_bytes(entries, "unsup.sig");
        EXPECT_TRUE(packwiz::verify_unsup_signature(*public_key, pack_toml, sig));
        // Flips a single bit of the first byte. The smallest possible change must already make the
        // signature invalid.
        pack_toml[0] = static_cast<char>(pack_toml[0] ^ 1);
        EXPECT_FALSE(packwiz::verify_unsup_signature(*public_key, pack_toml, sig));
    }
}

// The same input and stamp give the same bytes, whatever order the lookups finish in.
TEST_F(PackArchiveTest, SameInputSameBytes) {
    for (const auto format :
         {ExportFormat::Modrinth, ExportFormat::Curseforge, ExportFormat::Packwiz}) {
        SCOPED_TRACE(std::string(export_format_json_name(format)));
        const std::string first =
            test_kit::contents(build(format, full_selection(), header(), {}, "one"));
        const std::string second =
            test_kit::contents(build(format, full_selection(), header(), {}, "two"));
        EXPECT_EQ(first, second);
    }
}

// An override outside ASCII is marked UTF-8 (bit 11) whatever the process locale, so the bytes
// of the archive do not depend on it.
TEST(PackZip, NamesAreMarkedUtf8WhateverTheLocale) {
    test_kit::TempDir dir;
    const auto zipped_under = [&](const char* locale) {
        // The locale is in force for the whole lambda, so creating, adding and finishing all run
        // under it, and it ends with the call.
        test_kit::ScopedLocale scoped(locale);
        const fs::path out = dir.path() / (std::string(locale) + ".zip");
        auto zip = PackZip::create(out, kStamp);
        EXPECT_TRUE(zip);
        // ASSERT cannot be used in a lambda that returns a value. Should both calls fail, the two
        // empty strings would be equal, and the entry count below catches that.
        if (!zip) return std::string();
        EXPECT_TRUE(zip->add_bytes("modrinth.index.json", "{}"));
        EXPECT_TRUE(zip->add_bytes("overrides/config/\u00e9.txt", "accent"));
        // Must come before the file is read back, since a zip's central directory is written at
        // its end.
        EXPECT_TRUE(zip->finish());
        return test_kit::contents(out);
    };
    const std::string plain = zipped_under("C");
    EXPECT_EQ(zipped_under("C.UTF-8"), plain);
    const auto entries = test_kit::zip_headers(plain);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "overrides/config/\u00e9.txt");
    // 0x800 is 1 shifted left by 11, the bit by which a zip entry declares its name to be UTF-8.
    EXPECT_EQ(entries[1].flags & 0x800u, 0x800u);
}

// Each case is built in both forms from one selection and header, so the table shows side by side
// where the two treat the same input differently.
TEST_F(PackArchiveTest, ModrinthAndCurseForgeEdgeCases) {
    struct Case {
        const char* what;
        ExportSelection selection;
        ExportMeta header;
        std::vector<std::string> mr_names;  // entries of the .mrpack after the index and icon
        json mr_dependencies;
        std::vector<std::string> mr_files;  // paths of the index's files
        std::vector<std::string>
            cf_names;  // entries of the CurseForge zip after the manifest and icon
        std::string cf_loader;
        std::vector<std::int64_t> cf_files;  // file ids
    };
    // The base for the other headers: everything blank but the Minecraft version. The variants
    // change only the loader fields, so all cases share the expected name and version.
    ExportMeta vanilla{.name = "",
                       .author = "",
                       .version = "",
                       .mc_version = "1.21.1",
                       .loader = "vanilla",
                       .loader_version = std::nullopt};
    ExportMeta fabric_no_version = vanilla;
    fabric_no_version.loader = "fabric";
    ExportMeta neoforge = vanilla;
    neoforge.loader = "neoforge";
    neoforge.loader_version = "21.1.77";
    ExportMeta quilt = vanilla;
    quilt.loader = "quilt";
    quilt.loader_version = "0.26.0";
    ExportMeta forge = vanilla;
    forge.loader = "forge";
    forge.loader_version = "47.3.0";
    ExportMeta capital = vanilla;  // the loader is matched exactly
    capital.loader = "Fabric";
    capital.loader_version = "0.15.11";

    // Neither jar exists. CurseForge still lists file 222, because the two numeric ids are all its
    // manifest needs, while the Modrinth index leaves both out.
    ExportSelection gone;
    gone.mods = {"mods/gonecf.jar", "mods/gonemr.jar"};
    // Selecting the mods folder also covers local.jar, which is already embedded as an item. The
    // path has to appear once, and the other jars in the folder are not brought in by it.
    ExportSelection twice;  // a selected file on an embedded item's path
    twice.mods = {"mods/local.jar"};
    twice.files = {"mods"};

    // Modrinth writes a loader dependency only for a known loader with a version. CurseForge
    // always writes one loader entry: vanilla and "Fabric" both fall back to "forge", and the dash
    // and version follow only if a version is given, so "Fabric" with 0.15.11 becomes
    // "forge-0.15.11" and fabric without a version stays "fabric".
    const std::vector<Case> cases = {
        {"nothing selected, vanilla",
         {},
         vanilla,
         {},
         {{"minecraft", "1.21.1"}},
         {},
         {},
         "forge",
         {}},
        {"fabric without loader version",
         {},
         fabric_no_version,
         {},
         {{"minecraft", "1.21.1"}},
         {},
         {},
         "fabric",
         {}},
        {"neoforge",
         {},
         neoforge,
         {},
         {{"minecraft", "1.21.1"}, {"neoforge", "21.1.77"}},
         {},
         {},
         "neoforge-21.1.77",
         {}},
        {"quilt",
         {},
         quilt,
         {},
         {{"minecraft", "1.21.1"}, {"quilt-loader", "0.26.0"}},
         {},
         {},
         "quilt-0.26.0",
         {}},
        {"forge",
         {},
         forge,
         {},
         {{"minecraft", "1.21.1"}, {"forge", "47.3.0"}},
         {},
         {},
         "forge-47.3.0",
         {}},
        {"loader text differing in case",
         {},
         capital,
         {},
         {{"minecraft", "1.21.1"}},
         {},
         {},
         "forge-0.15.11",
         {}},
        {"jars gone from disk",
         gone,
         vanilla,
         {},
         {{"minecraft", "1.21.1"}},
         {},
         {},
         "forge",
         {222}},
        {"file on an item's path written once",
         twice,
         vanilla,
         {"overrides/mods/local.jar"},
         {{"minecraft", "1.21.1"}},
         {},
         {"overrides/mods/local.jar"},
         "forge",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mr =
            read_zip(build(ExportFormat::Modrinth, c.selection, c.header, {}, "case.mrpack"));
        std::vector<std::string> expected{"modrinth.index.json", "icon.png"};
        expected.insert(expected.end(), c.mr_names.begin(), c.mr_names.end());
        EXPECT_EQ(names_of(mr), expected);
        const json index = json::parse(entry_bytes(mr, "modrinth.index.json"));
        EXPECT_EQ(index["dependencies"], c.mr_dependencies);
        std::vector<std::string> mr_files;
        for (const auto& f : index["files"]) mr_files.push_back(f["path"]);
        EXPECT_EQ(mr_files, c.mr_files);
        // A blank name is written as it is, whereas a blank version is replaced by 1.0.0.
        EXPECT_EQ(index["name"], "");
        EXPECT_EQ(index["versionId"], "1.0.0");

        const auto cf =
            read_zip(build(ExportFormat::Curseforge, c.selection, c.header, {}, "case.zip"));
        expected = {"manifest.json", "icon.png"};
        expected.insert(expected.end(), c.cf_names.begin(), c.cf_names.end());
        EXPECT_EQ(names_of(cf), expected);
        const json manifest = json::parse(entry_bytes(cf, "manifest.json"));
        // Comparing the whole array also shows that there is exactly one loader and that it is the
        // primary one.
        EXPECT_EQ(manifest["minecraft"]["modLoaders"],
                  json::array({{{"id", c.cf_loader}, {"primary", true}}}));
        std::vector<std::int64_t> cf_files;
        for (const auto& f : manifest["files"]) cf_files.push_back(f["fileID"]);
        EXPECT_EQ(cf_files, c.cf_files);
    }
    EXPECT_EQ(fake.count("/modrinth/v2/version/mrv3"), 0);  // a missing jar is not looked up
}

// Marking an item as optional changes both sides from "required" to "optional" together; its
// default and description do not appear in env.
TEST_F(PackArchiveTest, OptionalItemsHaveEqualSides) {
    ExportSelection selection = full_selection();
    selection.optional["mods/sodium.jar"] = {.default_on = false, .description = "fast"};
    const json index =
        document(build(ExportFormat::Modrinth, selection, header()), "modrinth.index.json");
    EXPECT_EQ(index["files"][0]["env"],
              json::parse(R"({"client": "optional", "server": "optional"})"));
}

// Covers one failure while the index text is made and one while the output file is created.
TEST_F(PackArchiveTest, FailuresLeaveNoFile) {
    ExportMeta broken = header();
    // The byte 0xFF is never valid in UTF-8, so the JSON library refuses to write the name. That
    // has to come back as an error result and not as an exception.
    broken.name = "bad \xff text";
    const fs::path out = dir.path() / "broken.mrpack";
    auto built =
        build_pack_archive(context, platform::load_endpoints(core.data_dir), ExportFormat::Modrinth,
                           broken, {}, std::nullopt, {}, out, kWhen);
    ASSERT_FALSE(built);
    EXPECT_TRUE(built.error().message().starts_with("failed to (de)serialize modpack index: "))
        << built.error().message();
    EXPECT_FALSE(fs::exists(out));

    // The parent folder does not exist and the writer does not create it, so opening the output
    // fails and is reported as an Io error.
    const fs::path nowhere = dir.path() / "missing" / "pack.zip";
    built = build_pack_archive(context, platform::load_endpoints(core.data_dir),
                               ExportFormat::Curseforge, header(), {}, std::nullopt, {}, nowhere,
                               kWhen);
    ASSERT_FALSE(built);
    EXPECT_TRUE(built.error().is(CoreError::Kind::Io));
}

// A stopped export ends as a cancel in every form, before any lookup, and leaves no file.
TEST_F(PackArchiveTest, AStopEndsEveryFormWithoutALookupOrAFile) {
    // A stop source stays stopped once asked, so one source serves all three formats.
    runtime::StopSource stop;
    stop.request_stop();
    for (const ExportFormat format :
         {ExportFormat::Modrinth, ExportFormat::Curseforge, ExportFormat::Packwiz}) {
        const fs::path out = dir.path() / "stopped.zip";
        auto built =
            build_pack_archive(context, platform::load_endpoints(core.data_dir), format, header(),
                               full_selection(), kIcon, {}, out, kWhen, stop.get_token());
        // The CurseForge form makes no requests, yet it has to end as a cancel too, so the stop
        // cannot be checked only around lookups.
        ASSERT_FALSE(built);
        EXPECT_TRUE(built.error().is(CoreError::Kind::Cancelled)) << built.error().message();
        EXPECT_FALSE(fs::exists(out));
    }
    // Sodium is in the selection and normally causes this request in the Modrinth form, so a count
    // of 0 shows that the stop came first.
    EXPECT_EQ(fake.count("/modrinth/v2/version/mrv1"), 0);
}

}  // namespace
}  // namespace vexora
