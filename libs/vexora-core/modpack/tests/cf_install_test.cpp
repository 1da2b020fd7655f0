/*
 * Runs the CurseForge pack install against a fake platform in a temporary folder, then checks the
 * game folder, the saved state, the progress reports and the requests sent. A test describes a
 * pack as a spec, has the fake serve its files, and installs it through CfWorld, which turns the
 * spec into a zip on disk. The state file written by one run is the input of the next, so repair
 * and update tests install twice in the same world. A fault in a single pack file is expected in
 * the saved state with the install still succeeding, while a broken archive, a damaged state file
 * or a cancel fails the whole call.
 */
#include "vexora-core/modpack/cf_install.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "test_kit/files.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/modpack/tests/cf_test_clients.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using modplatform::PackProgress;

// One instance "demo" in a fresh data folder, the fake platform and the clients that reach it.
struct CfWorld {
    // Member order matters: data is built from dir, and curseforge holds a pacer whose callbacks
    // point into the RecordingPacer, so the client is declared after it and destroyed before it.
    fixture::FakePlatform fake;
    test_kit::TempDir dir;
    fs::path data = dir.path() / "data";
    testing::RecordingPacer pacer;
    modplatform::CurseforgeClient curseforge;
    modplatform::ModrinthClient modrinth;
    std::vector<PackProgress> reports;

    // The clients are assigned here rather than in member initializers because the endpoints they
    // load are written from the fake, which has to be started first. The failure is thrown because
    // a gtest ASSERT can't be used in a constructor.
    CfWorld() {
        if (!fake.start()) throw std::runtime_error("no port for the fake platform");
        curseforge = testing::curseforge_test_client(fake, data, pacer);
        modrinth = testing::modrinth_test_client(fake, data);
    }

    CoreResult<InstalledPackInfo> install(const fixture::CfPackSpec& spec,
                                          std::set<std::string> chosen = {},
                                          runtime::StopToken cancel = {}) {
        return install_archive(fixture::build_curseforge_zip(spec), std::move(chosen),
                               std::move(cancel));
    }
    CoreResult<InstalledPackInfo> install_archive(std::string archive,
                                                  std::set<std::string> chosen = {},
                                                  runtime::StopToken cancel = {}) {
        // Drops the reports of an earlier install in the same world, so the progress checks see a
        // single run.
        reports.clear();
        // "5000" is the pack version: it comes back in InstalledPackInfo and as pack_version in
        // the state file.
        const CfInstallOptions options{data, "demo", "5000", std::move(chosen), 4};
        // Read where it lies, as a pack file the user picked.
        const fs::path file = dir.path() / "pack.zip";
        // A later install in the same world overwrites this archive, as an update from v1 to v2
        // does.
        test_kit::write_file(file, archive);
        auto bytes = PackBytes::open_file(file);
        // A failure to open the file travels through the same result as a failed install, so
        // callers check one error whichever step refused the archive.
        if (!bytes) return std::unexpected(bytes.error());
        return install_curseforge_zip(options, std::move(*bytes), curseforge, modrinth, cancel,
                                      [this](const PackProgress& p) { reports.push_back(p); });
    }

    fs::path game() const { return *game_dir(data, "demo"); }
    fs::path state_file() const { return *packwiz_state_path(data, "demo"); }
    // Reads the state back from disk on each call, so tests compare what was saved and not
    // something held in memory. A load error is thrown, which gtest reports as a failure of the
    // running test.
    packwiz::Manifest state() const {
        auto manifest = packwiz::load_manifest(state_file());
        if (!manifest) throw std::runtime_error(manifest.error().message());
        return *manifest;
    }
    // Skips the first per_file reports and returns the rest. There must be at least per_file
    // reports, or the range would start past its end, so check the size before calling.
    std::vector<PackProgress> steps_after(std::size_t per_file) const {
        return {reports.begin() + static_cast<std::ptrdiff_t>(per_file), reports.end()};
    }
};

// The reports that follow the per-file ones, in this order. The last number is the phase. Tests
// also compare the final entry with the last report to show that an install ran to its end.
const std::vector<PackProgress> kClosingSteps = {
    {"Extracting overrides", 0, 0, 2},
    {"Removing files that left the pack", 0, 0, 3},
    {"Modpack ready", 0, 0, 4},
};

using fixture::cf_file;

// The primary loader wins, and without one the first in the list does. The id is split at its
// first hyphen: "forge-1.20.1-47.3.0" gives Forge and "1.20.1-47.3.0". Without a hyphen there is
// no version, while a trailing hyphen gives an empty one. The name is matched without regard to
// case, and an unknown name becomes Vanilla but keeps its version.
TEST(CfInstall, LoaderChoiceTable) {
    struct Case {
        std::vector<CfLoader> loaders;
        CfLoaderChoice expected;
    };
    const std::vector<Case> cases = {
        {{{"fabric-0.16.5", false}, {"forge-47.3.0", true}}, {LoaderKind::Forge, "47.3.0"}},
        {{{"fabric-0.16.5", false}, {"forge-47.3.0", false}}, {LoaderKind::Fabric, "0.16.5"}},
        {{}, {LoaderKind::Vanilla, std::nullopt}},
        {{{"neoforge-21.1.77", true}}, {LoaderKind::NeoForge, "21.1.77"}},
        {{{"forge-1.20.1-47.3.0", true}}, {LoaderKind::Forge, "1.20.1-47.3.0"}},
        {{{"forge", true}}, {LoaderKind::Forge, std::nullopt}},
        {{{"other-1.0", true}}, {LoaderKind::Vanilla, "1.0"}},
        {{{"forge-", true}}, {LoaderKind::Forge, ""}},
        {{{"QUILT-0.26", true}}, {LoaderKind::Quilt, "0.26"}},
    };
    for (const auto& c : cases) {
        const CfMinecraft minecraft{"1.20.1", c.loaders};
        // The empty list needs its own label, because front() on an empty vector is undefined.
        EXPECT_EQ(cf_loader_choice(minecraft), c.expected)
            << (c.loaders.empty() ? "(none)" : c.loaders.front().id);
    }
}

// Installs a pack with one required file, one chosen optional file and one unchosen optional file,
// then runs the same install again to show that files already in place are left as they are.
TEST(CfInstall, FirstInstallThenRepairWithoutDownloads) {
    CfWorld w;
    fixture::CfPackSpec spec;
    spec.loaders = {{"fabric-0.16.5", false}, {"forge-47.3.0", true}};
    spec.files = {cf_file(11, 1001, "alpha.jar"), cf_file(12, 1002, "beta.jar", false),
                  cf_file(13, 1003, "gamma.jar", false)};
    // The second entry lies outside the overrides folder, so it must not reach the game folder.
    spec.extra = {fixture::file_entry("overrides/config/a.txt", "cfg"),
                  fixture::file_entry("other/b.txt", "not extracted")};
    w.fake.serve_curseforge_files(spec.files);

    // Choices are keys of the form project:file. "12:1002" selects beta.jar; "99:99" matches no
    // file of this pack and must leave no trace in the saved optional_mods.
    auto info = w.install(spec, {"12:1002", "99:99"});
    ASSERT_TRUE(info) << info.error().message();
    EXPECT_EQ(*info, (InstalledPackInfo{"Demo CF Pack", "5000", "1.20.1", "47.3.0", std::nullopt,
                                        LoaderKind::Forge}));

    // Two files are installed, alpha and the chosen beta, and three closing steps follow: 2 + 3 =
    // 5. The size is asserted first because the code below indexes into the list.
    ASSERT_EQ(w.reports.size(), 5u);
    // The message carries a running count and no file name, so the check holds whichever file
    // finishes first. For i = 0 it is "1/2 files" with 1 of 2 done in phase 2.
    for (std::uint64_t i = 0; i < 2; ++i) {
        EXPECT_EQ(w.reports[i],
                  (PackProgress{"Demo CF Pack \u2014 " + std::to_string(i + 1) + "/2 files", i + 1,
                                2, 2}));
    }
    EXPECT_EQ(w.steps_after(2), kClosingSteps);

    EXPECT_EQ(test_kit::contents(w.game() / "mods/alpha.jar"), "bytes of alpha.jar");
    EXPECT_EQ(test_kit::contents(w.game() / "mods/beta.jar"), "bytes of beta.jar");
    EXPECT_EQ(test_kit::contents(w.game() / "config/a.txt"), "cfg");
    EXPECT_FALSE(fs::exists(w.game() / "mods/gamma.jar"));
    EXPECT_FALSE(fs::exists(w.game() / "b.txt"));
    EXPECT_EQ(w.fake.count("/cf/v1/mods/13/files/1003"), 0) << "an unchosen file is not looked up";
    EXPECT_EQ(w.fake.count(fixture::cdn_path(1003, "gamma.jar")), 0);

    const packwiz::Manifest state = w.state();
    EXPECT_EQ(state.pack_version, "5000");
    EXPECT_EQ(state.index_hash, "");
    EXPECT_EQ(state.minecraft_version, "1.20.1");
    EXPECT_EQ(state.neoforge_version, std::nullopt);
    EXPECT_TRUE(state.complete);
    EXPECT_TRUE(state.failed.empty());
    EXPECT_EQ(state.optional_mods, std::vector<std::string>{"12:1002"});
    EXPECT_TRUE(state.flavors.empty());
    // The files map covers overrides as well as mods, keyed by the path relative to the game
    // folder. It records SHA-512 hashes of the content on disk, which a later run compares to
    // decide whether a download is needed.
    const std::map<std::string, packwiz::FileRecord> files = {
        {"config/a.txt", {fixture::sha512_hex("cfg"), "sha512"}},
        {"mods/alpha.jar", {fixture::sha512_hex("bytes of alpha.jar"), "sha512"}},
        {"mods/beta.jar", {fixture::sha512_hex("bytes of beta.jar"), "sha512"}},
    };
    EXPECT_EQ(state.files, files);
    // Just the two jars are listed as mods; config/a.txt appears in the files map alone. They keep
    // the order of the manifest.
    ASSERT_EQ(state.mods.size(), 2u);
    EXPECT_EQ(state.mods[0],
              (packwiz::ManagedMod{"alpha.jar", "alpha.jar", "mods/alpha.jar", "client", "mods",
                                   std::nullopt, std::nullopt, "curseforge", 11, 1001}));
    EXPECT_EQ(state.mods[1].path, "mods/beta.jar");
    EXPECT_EQ(state.mods[1].curseforge_file, 1002);

    // A second run finds every file in place with its recorded hash.
    w.fake.clear_log();
    // Comparing the write time catches a rewrite with identical bytes, which a content check would
    // miss.
    const auto mtime = fs::last_write_time(w.game() / "mods/alpha.jar");
    // "99:99" is left out this time, and the state still has to match the first one in full,
    // because the unknown key was never saved.
    auto again = w.install(spec, {"12:1002"});
    ASSERT_TRUE(again) << again.error().message();
    // Counts file downloads alone, so the second run is free to ask the API for file details
    // again.
    EXPECT_EQ(w.fake.count_below("/cdn/"), 0);
    EXPECT_EQ(fs::last_write_time(w.game() / "mods/alpha.jar"), mtime);
    EXPECT_EQ(w.state(), state);
}

// Updates v1 to v2 and checks who owns what. A recorded mod that the new pack lacks is deleted, a
// file the pack never installed stays, and an edited config survives as long as the pack's own
// copy is unchanged.
TEST(CfInstall, UpdateRemovesWhatLeftThePackOnly) {
    CfWorld w;
    fixture::CfPackSpec v1;
    v1.files = {cf_file(11, 1001, "alpha.jar"), cf_file(12, 1002, "beta.jar"),
                cf_file(14, 1004, "opt.jar", false)};
    v1.extra = {fixture::file_entry("overrides/config/kept.txt", "pack v1"),
                fixture::file_entry("overrides/config/changed.txt", "pack v1"),
                fixture::file_entry("overrides/saves/world/level.dat", "fresh world")};
    w.fake.serve_curseforge_files(v1.files);
    ASSERT_TRUE(w.install(v1, {"14:1004"}));
    // Four user changes with different outcomes: user.jar is unknown to the state and stays, the
    // kept.txt edit survives, the changed.txt edit is replaced, and the played world stays
    // although the pack no longer ships it.
    test_kit::write_file(w.game() / "mods/user.jar", "the user's own");
    test_kit::write_file(w.game() / "config/kept.txt", "edited by the user");
    test_kit::write_file(w.game() / "config/changed.txt", "edited by the user");
    test_kit::write_file(w.game() / "saves/world/level.dat", "played world");

    fixture::CfPackSpec v2 = v1;
    v2.files = {v1.files[0], v1.files[2]};  // beta dropped, opt no longer chosen
    // The pack's own config changes in v2; its world is gone from the pack.
    v2.extra = {fixture::file_entry("overrides/config/kept.txt", "pack v1"),
                fixture::file_entry("overrides/config/changed.txt", "pack v2")};
    w.fake.clear_log();
    // No choices are passed, so opt.jar counts as having left the pack even though the v2 manifest
    // still lists it.
    auto info = w.install(v2);
    ASSERT_TRUE(info) << info.error().message();

    EXPECT_TRUE(fs::exists(w.game() / "mods/alpha.jar"));
    EXPECT_FALSE(fs::exists(w.game() / "mods/beta.jar"));
    EXPECT_FALSE(fs::exists(w.game() / "mods/opt.jar"));
    EXPECT_EQ(test_kit::contents(w.game() / "mods/user.jar"), "the user's own");
    // The pack ships the same "pack v1" text in both versions, so there is nothing new to write
    // and the user's edit is kept.
    EXPECT_EQ(test_kit::contents(w.game() / "config/kept.txt"), "edited by the user");
    // The pack's text went from "pack v1" to "pack v2", so the new version replaces the user's
    // edit.
    EXPECT_EQ(test_kit::contents(w.game() / "config/changed.txt"), "pack v2");
    // beta.jar, which also left the pack, is deleted, but a file under saves is not.
    EXPECT_EQ(test_kit::contents(w.game() / "saves/world/level.dat"), "played world");
    EXPECT_EQ(w.fake.count_below("/cdn/"), 0) << "alpha is kept without a download";
    const packwiz::Manifest state = w.state();
    // alpha.jar and the two config files make three. The world file remains on disk but is no
    // longer recorded.
    EXPECT_EQ(state.files.size(), 3u);
    EXPECT_TRUE(state.files.contains("mods/alpha.jar"));
    EXPECT_TRUE(state.optional_mods.empty());
}

// Some files can't be downloaded for the user, who has to put them into mods by hand. A file with
// the expected bytes is accepted and recorded. A missing or wrong one is noted as a failure, yet
// the install itself succeeds and no download is attempted.
TEST(CfInstall, ManualOnlyFiles) {
    const std::string jar = fixture::zip_archive({fixture::file_entry("a.class", "code")});
    struct Case {
        std::string name;
        std::optional<std::string> placed;   // what the user put in mods, if anything
        std::optional<std::string> failure;  // the reason, or accepted
        bool kept;                           // the file is there afterwards
    };
    // In the third case the wrong file is also removed from mods, which is why kept is false
    // although something was placed there.
    const std::vector<Case> cases = {
        {"present and valid", jar, std::nullopt, true},
        {"absent", std::nullopt, "manual download required (author disabled third-party downloads)",
         false},
        {"invalid", "something else",
         "manual download doesn't match the expected file \u2014 please download it again", false},
    };
    for (const auto& c : cases) {
        // A new world for each case, so a file or state from one case can't decide the next.
        CfWorld w;
        fixture::CfPackSpec spec;
        fixture::CfFile blocked = cf_file(21, 2001, "blocked.jar");
        blocked.bytes = jar;
        blocked.manual_only = true;
        spec.files = {blocked};
        w.fake.serve_curseforge_files(spec.files);
        // Placed before the install runs, since the installer looks for the file at this path
        // instead of fetching it.
        if (c.placed) test_kit::write_file(w.game() / "mods/blocked.jar", *c.placed);

        auto info = w.install(spec);
        ASSERT_TRUE(info) << c.name << ": " << info.error().message();
        const packwiz::Manifest state = w.state();
        EXPECT_EQ(fs::exists(w.game() / "mods/blocked.jar"), c.kept) << c.name;
        EXPECT_EQ(w.fake.count_below("/cdn/"), 0) << c.name;
        // The closing steps run to "Modpack ready" even when the file failed.
        EXPECT_EQ(w.reports.back(), kClosingSteps.back()) << c.name;
        if (c.failure) {
            EXPECT_FALSE(state.complete) << c.name;
            // failures pairs the path with the reason, while failed below holds the same path
            // alone.
            EXPECT_EQ(state.failures,
                      (std::vector<packwiz::FileFailure>{{"mods/blocked.jar", *c.failure}}))
                << c.name;
            EXPECT_EQ(state.failed, std::vector<std::string>{"mods/blocked.jar"}) << c.name;
        } else {
            EXPECT_TRUE(state.complete) << c.name;
            EXPECT_EQ(state.files.at("mods/blocked.jar").hash, fixture::sha512_hex(jar)) << c.name;
        }
    }
}

// Five files, four of them broken in different ways. The install must go on past the broken ones,
// record a reason for each and still deliver good.jar.
TEST(CfInstall, OneBadFileFailsAloneWithItsReason) {
    CfWorld w;
    fixture::CfPackSpec spec;
    fixture::CfFile no_hash = cf_file(33, 3003, "nohash.jar");
    no_hash.sha1 = false;
    // The first two names try to leave the mods folder, one with a forward slash and one with a
    // backslash. Both are refused by name.
    spec.files = {cf_file(31, 3001, "../evil.jar"), cf_file(32, 3002, "sub\\evil.jar"), no_hash,
                  cf_file(34, 3004, "wrong.jar"), cf_file(35, 3005, "good.jar")};
    w.fake.serve_curseforge_files(spec.files);
    // The fault is set on the download path alone, so the lookup succeeds and the hash check on
    // the received bytes has to catch it.
    w.fake.fail(fixture::cdn_path(3004, "wrong.jar"), fixture::Failure::WrongBytes);

    auto info = w.install(spec);
    ASSERT_TRUE(info) << info.error().message();
    const packwiz::Manifest state = w.state();
    EXPECT_FALSE(state.complete);
    // Listed in the order of the files in the manifest, because the loop below compares by index.
    const std::vector<std::string> reasons = {
        "unsafe file name '../evil.jar'",
        "unsafe file name 'sub\\evil.jar'",
        "no hash for the file from CurseForge",
        "hash mismatch (corrupt download)",
    };
    // Asserted before the loop, which would otherwise read past the end of a shorter list.
    ASSERT_EQ(state.failures.size(), reasons.size());
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        EXPECT_EQ(state.failures[i].reason, reasons[i]);
        EXPECT_EQ(state.failed[i], state.failures[i].path);
    }
    EXPECT_EQ(state.failures[2].path, "mods/nohash.jar");
    EXPECT_EQ(w.fake.count(fixture::cdn_path(3003, "nohash.jar")), 0)
        << "no request without a hash";
    EXPECT_EQ(test_kit::contents(w.game() / "mods/good.jar"), "bytes of good.jar");
    // "../evil.jar" joined to the mods folder would land here, one level up.
    EXPECT_FALSE(fs::exists(w.game() / "evil.jar"));
    EXPECT_FALSE(fs::exists(w.game() / "mods/wrong.jar"));
    // Only good.jar is recorded. A failed file stays out of the files map, so the state doesn't
    // claim it is installed.
    EXPECT_EQ(state.files.size(), 1u);
    EXPECT_EQ(w.reports.back(), kClosingSteps.back());
}

// A folder named by the manifest replaces the default one: custom/ is extracted, and overrides/ is
// then ignored like other content of the archive.
TEST(CfInstall, TheManifestsOwnOverridesFolder) {
    CfWorld w;
    fixture::CfPackSpec spec;
    // With an empty pack name the result falls back to the instance id "demo", while the progress
    // message uses the word "Modpack".
    spec.name = "";
    spec.overrides = "custom";
    spec.files = {cf_file(11, 1001, "alpha.jar")};
    spec.extra = {fixture::file_entry("custom/config/a.txt", "mine"),
                  fixture::file_entry("overrides/config/b.txt", "not mine")};
    w.fake.serve_curseforge_files(spec.files);

    auto info = w.install(spec);
    ASSERT_TRUE(info) << info.error().message();
    EXPECT_EQ(info->name, "demo");
    ASSERT_FALSE(w.reports.empty());
    EXPECT_EQ(w.reports[0].message, "Modpack \u2014 1/1 files");
    EXPECT_EQ(test_kit::contents(w.game() / "config/a.txt"), "mine");
    EXPECT_FALSE(fs::exists(w.game() / "config/b.txt"));
}

// A pack made of overrides alone, with no loader and no folder named. The default folder
// overrides/ is used, the loader is Vanilla without a version, and the platform isn't contacted.
TEST(CfInstall, ManifestWithoutFiles) {
    CfWorld w;
    fixture::CfPackSpec spec;
    spec.loaders = {};
    spec.overrides = std::nullopt;
    spec.extra = {fixture::file_entry("overrides/options.txt", "opts")};

    auto info = w.install(spec);
    ASSERT_TRUE(info) << info.error().message();
    EXPECT_EQ(info->loader, LoaderKind::Vanilla);
    EXPECT_EQ(info->loader_version, std::nullopt);
    EXPECT_EQ(w.reports, kClosingSteps) << "no per-file progress";
    EXPECT_EQ(test_kit::contents(w.game() / "options.txt"), "opts");
    EXPECT_TRUE(w.state().complete);
    EXPECT_TRUE(w.fake.requests().empty());
}

// The archive and its manifest are checked before anything is written, so a bad pack leaves the
// old state file byte for byte as it was and creates no game folder.
TEST(CfInstall, PackFaultsLeaveTheStateAlone) {
    fixture::CfPackSpec no_manifest;
    no_manifest.with_manifest = false;
    no_manifest.extra = {fixture::file_entry("overrides/a.txt", "x")};
    fixture::CfPackSpec bad_manifest;
    // Valid JSON with a minecraft object that lacks its version, so the refusal comes from the
    // manifest parser and not from the zip reader.
    bad_manifest.manifest_text = R"({"minecraft": {}})";
    struct Case {
        std::string archive;
        std::string message;  // how the display text starts
    };
    // Text that is no zip and a zip cut short are expected to fail with the same opening words.
    const std::vector<Case> cases = {
        {"not a zip at all", "modpack error: open modpack archive: "},
        {fixture::truncated_zip({fixture::file_entry("manifest.json", "{}")}),
         "modpack error: open modpack archive: "},
        {fixture::build_curseforge_zip(no_manifest),
         "modpack error: modpack is missing manifest.json"},
        {fixture::build_curseforge_zip(bad_manifest),
         "modpack error: parse manifest.json: missing field `version` at line 1 column "},
    };
    for (const auto& c : cases) {
        CfWorld w;
        test_kit::write_file(w.state_file(), "{\"pack_version\": \"old\"}");
        auto info = w.install_archive(c.archive);
        ASSERT_FALSE(info) << c.message;
        // rfind with position 0 is a prefix test. The end of the message, such as the column
        // number, is left open.
        EXPECT_EQ(info.error().message().rfind(c.message, 0), 0u)
            << info.error().message() << ", expected " << c.message;
        EXPECT_EQ(test_kit::contents(w.state_file()), "{\"pack_version\": \"old\"}");
        EXPECT_FALSE(fs::exists(w.game()));
    }
}

// An unreadable state file stops the install before the first request. Going on as if it were
// empty would lose the record of which files the pack had installed.
TEST(CfInstall, ADamagedStateFileStopsTheInstall) {
    CfWorld w;
    fixture::CfPackSpec spec;
    spec.files = {cf_file(11, 1001, "alpha.jar")};
    spec.extra = {fixture::file_entry("overrides/options.txt", "opts")};
    w.fake.serve_curseforge_files(spec.files);
    test_kit::write_file(w.state_file(), "not json");

    auto info = w.install(spec);
    ASSERT_FALSE(info);
    EXPECT_EQ(info.error().message().rfind("modpack error: parse manifest: ", 0), 0u)
        << info.error().message();
    EXPECT_EQ(test_kit::contents(w.state_file()), "not json");
    EXPECT_FALSE(fs::exists(w.game()));
    EXPECT_TRUE(w.fake.requests().empty());
}

// The token is already stopped when the install starts. The call must end with the Cancelled kind
// and not touch the existing state file.
TEST(CfInstall, CancelLeavesTheStateFile) {
    CfWorld w;
    fixture::CfPackSpec spec;
    spec.files = {cf_file(11, 1001, "alpha.jar"), cf_file(12, 1002, "beta.jar")};
    w.fake.serve_curseforge_files(spec.files);
    test_kit::write_file(w.state_file(), "{}");

    auto info = w.install(spec, {}, test_kit::stopped_token());
    ASSERT_FALSE(info);
    EXPECT_TRUE(info.error().is(CoreError::Kind::Cancelled));
    EXPECT_EQ(info.error().message(), "the operation was cancelled");
    EXPECT_EQ(test_kit::contents(w.state_file()), "{}");
    // Passes with no reports too. Those that did arrive must belong to phase 2, which shows that
    // neither the removal step (3) nor the ready step (4) was reached.
    for (const auto& report : w.reports) EXPECT_EQ(report.phase, 2) << report.message;
}

}  // namespace
}  // namespace vexora
