/*
 * Runs install_packwiz_pack end to end against a local fake pack host and checks what lands in the
 * game folder, the returned Manifest, the saved state file and the progress reports. A test
 * describes a pack as a PackSpec, has it generated and served, calls install() and then reads the
 * folder and the host's request log. Several tests install again over the same folder and state
 * file, so the later run is an update of what the earlier one left. The signed tests build on the
 * same fixture and add unsup.sig and a public key. A changed spec must be served again before the
 * next install, since the host goes on giving out the pack generated earlier.
 */
#include "packwiz/installer/installer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "packwiz/signing/signing_keys.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "packwiz/writer/pack_writer.hpp"
#include "test_kit/files.hpp"

namespace packwiz {
namespace {

namespace fs = std::filesystem;
using fixture::FakePackHost;
using fixture::PackEntry;
using fixture::PackSpec;

}  // namespace

// Writes message, current, total and phase in the order the tests spell them, so the metafile step
// reads {Reading 10 mods, 0, 10, 1}. The cast prints the phase as a number even where its type is
// a character-sized integer.
void PrintTo(const modplatform::PackProgress& p, std::ostream* os) {
    *os << '{' << p.message << ", " << p.current << ", " << p.total << ", " << int(p.phase) << '}';
}

namespace {

// Compared whole with the error message, so a changed word or dash in the installer's text fails
// both signature tests that use it.
constexpr std::string_view kRefused =
    "unsup.sig does not match the configured public key — refusing to install";

// Works on its own copy of the entry, so it can wrap a fixture call in place inside an entry list.
PackEntry with_side(PackEntry e, std::string side) {
    e.side = std::move(side);
    return e;
}

// Setting option_default at all is what makes an entry optional. With false the file is left out
// of a default install, while an entry that never passes through here is installed.
PackEntry optional_entry(PackEntry e, bool on) {
    e.option_default = on;
    return e;
}

// A pack with one of every kind of file that installs cleanly on a client.
std::vector<PackEntry> clean_entries() {
    // The only preserved entry. A test that wants the user's copy to win must write
    // config/user.cfg before installing; otherwise the pack's default is downloaded like any other
    // file.
    PackEntry preserved = fixture::plain_file("config/user.cfg", "pack default\n");
    preserved.preserve = true;
    PackEntry twice_plain = fixture::plain_file("mods/twice.jar", "plain twice");
    // Aims at the same target as the plain entry, mods/twice.jar: the metafile's folder plus its
    // filename. The installer has to settle on one of the two.
    PackEntry twice_meta =
        fixture::modrinth_mod("mods/twice.pw.toml", "twice.jar", "meta twice", "TWICE");
    PackEntry nowhere = fixture::modrinth_mod("mods/nowhere.pw.toml", "nowhere.jar", "n", "NW");
    nowhere.host = fixture::Host::Url;
    // Fifteen entries, ten of them metafiles. The server, "Client", opt-off and nowhere entries
    // give no file on a default client install, and the three "twice" entries share one, which
    // leaves 15 - 4 - 2 = 9 files, or 8 downloads when config/user.cfg is already there. A new
    // entry here shifts the counts several tests expect.
    return {
        fixture::plain_file("options.txt", "gamma:1.0\n"),
        fixture::plain_file("config/my file.txt", "spaced\n"),
        preserved,
        fixture::plain_file("mods/embedded.jar", "embedded jar"),
        fixture::modrinth_mod("mods/sodium.pw.toml", "sodium-1.0.jar", "sodium bytes", "AANobbMI"),
        fixture::curseforge_mod("mods/jei.pw.toml", "jei-15.jar", "jei bytes", 238222, 4712345),
        with_side(fixture::modrinth_mod("mods/server.pw.toml", "server.jar", "s", "SRV"), "server"),
        with_side(fixture::modrinth_mod("mods/capital.pw.toml", "capital.jar", "c", "CAP"),
                  "Client"),
        with_side(fixture::modrinth_mod("mods/client.pw.toml", "client.jar", "cl", "CLI"),
                  "client"),
        optional_entry(fixture::modrinth_mod("mods/opt-on.pw.toml", "opt-on.jar", "on", "ON"),
                       true),
        optional_entry(fixture::modrinth_mod("mods/opt-off.pw.toml", "opt-off.jar", "off", "OFF"),
                       false),
        twice_plain,
        twice_meta,
        twice_meta,  // the same metafile listed twice
        nowhere,     // neither a url nor a CurseForge file: left out silently
    };
}

// GoogleTest builds a new fixture object for each test, so the folder, the host and the state file
// start fresh every time. Within one test they carry over from install to install, as does
// request, which tests change between runs.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without a host.
        ASSERT_TRUE(host.start());
        client.concurrency = 4;
        request.pack_url = host.pack_url();
        // Neither this folder nor the state file is created here. Tests of refused or cancelled
        // runs rely on that: they take the absence of both as proof that nothing was written. The
        // state file lies beside the game folder, so each can be checked or deleted alone.
        request.game_dir = dir.path() / "minecraft";
        request.state_path = dir.path() / "packwiz.json";
        request.curseforge_cdn = host.curseforge_cdn();
    }

    // Replaces what the host gives out and returns the generated pack, from which a test can work
    // out the digests it expects.
    fixture::GeneratedPack serve(const PackSpec& spec) {
        auto pack = fixture::generate_pack(spec, host.base());
        host.serve(pack);
        return pack;
    }

    // Clears the reports and the request log first, so counts and reports read afterwards belong
    // to the latest run alone. Files on disk and the saved state are left as they are, which is
    // what makes a second call an update.
    modplatform::PackResult<Manifest> install(bool force = false,
                                              const runtime::StopToken& stop = {}) {
        reports.clear();
        host.clear_log();
        return install_packwiz_pack(
            client, request, force, stop,
            [&](const modplatform::PackProgress& p) { reports.push_back(p); });
    }

    std::string game(const std::string& path) const {
        return test_kit::contents(request.game_dir / path);
    }
    bool exists(const std::string& path) const { return fs::exists(request.game_dir / path); }

    // Phase 2 marks the download step, with one report for each file taken up. The other phases
    // seen in these tests are 0 for fetching pack.toml, the index and the signature, 1 for reading
    // metafiles, 3 for removal and 4 for the closing report.
    std::vector<std::string> downloads_reported() const {
        std::vector<std::string> out;
        for (const auto& p : reports)
            if (p.phase == 2) out.push_back(p.message);
        return out;
    }

    test_kit::TempDir dir;
    FakePackHost host;
    // Members are destroyed in reverse order, so the client goes before the host it talks to.
    modplatform::PackwizClient client = modplatform::build_http_client();
    InstallRequest request;
    std::vector<modplatform::PackProgress> reports;
};

TEST_F(InstallerTest, FirstInstallPlacesWhatTheClientGetsAndRecordsIt) {
    PackSpec spec;
    spec.entries = clean_entries();
    auto pack = serve(spec);
    // Put there before the first install, so the preserved entry meets a file the installer has no
    // record of.
    test_kit::write_file(request.game_dir / "config/user.cfg", "mine\n");

    auto m = install();
    ASSERT_TRUE(m) << m.error().message();

    EXPECT_EQ(game("options.txt"), "gamma:1.0\n");
    EXPECT_EQ(game("config/my file.txt"), "spaced\n");
    EXPECT_EQ(game("config/user.cfg"), "mine\n");  // preserved: the user's copy stays
    EXPECT_EQ(game("mods/embedded.jar"), "embedded jar");
    EXPECT_EQ(game("mods/sodium-1.0.jar"), "sodium bytes");
    EXPECT_EQ(game("mods/jei-15.jar"), "jei bytes");
    EXPECT_EQ(game("mods/client.jar"), "cl");
    EXPECT_EQ(game("mods/opt-on.jar"), "on");
    EXPECT_EQ(game("mods/twice.jar"), "meta twice");  // the higher rank replaces the plain one
    // "Client" with a capital is skipped along with "server": the side is compared by exact case,
    // and a value that is not recognised does not count as meant for the client.
    for (const char* skipped :
         {"mods/server.jar", "mods/capital.jar", "mods/opt-off.jar", "mods/nowhere.jar"})
        EXPECT_FALSE(exists(skipped)) << skipped;
    // The CurseForge path is cut from the file id: 4712345 gives 4712 as the thousands and 345 as
    // the rest.
    EXPECT_EQ(host.count("/cdn/files/4712/345/jei-15.jar"), 1);
    EXPECT_EQ(host.count("/p/mods/twice.pw.toml"), 2);  // fetched per listing, installed once

    EXPECT_TRUE(m->complete);
    EXPECT_TRUE(m->failed.empty());
    EXPECT_EQ(m->pack_version, "1.0.0");
    // Worked out from the served bytes of index.toml, so it shows that the manifest keeps the
    // digest of the very index it installed from.
    EXPECT_EQ(m->index_hash, modplatform::hash_hex("sha256", pack.pack_files.at("index.toml")));
    EXPECT_EQ(m->minecraft_version, "1.20.1");
    // Optional mods are recorded by the path of their metafile, not of the jar. A request's
    // optional_mods uses the same form.
    EXPECT_EQ(m->optional_mods, std::vector<std::string>{"mods/opt-on.pw.toml"});
    // Walks the records in their own order and compares them with a sorted list, so this also pins
    // that files come out ordered by path.
    std::vector<std::string> recorded;
    for (const auto& [path, record] : m->files) recorded.push_back(path);
    // The user's preserved copy was never written by the installer, so it is not recorded.
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"config/my file.txt", "mods/client.jar",
                                        "mods/embedded.jar", "mods/jei-15.jar", "mods/opt-on.jar",
                                        "mods/sodium-1.0.jar", "mods/twice.jar", "options.txt"}));
    // The record holds the digest and format the metafile gave, SHA-1 for this CurseForge file. A
    // later run compares it with the pack's entry to decide whether the file is still current.
    EXPECT_EQ(m->files.at("mods/jei-15.jar"),
              (FileRecord{modplatform::hash_hex("sha1", "jei bytes"), "sha1"}));

    // Files outside mods/, such as options.txt, are recorded as files but are not listed as mods.
    // The order checked here is what the fixed positions 1, 2 and 4 below depend on.
    std::vector<std::string> names;
    for (const auto& mod : m->mods) names.push_back(mod.name);
    EXPECT_EQ(names, (std::vector<std::string>{"client.jar", "embedded.jar", "jei-15.jar",
                                               "opt-on.jar", "sodium-1.0.jar", "twice.jar"}));
    const ManagedMod& jei = m->mods[2];
    EXPECT_EQ(jei.source, "curseforge");
    EXPECT_EQ(jei.curseforge_id, 238222);
    EXPECT_EQ(jei.curseforge_file, 4712345);
    EXPECT_EQ(jei.category, "mods");
    const ManagedMod& sodium = m->mods[4];
    EXPECT_EQ(sodium.source, "modrinth");
    EXPECT_EQ(sodium.modrinth_id, "AANobbMI");
    EXPECT_EQ(sodium.modrinth_version, "v-AANobbMI");
    EXPECT_EQ(m->mods[1].source, "");  // a plain content file

    // With four downloads at a time the order of the phase 2 reports is not fixed, so only the
    // first three and the last report are pinned; the rest are just counted.
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports[0], (modplatform::PackProgress{"Fetching pack.toml", 0, 0, 0}));
    EXPECT_EQ(reports[1], (modplatform::PackProgress{"Fetching index.toml", 0, 0, 0}));
    // The total counts metafile listings: the doubled twice.pw.toml counts as two, and the server
    // and opt-off entries count too, because their side and option are known only once they are
    // read.
    EXPECT_EQ(reports[2], (modplatform::PackProgress{"Reading 10 mods", 0, 10, 1}));
    EXPECT_EQ(downloads_reported().size(), 8u);
    EXPECT_EQ(reports.back(), (modplatform::PackProgress{"Modpack up to date", 8, 8, 4}));

    // Read back from disk to show that the saved state equals the returned one, since the next run
    // has nothing but the file to go by.
    auto saved = load_manifest(request.state_path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, *m);
}

TEST_F(InstallerTest, UnchangedPackCostsTwoRequestsAndRewritesNothing) {
    PackSpec spec;
    spec.entries = clean_entries();
    serve(spec);
    auto first = install();
    ASSERT_TRUE(first) << first.error().message();
    // Taken between the runs. An equal time after the second run means the state file was not
    // written again, even with the same content.
    const auto written = fs::last_write_time(request.state_path);

    auto again = install();
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(*again, *first);
    // pack.toml and the index are enough to tell that nothing changed; no metafile is read and no
    // jar is asked for.
    EXPECT_EQ(host.requests(), (std::vector<std::string>{"/p/pack.toml", "/p/index.toml"}));
    // With no work to do, the closing report has a total of 0 instead of the number of installed
    // files.
    EXPECT_EQ(reports, (std::vector<modplatform::PackProgress>{{"Fetching pack.toml", 0, 0, 0},
                                                               {"Fetching index.toml", 0, 0, 0},
                                                               {"Modpack up to date", 0, 0, 4}}));
    EXPECT_EQ(fs::last_write_time(request.state_path), written);

    // A pack without a version is never up to date: the metafiles are read again, the files
    // in place are not fetched.
    spec.version.clear();
    serve(spec);
    // The first of these installs takes in the pack without a version. The counts below are from
    // the second one, because install() clears the log.
    ASSERT_TRUE(install());
    ASSERT_TRUE(install());
    EXPECT_EQ(host.count("/p/mods/sodium.pw.toml"), 1);
    EXPECT_EQ(host.count("/mr/AANobbMI/sodium-1.0.jar"), 0);
}

TEST_F(InstallerTest, ChangedOptionalSetAndForceReinstall) {
    PackSpec spec;
    spec.entries = clean_entries();
    serve(spec);
    ASSERT_TRUE(install());

    // An optional set given (even the same defaults) that differs from the recorded one.
    request.optional_mods = std::set<std::string>{"mods/opt-off.pw.toml"};
    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_TRUE(exists("mods/opt-off.jar"));
    EXPECT_FALSE(exists("mods/opt-on.jar"));  // it left the chosen set: removed
    EXPECT_EQ(m->optional_mods, std::vector<std::string>{"mods/opt-off.pw.toml"});
    // The seven files common to both sets still match their records, so only the new one is
    // fetched.
    EXPECT_EQ(downloads_reported(), std::vector<std::string>{"Downloading opt-off.jar"});

    // Force fetches again what is already in place and current. config/user.cfg is the exception:
    // it exists and is preserved, so it is not requested even now.
    auto forced = install(true);
    ASSERT_TRUE(forced) << forced.error().message();
    EXPECT_EQ(downloads_reported().size(), 8u);  // every file but the preserved one
    EXPECT_EQ(host.count("/p/config/user.cfg"), 0);
    EXPECT_EQ(reports.back(), (modplatform::PackProgress{"Modpack up to date", 8, 8, 4}));
    // Apart from the extra downloads a forced run ends in the same state, so the manifests are
    // equal.
    EXPECT_EQ(*forced, *m);
}

TEST_F(InstallerTest, UpdateRemovesWhatLeftThePackAndKeepsTheUsersFiles) {
    PackSpec spec;
    spec.entries = {fixture::plain_file("config/old/settings.txt", "old"),
                    fixture::modrinth_mod("mods/gone.pw.toml", "gone.jar", "gone", "GONE"),
                    fixture::modrinth_mod("mods/flip.pw.toml", "flip.jar", "flip", "FLIP"),
                    fixture::plain_file("options.txt", "v1")};
    serve(spec);
    ASSERT_TRUE(install());
    // Written behind the installer's back and so missing from its records. Only recorded files may
    // be removed, which is why this one must outlive the update.
    test_kit::write_file(request.game_dir / "mods/users-own.jar", "mine");

    spec.version = "1.1.0";
    // The same metafile now for servers only: a client install drops its file.
    spec.entries = {
        fixture::plain_file("options.txt", "v2"),
        with_side(fixture::modrinth_mod("mods/flip.pw.toml", "flip.jar", "flip", "FLIP"),
                  "server")};
    serve(spec);
    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_FALSE(exists("mods/gone.jar"));
    EXPECT_FALSE(exists("mods/flip.jar"));
    EXPECT_FALSE(exists("config/old/settings.txt"));
    EXPECT_TRUE(fs::is_directory(request.game_dir / "config/old"));  // folders stay
    EXPECT_EQ(game("mods/users-own.jar"), "mine");
    EXPECT_EQ(game("options.txt"), "v2");
    EXPECT_EQ(m->files.size(), 1u);
    EXPECT_TRUE(m->mods.empty());
    // The total of 3 stands for gone.jar, flip.jar and config/old/settings.txt. The report is
    // searched for, not indexed, because its place depends on the downloads before it.
    EXPECT_NE(std::ranges::find(reports, modplatform::PackProgress{"Removing old files", 0, 3, 3}),
              reports.end());
}

TEST_F(InstallerTest, FailedFilesAreRecordedAndTheRunGoesOn) {
    PackSpec spec;
    PackEntry missing = fixture::plain_file("config/missing.txt", "never served");
    // Listed in the index but not served, so the download meets a 404.
    missing.hosted = false;
    PackEntry mismatch = fixture::modrinth_mod("mods/bad.pw.toml", "bad.jar", "bad", "BAD");
    // Stands in for the real digest of the bytes, so the file arrives but fails the check.
    mismatch.hash = std::string(128, 'a');
    // The filename is joined to the metafile's folder, giving mods/../../evil.jar. Resolved from
    // the game folder, that would be evil.jar one level above it.
    PackEntry climbing = fixture::modrinth_mod("mods/climb.pw.toml", "../../evil.jar", "x", "EVIL");
    spec.entries = {fixture::plain_file("options.txt", "ok"),
                    missing,
                    mismatch,
                    fixture::plain_file("../escape.txt", "out"),
                    fixture::plain_file("config\\win.txt", "backslash"),
                    climbing};
    serve(spec);

    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(game("options.txt"), "ok");
    EXPECT_FALSE(exists("mods/bad.jar"));
    // The temporary folder is the parent of the game folder, so this is where "../escape.txt"
    // would land.
    EXPECT_FALSE(fs::exists(dir.path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "evil.jar"));
    EXPECT_EQ(host.count("/p/../escape.txt") + host.count("/escape.txt"), 0);
    EXPECT_FALSE(m->complete);
    // Failures are listed in index order, with the path as the pack gives it and not in a resolved
    // form.
    EXPECT_EQ(m->failed,
              (std::vector<std::string>{"config/missing.txt", "mods/bad.jar", "../escape.txt",
                                        "config\\win.txt", "mods/../../evil.jar"}));
    ASSERT_EQ(m->failures.size(), 5u);
    EXPECT_EQ(m->failures[0].reason,
              "GET " + host.base() + "/p/config/missing.txt -> 404 Not Found");
    EXPECT_EQ(m->failures[1].reason, "hash mismatch");
    EXPECT_EQ(m->failures[2].reason, "unsafe path");
    EXPECT_EQ(m->failures[4].reason, "unsafe path");
    EXPECT_EQ(m->files.size(), 1u);
    // The total is 3, not 6: the three entries with an unsafe path are turned away before the
    // download step and are never counted as downloads.
    EXPECT_EQ(reports.back(), (modplatform::PackProgress{
                                  "Modpack ready — 5 file(s) could not be downloaded", 3, 3, 4}));

    // Not complete, so the next run installs again rather than stopping early.
    ASSERT_TRUE(install());
    // The bad metafile is read once more although the pack has not changed, unlike after a
    // complete install, where the run stops after the index.
    EXPECT_EQ(host.count("/p/mods/bad.pw.toml"), 1);
}

TEST_F(InstallerTest, AFailedUpdateKeepsTheOldRecordWhileTheOldCopyIsThere) {
    PackSpec spec;
    spec.entries = {fixture::plain_file("config/a.txt", "v1")};
    serve(spec);
    auto first = install();
    ASSERT_TRUE(first);

    spec.version = "2";
    PackEntry changed = fixture::plain_file("config/a.txt", "v2");
    // The new version lists the file, but the host answers 404 for it.
    changed.hosted = false;
    spec.entries = {changed};
    serve(spec);
    auto m = install();
    ASSERT_TRUE(m);
    EXPECT_EQ(game("config/a.txt"), "v1");
    // The record still has the digest of "v1", which is what is on disk. Had the digest of "v2"
    // been recorded, the next run would take the old copy for current and never fetch the new one.
    EXPECT_EQ(m->files.at("config/a.txt"), first->files.at("config/a.txt"));
    EXPECT_EQ(m->failed, std::vector<std::string>{"config/a.txt"});
}

TEST_F(InstallerTest, CancelBeforeTheDownloadsLeavesEverythingUntouched) {
    PackSpec spec;
    spec.entries = clean_entries();
    serve(spec);
    runtime::StopSource stop;
    // Requested before the run starts, so the token is already set at the installer's first look.
    stop.request_stop();
    auto m = install(false, stop.get_token());
    ASSERT_FALSE(m);
    EXPECT_TRUE(m.error().is_cancelled());
    EXPECT_FALSE(fs::exists(request.state_path));
    EXPECT_FALSE(fs::exists(request.game_dir));
}

TEST_F(InstallerTest, CancelAfterTheDownloadsWritesWhatWasDoneAndSkipsRemoval) {
    PackSpec spec;
    spec.entries = {fixture::plain_file("old.txt", "old")};
    serve(spec);
    ASSERT_TRUE(install());

    spec.version = "2";
    spec.entries = clean_entries();
    serve(spec);
    // One download at a time, so at most one file can be under way when the stop arrives. The
    // limit on failures below depends on it.
    client.concurrency = 1;
    runtime::StopSource stop;
    reports.clear();
    host.clear_log();
    // Called directly instead of through install(), because the callback has to request the stop
    // as soon as the first download is reported.
    auto m = install_packwiz_pack(client, request, false, stop.get_token(),
                                  [&](const modplatform::PackProgress& p) {
                                      reports.push_back(p);
                                      if (p.phase == 2) stop.request_stop();
                                  });
    ASSERT_FALSE(m);
    EXPECT_TRUE(m.error().is_cancelled());
    // The run returns an error and still saves its state. Without that, files already written
    // would have no record and a later update could not remove them.
    auto saved = load_manifest(request.state_path);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->complete);
    EXPECT_EQ(game("old.txt"), "old");  // removal is skipped, so its record stays
    EXPECT_TRUE(saved->files.contains("old.txt"));
    // Exactly the files on disk that this run wrote are recorded beside it.
    std::size_t written = 0;
    // Every record must have its file on disk. old.txt comes from the first install, so it is left
    // out of the count of what this run wrote.
    for (const auto& [path, record] : saved->files) {
        EXPECT_TRUE(exists(path)) << path;
        written += path == "old.txt" ? 0 : 1;
    }
    EXPECT_GE(written, 1u);
    EXPECT_LT(written, 8u);
    // Files skipped after the cancel are not failures; one cut off on the way is.
    for (const FileFailure& f : saved->failures) EXPECT_EQ(f.reason, "the operation was cancelled");
    EXPECT_LT(saved->failures.size(), 2u);
}

TEST_F(InstallerTest, FlavorsChooseFilesAndAChangeReinstalls) {
    PackSpec spec;
    spec.entries = {
        fixture::modrinth_mod("mods/fancy.pw.toml", "fancy.jar", "fancy", "FANCY"),
        fixture::modrinth_mod("mods/fast.pw.toml", "fast.jar", "fast", "FAST"),
        fixture::modrinth_mod("mods/base.pw.toml", "base.jar", "base", "BASE"),
        optional_entry(fixture::modrinth_mod("mods/extra.pw.toml", "extra.jar", "e", "EXTRA"),
                       true),
    };
    // Covers two ways to name a metafile, by short name and by its path from the pack root, and
    // two ways to give flavors, as one string and as a list.
    spec.unsup_toml =
        "[flavor_groups.look]\nname = \"Look\"\nchoices = [\"fancy\", \"fast\"]\n\n"
        "[metafile.fancy]\nflavors = \"fancy\"\n\n"
        "[metafile.\"/mods/fast.pw.toml\"]\nflavors = [\"fast\"]\n";
    serve(spec);
    // Flavors come from unsup.toml, so the request has to turn unsup handling on.
    request.unsup = true;
    request.flavors = {"fancy"};

    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_TRUE(exists("mods/fancy.jar"));
    EXPECT_FALSE(exists("mods/fast.jar"));
    EXPECT_TRUE(exists("mods/base.jar"));
    // unsup.toml does not place the optional one: its own "on" choice is not chosen.
    EXPECT_FALSE(exists("mods/extra.jar"));
    EXPECT_EQ(m->flavors, std::vector<std::string>{"fancy"});
    // In this mode the choice for an optional file is made through flavors, so optional_mods stays
    // empty even for a file that is on by default.
    EXPECT_TRUE(m->optional_mods.empty());

    // "extra_on" is the flavor that turns the optional extra.pw.toml on. The version stays the
    // same and force is not set, so the changed flavors alone must bring the new install about.
    request.flavors = {"fast", "extra_on"};
    m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_FALSE(exists("mods/fancy.jar"));
    EXPECT_TRUE(exists("mods/fast.jar"));
    EXPECT_TRUE(exists("mods/extra.jar"));
    // Recorded in sorted order, not in the order of the request.
    EXPECT_EQ(m->flavors, (std::vector<std::string>{"extra_on", "fast"}));

    // Takes every flavor at once, so fancy.jar comes back although "fancy" is not among the
    // requested ones.
    request.all_flavors = true;
    ASSERT_TRUE(install(true));
    EXPECT_TRUE(exists("mods/fancy.jar"));

    // Without unsup.toml on the host the optional metafile still has its own choice.
    spec.unsup_toml.reset();
    spec.version = "2";
    serve(spec);
    request.all_flavors = false;
    request.flavors = {};
    m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_TRUE(exists("mods/fancy.jar"));  // no longer flavored
    // With no flavors requested, "extra_on" is not chosen and the file goes away, although its
    // option is on by default.
    EXPECT_FALSE(exists("mods/extra.jar"));
}

TEST_F(InstallerTest, LocalPackReadsFromDiskAndWebPackRefusesLocalFiles) {
    const fs::path local_jar = dir.path() / "local" / "local.jar";
    test_kit::write_file(local_jar, "local bytes");
    PackEntry local;
    local.path = "mods/local.pw.toml";
    local.metafile = true;
    local.name = "Local";
    local.filename = "local.jar";
    local.host = fixture::Host::Url;
    // The metafile's download points straight at a file on disk, which is allowed only when the
    // pack itself is read from disk.
    local.url = "file://" + local_jar.string();
    local.bytes = "local bytes";
    PackSpec spec;
    spec.entries = {fixture::plain_file("config/a b.txt", "a"), local};
    auto pack = fixture::generate_pack(spec, host.base());
    fixture::write_pack(pack, dir.path() / "pack folder");

    // The folder name has a space, written as %20 in the URL, so the installer must decode the
    // path before opening it.
    request.pack_url = "file://" + dir.path().string() + "/pack%20folder/pack.toml";
    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(game("config/a b.txt"), "a");
    EXPECT_EQ(game("mods/local.jar"), "local bytes");

    host.serve(pack);
    request.pack_url = host.pack_url();
    // Removes the files and the state, so the web install cannot take mods/local.jar from the run
    // before.
    fs::remove_all(request.game_dir);
    fs::remove(request.state_path);
    m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_FALSE(exists("mods/local.jar"));
    // The refused file counts as a failed file and does not end the run; the rest of the pack is
    // installed.
    EXPECT_EQ(m->failures,
              (std::vector<FileFailure>{{"mods/local.jar", "local file in a web pack"}}));
}

TEST_F(InstallerTest, UnreadablePackFilesFailTheRunBeforeAnythingIsWritten) {
    PackSpec spec;
    spec.entries = {fixture::plain_file("options.txt", "x")};
    auto pack = fixture::generate_pack(spec, host.base());

    struct Case {
        std::string name;
        std::string path;
        std::string text;
        std::string message_start;
    };
    // Both texts are valid TOML with the wrong content: a name that is a number, and a file entry
    // without its file. The errors therefore come from reading the fields, not from the syntax.
    const std::vector<Case> cases = {
        {"pack", "/p/pack.toml", "name = 1\n", "failed to parse pack.toml: "},
        {"index", "/p/index.toml", "[[files]]\nhash = \"x\"\n", "failed to parse index.toml: "},
    };
    for (const Case& c : cases) {
        // Restores the whole pack for each case, so that only the file put next is broken.
        host.serve(pack);
        host.put(c.path, c.text);
        auto m = install();
        ASSERT_FALSE(m) << c.name;
        EXPECT_TRUE(m.error().message().starts_with(c.message_start)) << m.error().message();
        EXPECT_FALSE(fs::exists(request.state_path)) << c.name;
        EXPECT_FALSE(fs::exists(request.game_dir)) << c.name;
    }

    PackSpec unsafe = spec;
    unsafe.index_file = "../index.toml";
    host.serve(fixture::generate_pack(unsafe, host.base()));
    auto m = install();
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), "unsafe path in pack: ../index.toml");

    // The entry added to the index names a metafile that lacks its filename and download. Such a
    // metafile ends the whole run, whereas a file that fails to download is only recorded.
    host.serve(pack);
    host.put("/p/index.toml", pack.pack_files.at("index.toml") +
                                  "\n[[files]]\nfile = \"mods/x.pw.toml\"\nmetafile = true\n");
    host.put("/p/mods/x.pw.toml", "name = \"x\"\n");
    m = install();
    ASSERT_FALSE(m);
    EXPECT_TRUE(m.error().message().starts_with("failed to parse mods/x.pw.toml: "))
        << m.error().message();

    // A state file that cannot be read is an error, not a first install. The empty request log
    // shows that it is read before the host is asked for anything.
    test_kit::write_file(request.state_path, "{not json");
    host.clear_log();
    m = install();
    ASSERT_FALSE(m);
    EXPECT_TRUE(host.requests().empty());
}

// Signed packs ------------------------------------------------------------------------------

Ed25519Seed seed_of(std::uint8_t byte) {
    Ed25519Seed seed{};
    seed.fill(byte);
    return seed;
}

class SignedInstallTest : public InstallerTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so without this call the host would not
        // start and the request would have no paths.
        InstallerTest::SetUp();
        spec.entries = {fixture::plain_file("options.txt", "signed"),
                        fixture::modrinth_mod("mods/sodium.pw.toml", "sodium.jar", "s", "SOD")};
        request.unsup = true;
        // The key number is 0 here while signed_pack signs with 42, and the install still passes:
        // in the plain ed25519 form the number plays no part.
        request.public_key = public_key_text(seed_of(7), 0, false);
    }

    // Signs the generated pack.toml and adds the result as unsup.sig before serving. The signature
    // covers exactly those bytes, so a change to spec takes effect only after another call.
    fixture::GeneratedPack signed_pack(const Ed25519Seed& seed,
                                       SignatureForm form = SignatureForm::Ed25519) {
        auto pack = fixture::generate_pack(spec, host.base());
        pack.pack_files["unsup.sig"] = sign_pack_toml(seed, 42, form, pack.pack_toml());
        host.serve(pack);
        return pack;
    }

    PackSpec spec;
};

TEST_F(SignedInstallTest, AGoodSignatureInstalls) {
    signed_pack(seed_of(7));
    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(game("mods/sodium.jar"), "s");
    EXPECT_NE(std::ranges::find(reports, modplatform::PackProgress{"Verifying signature", 0, 0, 0}),
              reports.end());

    // In the Signify form the key text carries a number too, so it is given the same 42 that
    // signed_pack signs with.
    request.public_key = public_key_text(seed_of(9), 42, true);
    signed_pack(seed_of(9), SignatureForm::Signify);
    auto signify = install(true);
    ASSERT_TRUE(signify) << signify.error().message();
}

TEST_F(SignedInstallTest, WrongOrMissingSignatureRefusesThePack) {
    // The signature is well formed but made with seed 8, while the request holds the key of seed
    // 7.
    signed_pack(seed_of(8));
    auto m = install();
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), kRefused);
    EXPECT_FALSE(fs::exists(request.game_dir));
    EXPECT_FALSE(fs::exists(request.state_path));

    // A missing signature gives the network error of its own request and not the refusal text, but
    // it stops the install all the same.
    host.remove("/p/unsup.sig");
    m = install();
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(),
              "network error: GET " + host.base() + "/p/unsup.sig -> 404 Not Found");

    request.public_key = "ed25519 AgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    host.clear_log();
    m = install();
    ASSERT_FALSE(m);
    EXPECT_TRUE(m.error().message().starts_with("invalid ed25519 public key: "))
        << m.error().message();
    // The key text is read before the signature is requested, so a key that cannot be read costs
    // no request.
    EXPECT_EQ(host.count("/p/unsup.sig"), 0);

    request.public_key = "  ";  // blank: no check
    ASSERT_TRUE(install());
}

TEST_F(SignedInstallTest, EveryDigestBelowTheSignatureMustHold) {
    auto pack = signed_pack(seed_of(7));
    // One added newline leaves the index valid TOML but changes its digest. The signature still
    // holds, because it covers pack.toml alone; the digest of the index in pack.toml is what
    // catches the change.
    host.put("/p/index.toml", pack.pack_files.at("index.toml") + "\n");
    auto m = install();
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind(), modplatform::PackwizError::Kind::HashMismatch);
    EXPECT_EQ(m.error().path(), "index.toml");

    host.serve(pack);
    // One step further down: the index is intact, and its digest for this metafile no longer fits.
    host.put("/p/mods/sodium.pw.toml", pack.pack_files.at("mods/sodium.pw.toml") + "\n");
    m = install();
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind(), modplatform::PackwizError::Kind::HashMismatch);
    EXPECT_EQ(m.error().path(), "mods/sodium.pw.toml");
    EXPECT_FALSE(fs::exists(request.game_dir));

    // A file under a digest that cannot be checked is not written.
    spec.entries[0].hash_format = "md5";
    spec.entries[0].hash = "0123";
    signed_pack(seed_of(7));
    m = install();
    // For a plain file the digest problem is a recorded failure and the run succeeds, while a bad
    // index or metafile ends the run with an error.
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_FALSE(exists("options.txt"));
    EXPECT_EQ(m->failed, std::vector<std::string>{"options.txt"});

    // Unsigned, the same digest is not checked.
    request.public_key.reset();
    m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(game("options.txt"), "signed");
}

TEST_F(SignedInstallTest, APackFromThePackWriterInstallsWithItsOwnKey) {
    PackHeader header;
    header.name = "Written";
    header.author = "Tester";
    header.version = "3.0";
    header.minecraft = "1.20.1";
    PackMod embedded;
    embedded.folder = "mods";
    embedded.name = "Embedded";
    embedded.filename = "embedded.jar";
    embedded.side = "both";
    embedded.content = "embedded content";
    PackMod hosted;
    hosted.folder = "mods";
    hosted.name = "Hosted";
    hosted.filename = "hosted.jar";
    hosted.side = "client";
    // The download URL points at the fake host, and the SHA-512 is that of the bytes served there,
    // so the written metafile leads to a file that passes the check.
    hosted.source = ModrinthSource{"HOSTED", "v1", host.base() + "/mr/HOSTED/hosted.jar",
                                   modplatform::hash_hex("sha512", "hosted bytes")};
    const std::vector<PackFileData> files = {{"config/settings.txt", "settings"}};
    UnsupExport unsup;
    unsup.signing = UnsupSigning{seed_of(3), 77, SignatureForm::Signify};

    auto written = write_packwiz_pack(header, {embedded, hosted}, files, std::nullopt, unsup);
    ASSERT_TRUE(written) << written.error().message();
    fixture::GeneratedPack pack;
    // The writer returns the pack's own files. The hosted jar is not among them and is served
    // separately under its download path.
    for (const PackFileData& f : *written) pack.pack_files[f.path] = f.bytes;
    pack.downloads["/mr/HOSTED/hosted.jar"] = "hosted bytes";
    host.serve(pack);

    request.public_key = public_key_text(seed_of(3), 77, true);
    auto m = install();
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_TRUE(m->complete) << (m->failures.empty() ? "" : m->failures[0].reason);
    EXPECT_EQ(game("mods/embedded.jar"), "embedded content");
    EXPECT_EQ(game("mods/hosted.jar"), "hosted bytes");
    EXPECT_EQ(game("config/settings.txt"), "settings");
    EXPECT_EQ(m->pack_version, "3.0");

    // The same number 77 with another seed, so the refusal comes from the key itself and not from
    // a number that differs.
    request.public_key = public_key_text(seed_of(4), 77, true);
    m = install(true);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), kRefused);
}

}  // namespace
}  // namespace packwiz
