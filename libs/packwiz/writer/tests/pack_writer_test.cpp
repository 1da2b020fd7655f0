/*
 * Builds small packs in memory with write_packwiz_pack, then reads the returned files back through
 * the pack, index, metafile and unsup parsers and compares them with expected values. The builder
 * functions fill a header and mods of the three source kinds with fixed fields, so a test spells
 * out just what differs. read_back carries the digest checks that several tests lean on: pack.toml
 * must hold the SHA-256 of index.toml, and index.toml that of the files it lists. Table-driven
 * cases carry a name that is printed when a check fails. The tests share no changing state and can
 * run in any order.
 */
#include "packwiz/writer/pack_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "modplatform/client/hash_hex.hpp"
#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/pack_file.hpp"
#include "packwiz/formats/unsup_file.hpp"
#include "packwiz/signing/public_key.hpp"
#include "packwiz/signing/signing_keys.hpp"

namespace packwiz {
namespace {

using Paths = std::vector<std::string>;

// No loader and no unsup version, so pack.toml built from this lists Minecraft alone under its
// versions. PackFileVersions sets the rest on its own copy.
PackHeader header() {
    return {.name = "Demo",
            .author = "Ann",
            .version = "1.0",
            .minecraft = "1.21.1",
            .loader_version = std::nullopt,
            .unsup = std::nullopt,
            .loader = std::nullopt};
}

// `filename` is copied because the name, the file name and the URL are all built from it; the
// folder and flavors are used once and moved. The hash is no real digest: the writer passes it on
// as given, and MetafilesReadBackAsTheirSource expects the same "ff00" back.
PackMod modrinth(std::string folder, std::string filename, std::vector<std::string> flavors = {}) {
    return {.folder = std::move(folder),
            .name = "MR " + filename,
            .filename = filename,
            .side = "both",
            .content = {},
            .flavors = std::move(flavors),
            .option = std::nullopt,
            .source = ModrinthSource{"AABBCC", "v1", "https://cdn.example/" + filename, "ff00"}};
}

// The side is "client" where modrinth() has "both", so a metafile that ignored the given side
// would fail the read-back comparison.
PackMod curseforge(std::string folder, std::string filename) {
    return {.folder = std::move(folder),
            .name = "CF " + filename,
            .filename = filename,
            .side = "client",
            .content = {},
            .flavors = {},
            .option = std::nullopt,
            .source = CurseforgeSource{"abc1", 238222, 4567890}};
}

PackMod embedded(std::string folder, std::string filename, std::string content,
                 std::vector<std::string> flavors = {}) {
    return {.folder = std::move(folder),
            .name = filename,
            .filename = filename,
            .side = "both",
            .content = std::move(content),
            .flavors = std::move(flavors),
            .option = std::nullopt,
            .source = EmbeddedSource{}};
}

// Repeatable seeds: byte i is first + 7 * i, cut to eight bits, so seed_of(3) begins 3, 10, 17 and
// seed_of(4) begins 4, 11, 18. Two different starts differ at every position.
Ed25519Seed seed_of(std::uint8_t first) {
    Ed25519Seed seed{};
    for (std::size_t i = 0; i < seed.size(); ++i)
        seed[i] = static_cast<std::uint8_t>(first + i * 7);
    return seed;
}

// Keeps the order of the input, so comparing the result checks the order of the returned files as
// well as their names.
Paths paths_of(const std::vector<PackFileData>& files) {
    Paths out;
    for (const auto& f : files) out.push_back(f.path);
    return out;
}

// Returns a reference into `files`, which must therefore outlive it; callers keep the written pack
// in a local. A path that is not found records a failure and yields a static empty string, so the
// test goes on without touching the end iterator.
const std::string& bytes_at(const std::vector<PackFileData>& files, std::string_view path) {
    const auto it = std::ranges::find(files, path, &PackFileData::path);
    EXPECT_NE(it, files.end()) << path;
    static const std::string none;
    return it == files.end() ? none : it->bytes;
}

// The written pack read back through the pack readers, checked against its own digests.
struct ReadBack {
    Pack pack;
    Index index;
};

// Uses EXPECT throughout, since ASSERT can't be used in a function that returns a value. When
// either text does not parse, a default ReadBack comes back with the failure already recorded, and
// the caller's comparisons run against empty data.
ReadBack read_back(const std::vector<PackFileData>& files) {
    ReadBack out;
    const std::string& pack_text = bytes_at(files, "pack.toml");
    const std::string& index_text = bytes_at(files, "index.toml");
    auto pack = parse_pack_toml(pack_text);
    auto index = parse_index_toml(index_text);
    EXPECT_TRUE(pack) << (pack ? "" : pack.error().display());
    EXPECT_TRUE(index) << (index ? "" : index.error().display());
    if (!pack || !index) return out;
    out.pack = *pack;
    out.index = *index;
    // The digest is taken over the index text exactly as returned, so even a change of white space
    // after hashing would show here.
    EXPECT_EQ(pack->index,
              (PackIndex{"index.toml", "sha256", modplatform::hash_hex("sha256", index_text)}));
    EXPECT_EQ(index->hash_format, "sha256");
    // Ties index entries to returned files: an entry whose file was not returned fails in
    // bytes_at, and one hashed from other bytes fails the comparison.
    for (const IndexFile& entry : index->files) {
        EXPECT_EQ(entry.hash, modplatform::hash_hex("sha256", bytes_at(files, entry.file)))
            << entry.file;
        EXPECT_FALSE(entry.preserve);
        // The flag decides whether the bytes must parse as a metafile. An embedded file wrongly
        // flagged would be caught too: the "own" bytes stored at mods/x.pw.toml in one case are
        // not valid TOML.
        if (entry.metafile) {
            auto meta = parse_metafile(bytes_at(files, entry.file));
            EXPECT_TRUE(meta) << entry.file << ": " << (meta ? "" : meta.error().display());
        }
    }
    return out;
}

// Follows the order of the parsed index, which is how the sorting of index.toml becomes visible to
// the test.
Paths index_paths(const Index& index) {
    Paths out;
    for (const auto& e : index.files) out.push_back(e.file);
    return out;
}

TEST(WritePackwizPack, FilesIndexAndOrder) {
    struct Case {
        const char* name;
        std::vector<PackMod> mods;
        std::vector<PackFileData> files;
        std::optional<std::string> icon;
        std::optional<UnsupExport> unsup;
        // Paths in the order the writer returns them.
        Paths returned;
        // Paths in the order index.toml lists them, which is sorted and leaves out the writer's
        // own top-level files.
        Paths indexed;
    };
    const UnsupExport signed_unsup{{}, UnsupSigning{seed_of(1), 7, SignatureForm::Ed25519}};
    // In the clashing metafile case the embedded file holds mods/x.pw.toml first, so the metafile
    // of x.jar is dropped, yet its slug "x" stays used and x.zip becomes "x-2". The index then
    // puts x-2.pw.toml before x.pw.toml because "-" sorts below "." in ASCII. The same byte order
    // puts "Z/upper" ahead of "config/a.json", and "mods/a" ahead of the longer "mods/a.pw.toml".
    const std::vector<Case> cases = {
        {"nothing", {}, {}, std::nullopt, std::nullopt, {"pack.toml", "index.toml"}, {}},
        {"same file name in two folders",
         {modrinth("mods", "sodium.jar"), modrinth("resourcepacks", "sodium.jar")},
         {},
         std::nullopt,
         std::nullopt,
         {"pack.toml", "index.toml", "mods/sodium.pw.toml", "resourcepacks/sodium-2.pw.toml"},
         {"mods/sodium.pw.toml", "resourcepacks/sodium-2.pw.toml"}},
        {"an embedded mod wins over a later file on its path",
         {embedded("config", "a.json", "mod bytes")},
         {{"config/a.json", "file bytes"}},
         std::nullopt,
         std::nullopt,
         {"pack.toml", "index.toml", "config/a.json"},
         {"config/a.json"}},
        {"a file on a metafile's path is left out",
         {curseforge("mods", "jei.jar")},
         {{"mods/jei.pw.toml", "mine"}, {"mods/jei.pw.toml", "again"}},
         std::nullopt,
         std::nullopt,
         {"pack.toml", "index.toml", "mods/jei.pw.toml"},
         {"mods/jei.pw.toml"}},
        {"a clashing metafile keeps its slug taken",
         {embedded("mods", "x.pw.toml", "own"), modrinth("mods", "x.jar"),
          modrinth("mods", "x.zip")},
         {},
         std::nullopt,
         std::nullopt,
         {"pack.toml", "index.toml", "mods/x.pw.toml", "mods/x-2.pw.toml"},
         {"mods/x-2.pw.toml", "mods/x.pw.toml"}},
        {"index sorted by path bytes, returned in input order",
         {embedded("mods", "b.jar", "b"), modrinth("mods", "a.jar")},
         {{"config/a.json", "{}"}, {"mods/a", "prefix"}, {"Z/upper", "Z"}},
         std::nullopt,
         std::nullopt,
         {"pack.toml", "index.toml", "mods/b.jar", "mods/a.pw.toml", "config/a.json", "mods/a",
          "Z/upper"},
         {"Z/upper", "config/a.json", "mods/a", "mods/a.pw.toml", "mods/b.jar"}},
        {"icon after the index, never listed",
         {},
         {{"options.txt", "fov:1"}},
         std::string("\x89PNG"),
         std::nullopt,
         {"pack.toml", "index.toml", "icon.png", "options.txt"},
         {"options.txt"}},
        {"unsup without signing",
         {modrinth("mods", "a.jar", {"x"})},
         {},
         std::nullopt,
         UnsupExport{},
         {"unsup.toml", "pack.toml", "index.toml", "mods/a.pw.toml"},
         {"mods/a.pw.toml"}},
        {"unsup signed, with an icon",
         {},
         {},
         std::string("icon"),
         signed_unsup,
         {"unsup.sig", "unsup.toml", "pack.toml", "index.toml", "icon.png"},
         {}},
    };
    for (const Case& c : cases) {
        auto written = write_packwiz_pack(header(), c.mods, c.files, c.icon, c.unsup);
        // ASSERT ends the test at the first case that fails to write, because the lines below
        // dereference the result.
        ASSERT_TRUE(written) << c.name << ": " << written.error().message();
        EXPECT_EQ(paths_of(*written), c.returned) << c.name;
        const ReadBack back = read_back(*written);
        EXPECT_EQ(index_paths(back.index), c.indexed) << c.name;
        // The index does not list the icon, so read_back never looks at its bytes and they are
        // compared here.
        if (c.icon) {
            EXPECT_EQ(bytes_at(*written, "icon.png"), *c.icon) << c.name;
        }
    }
}

// A mod and a loose file share config/a.json. The mod comes first in the writer's order, so its
// bytes must be the ones returned and also the ones hashed into the index.
TEST(WritePackwizPack, EmbeddedBytesAreTheFirstOnThePath) {
    auto written =
        write_packwiz_pack(header(), {embedded("config", "a.json", "mod bytes", {"x"})},
                           {{"config/a.json", "file bytes"}}, std::nullopt, UnsupExport{});
    ASSERT_TRUE(written);
    EXPECT_EQ(bytes_at(*written, "config/a.json"), "mod bytes");
    // An embedded file carries no flavors: nothing to assign, so unsup.toml is empty.
    EXPECT_EQ(bytes_at(*written, "unsup.toml"), "");
    const ReadBack back = read_back(*written);
    ASSERT_EQ(back.index.files.size(), 1u);
    // read_back has compared the hash with the returned bytes; this pins it to the mod's known
    // content.
    EXPECT_EQ(back.index.files[0].hash, modplatform::hash_hex("sha256", "mod bytes"));
    EXPECT_FALSE(back.index.files[0].metafile);
}

TEST(WritePackwizPack, PackFileVersions) {
    struct Case {
        const char* name;
        std::optional<PackLoader> loader;
        std::optional<std::string> loader_version;
        // Goes into PackHeader::unsup, apart from the extensions that `with_unsup` turns on.
        std::optional<std::string> header_unsup;
        bool with_unsup;
        Versions want;
    };
    // Takes the loaders in a fixed order after the Minecraft version of header(). An argument of
    // `{}` expects the key to be absent, while "" expects it present with an empty value, as for
    // Fabric without a version.
    auto v = [](std::optional<std::string> neoforge, std::optional<std::string> forge,
                std::optional<std::string> fabric, std::optional<std::string> quilt,
                std::optional<std::string> unsup) {
        return Versions{"1.21.1", neoforge, forge, fabric, quilt, unsup};
    };
    // A loader version without a loader ("9" in the first case) must appear nowhere. In the last
    // case the header's "0.9" gives way to "1.2.5", a value the test never passes in: it comes
    // from the writer, so the two must be changed together.
    const std::vector<Case> cases = {
        {"no loader", std::nullopt, "9", std::nullopt, false, v({}, {}, {}, {}, {})},
        {"fabric without a version", PackLoader::Fabric, std::nullopt, std::nullopt, false,
         v({}, {}, "", {}, {})},
        {"neoforge", PackLoader::NeoForge, "21.1.77", std::nullopt, false,
         v("21.1.77", {}, {}, {}, {})},
        {"forge", PackLoader::Forge, "52.0.1", std::nullopt, false, v({}, "52.0.1", {}, {}, {})},
        {"quilt", PackLoader::Quilt, "0.26", std::nullopt, false, v({}, {}, {}, "0.26", {})},
        {"header unsup without extensions", std::nullopt, std::nullopt, "0.9", false,
         v({}, {}, {}, {}, "0.9")},
        {"extensions override the header", std::nullopt, std::nullopt, "0.9", true,
         v({}, {}, {}, {}, "1.2.5")},
    };
    for (const Case& c : cases) {
        PackHeader h = header();
        h.loader = c.loader;
        h.loader_version = c.loader_version;
        h.unsup = c.header_unsup;
        // Both branches of the conditional need one type, hence the optional spelled out around
        // UnsupExport.
        auto written = write_packwiz_pack(
            h, {}, {}, std::nullopt,
            c.with_unsup ? std::optional<UnsupExport>(UnsupExport{}) : std::nullopt);
        ASSERT_TRUE(written) << c.name;
        const ReadBack back = read_back(*written);
        EXPECT_EQ(back.pack.versions, c.want) << c.name;
        EXPECT_EQ(back.pack.name, "Demo");
        EXPECT_EQ(back.pack.author, "Ann");
        EXPECT_EQ(back.pack.version, "1.0");
        EXPECT_EQ(back.pack.pack_format, "packwiz:1.1.0");
    }
}

// Writes one mod of each platform and compares whole MetaFile values, so a field that is lost,
// added or swapped fails the test. The paths looked up also check the slugs: é and the space after
// it are one run, giving "caf-shader".
TEST(WritePackwizPack, MetafilesReadBackAsTheirSource) {
    PackMod mr = modrinth("mods", "Sodium-Fabric-0.5.8.jar");
    // An option that is present but holds nothing beyond the defaults: the mod must still be
    // marked optional.
    mr.option = PackModOption{.description = "", .default_on = false};
    PackMod cf = curseforge("shaderpacks", "Café Shader.zip");
    cf.option = PackModOption{.description = "Pretty", .default_on = true};

    auto written = write_packwiz_pack(header(), {mr, cf}, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(written);
    // The result is dropped on purpose; the call is made for its digest and parse checks.
    read_back(*written);

    const std::string& mr_text = bytes_at(*written, "mods/sodium-fabric-0-5-8.pw.toml");
    auto mr_meta = parse_metafile(mr_text);
    ASSERT_TRUE(mr_meta);
    // A Modrinth download has a URL and no mode. The option reads back with `default` false even
    // though the text does not hold that key, which the searches below confirm.
    EXPECT_EQ(*mr_meta, (MetaFile{"MR Sodium-Fabric-0.5.8.jar", "Sodium-Fabric-0.5.8.jar", "both",
                                  Download{"https://cdn.example/Sodium-Fabric-0.5.8.jar", "sha512",
                                           "ff00", std::nullopt},
                                  Update{ModrinthUpdate{"AABBCC", "v1"}, std::nullopt},
                                  ModOption{true, false, std::nullopt}}));
    // An option with nothing more to say holds `optional` alone.
    EXPECT_EQ(mr_text.find("default"), std::string::npos);
    // The search covers the whole metafile, so the mod's name, file name and URL must not contain
    // this word, nor "default" in the check above.
    EXPECT_EQ(mr_text.find("description"), std::string::npos);

    auto cf_meta = parse_metafile(bytes_at(*written, "shaderpacks/caf-shader.pw.toml"));
    ASSERT_TRUE(cf_meta);
    // A CurseForge download has no URL; the mode "metadata:curseforge" and the update ids stand in
    // its place. The name and file name keep their é, since the slug shapes the metafile's path
    // alone.
    EXPECT_EQ(*cf_meta, (MetaFile{"CF Café Shader.zip", "Café Shader.zip", "client",
                                  Download{std::nullopt, "sha1", "abc1", "metadata:curseforge"},
                                  Update{std::nullopt, CurseforgeUpdate{238222, 4567890}},
                                  ModOption{true, true, "Pretty"}}));
}

// After the round trip the description " fast " is trimmed, and the choice "off" with an empty
// name is named by its id. Flavor ids on a mod need not belong to a listed group: "x" is in none
// and is still written.
TEST(WritePackwizPack, UnsupTomlCarriesGroupsAndPathKeyedAssignments) {
    UnsupExport ext;
    ext.flavor_groups = {{"perf",
                          "Performance",
                          " fast ",
                          "client",
                          {{"on", "On", std::nullopt}, {"off", "", std::nullopt}}}};
    // Of four mods just the first yields an assignment. b.jar and the CurseForge a.jar have no
    // flavors, and the embedded c.jar has one that is ignored because embedded files get no
    // metafile.
    auto written =
        write_packwiz_pack(header(),
                           {modrinth("mods", "a.jar", {"on", "x"}), modrinth("mods", "b.jar"),
                            curseforge("mods", "a.jar"), embedded("mods", "c.jar", "c", {"on"})},
                           {}, std::nullopt, ext);
    ASSERT_TRUE(written);
    auto read = parse_unsup_toml(bytes_at(*written, "unsup.toml"));
    ASSERT_TRUE(read) << read.error().display();

    ASSERT_EQ(read->flavor_groups.size(), 1u);
    const RawFlavorGroup& group = read->flavor_groups.at("perf");
    EXPECT_EQ(group.name, "Performance");
    EXPECT_EQ(group.description, "fast");
    EXPECT_EQ(group.side, "client");
    EXPECT_EQ(group.choices.records(),
              (std::vector<RawChoice>{{"on", "On", std::nullopt}, {"off", "off", std::nullopt}}));

    // Collected into a map so that the comparison covers the full set of keys: an unexpected entry
    // fails as surely as a missing one. An entry without flavors is kept with an empty list rather
    // than skipped.
    std::map<std::string, std::vector<std::string>> assignments;
    for (const auto& [key, entry] : read->metafile) {
        assignments[key] = entry.flavors ? entry.flavors->list() : std::vector<std::string>{};
    }
    EXPECT_EQ(assignments,
              (std::map<std::string, std::vector<std::string>>{{"/mods/a.pw.toml", {"on", "x"}}}));
}

// Runs once per signature form. The signature is checked against the bytes of pack.toml alone;
// index.toml and the files it lists are tied to those bytes through the digests that read_back
// tests.
TEST(WritePackwizPack, SignatureVerifiesUnderItsOwnKey) {
    struct Case {
        SignatureForm form;
        bool signify;
    };
    for (const Case c : {Case{SignatureForm::Ed25519, false}, Case{SignatureForm::Signify, true}}) {
        const UnsupExport ext{{}, UnsupSigning{seed_of(3), 0x0102030405060708u, c.form}};
        auto first =
            write_packwiz_pack(header(), {modrinth("mods", "a.jar")}, {}, std::nullopt, ext);
        auto again =
            write_packwiz_pack(header(), {modrinth("mods", "a.jar")}, {}, std::nullopt, ext);
        ASSERT_TRUE(first && again);
        // Ed25519 signing uses no randomness, so equal input must give equal bytes across the
        // whole pack, unsup.sig included.
        EXPECT_EQ(*first, *again) << "same seed, same pack, same signature";

        const std::string& sig = bytes_at(*first, "unsup.sig");
        const std::string& pack_text = bytes_at(*first, "pack.toml");
        // The signify form is text of two lines, each ended by a newline, the first being the
        // comment. The other form is the bare 64-byte Ed25519 signature.
        if (c.signify) {
            EXPECT_EQ(std::ranges::count(sig, '\n'), 2) << sig;
            EXPECT_TRUE(sig.starts_with("untrusted comment: ")) << sig;
        } else {
            EXPECT_EQ(sig.size(), 64u);
        }

        // The key that should verify: same seed, key number and form as the signing. The two after
        // it change one thing each. other_form keeps the seed and number but switches the form,
        // and other_key keeps the number and form but uses another seed, so its refusal can't come
        // from a differing key number.
        auto own = parse_public_key(
            public_key_text(ext.signing->seed, ext.signing->key_number, c.signify));
        auto other_form = parse_public_key(
            public_key_text(ext.signing->seed, ext.signing->key_number, !c.signify));
        auto other_key =
            parse_public_key(public_key_text(seed_of(4), ext.signing->key_number, c.signify));
        ASSERT_TRUE(own && other_form && other_key);
        EXPECT_TRUE(verify_unsup_signature(*own, pack_text, sig));
        EXPECT_FALSE(verify_unsup_signature(*other_form, pack_text, sig));
        EXPECT_FALSE(verify_unsup_signature(*other_key, pack_text, sig));
        // A copy, since pack_text refers into the written pack. Flipping the lowest bit of the
        // middle byte keeps the length, so the verifier has to notice the content.
        std::string changed = pack_text;
        changed[changed.size() / 2] ^= 0x01;
        EXPECT_FALSE(verify_unsup_signature(*own, changed, sig));
    }
}

// Text the TOML writer refuses (bytes that are not UTF-8) fails the whole call.
TEST(WritePackwizPack, RefusedTextsFailNamingTheFile) {
    // The byte 0xFF never occurs in valid UTF-8.
    const std::string bad = "bad\xff";
    struct Case {
        const char* name;
        PackHeader header;
        std::vector<PackMod> mods;
        std::vector<PackFileData> files;
        std::string prefix;  // then the TOML writer's own message
    };
    PackHeader bad_name = header();
    bad_name.name = bad;
    PackMod bad_mod = modrinth("mods", "a.jar");
    bad_mod.name = bad;
    // Each case puts the bad text where it reaches one TOML file: a mod's name goes into its
    // metafile, a loose file's path into the index, the pack's name into pack.toml. The prefix
    // therefore shows which step refused it.
    const std::vector<Case> cases = {
        {"metafile", header(), {bad_mod}, {}, "serialize metafile: "},
        {"index", header(), {}, {{"config/" + bad, "x"}}, "serialize index.toml: "},
        {"pack", bad_name, {}, {}, "serialize pack.toml: "},
    };
    for (const Case& c : cases) {
        auto written = write_packwiz_pack(c.header, c.mods, c.files, std::nullopt, UnsupExport{});
        ASSERT_FALSE(written) << c.name;
        EXPECT_EQ(written.error().kind(), modplatform::PackwizError::Kind::Other) << c.name;
        const std::string message = written.error().message();
        // The message must be longer than the prefix, so the writer's own reason has to follow it.
        EXPECT_TRUE(message.starts_with(c.prefix) && message.size() > c.prefix.size()) << message;
    }
}

// Only the last dot cuts the name, so "a.b.c.jar" keeps "a.b.c" and gives "a-b-c". Bytes outside
// ASCII count as separators: é plus a space collapse to one "-", and a name made of nothing else
// trims to nothing and falls back to "mod", as ".jar" and "---.jar" do.
TEST(MetafileSlug, FromTheFileName) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"Sodium-Fabric-0.5.8.jar", "sodium-fabric-0-5-8"},
        {"Café Mod.jar", "caf-mod"},
        {".jar", "mod"},
        {"", "mod"},
        {"---.jar", "mod"},
        {"noext", "noext"},
        {"  Spaced__Out  .zip", "spaced-out"},
        {"a.b.c.jar", "a-b-c"},
        {"日本語.jar", "mod"},
    };
    for (const auto& [filename, slug] : cases) EXPECT_EQ(metafile_slug(filename), slug) << filename;
}

// Slugs are unique across the whole call, even for different folders. "Sodium.zip" lower-cases to
// the used "sodium" and becomes "sodium-2". The file really called sodium-2.jar then finds its own
// slug taken and becomes "sodium-2-2", and the last sodium.jar skips the used 2 and gets
// "sodium-3".
TEST(WritePackwizPack, SlugsCountUpAcrossFolders) {
    auto written =
        write_packwiz_pack(header(),
                           {modrinth("mods", "sodium.jar"), curseforge("a", "Sodium.zip"),
                            modrinth("b", "sodium-2.jar"), modrinth("c", "sodium.jar")},
                           {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(written);
    EXPECT_EQ(paths_of(*written),
              (Paths{"pack.toml", "index.toml", "mods/sodium.pw.toml", "a/sodium-2.pw.toml",
                     "b/sodium-2-2.pw.toml", "c/sodium-3.pw.toml"}));
}

}  // namespace
}  // namespace packwiz
