/*
 * Runs the pack jobs from end to end in a temporary home and judges them by what they leave on
 * disk: the instance record, the state file and the game folder. The fixtures build on one
 * another: the base makes the data folder and stores instance records, and two derived ones each
 * add a local server, one for packwiz packs and one for Modrinth packs. A test publishes a pack,
 * stores an instance whose source names it, runs the job and then reads the files back. The server
 * has to be up before a pack is generated, because its address is written into the pack.
 */
#include "vexora-core/modpack/modpack_jobs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// A name that is not blank wins; otherwise the name comes from the path's last component without
// its extension. "modpack" is the last resort, for a path with no usable component ("..", "/", the
// empty path) or one whose bytes are not text.
TEST(ModpackJobsDisplayName, NameOrFileStem) {
    struct Case {
        const char* name;
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"Custom", "/p/My Pack.mrpack", "Custom"},
        {"   ", "/p/My Pack.mrpack", "My Pack"},
        {"\u3000\t", "/p/My Pack.mrpack", "My Pack"},  // Unicode white space is blank too
        {" x ", "/p/a.mrpack", " x "},                 // used untrimmed
        {"", "/p/pack.tar.zip", "pack.tar"},           // only the last extension goes
        {"", "/p/.hidden", ".hidden"},                 // a leading dot only: the whole name
        {"", "/p/noext", "noext"},
        {"", "/p/dir/", "dir"},  // a trailing "/" is no component
        {"", "/p/dir/.", "dir"},
        {"", "/p/..", "modpack"},
        {"", "/", "modpack"},
        {"", "", "modpack"},
        {"", "/p/\xff\xfe.mrpack", "modpack"},  // not valid text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " | " + c.path);
        EXPECT_EQ(install_file_display_name(c.name, c.path), c.want);
    }
}

// Base of the job fixtures: `core` works in the temporary home's data folder, so each job, and
// each check that reads the disk, looks at the same tree.
class ModpackJobs : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core.data_dir = data_;
        fs::create_directories(data_ / "instances");
    }

    // Stores a record that starts on Minecraft 1.19.2, a version none of the packs here name, so a
    // test can tell whether a job rewrote it. The check is an EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    Instance store(const std::string& id, PackSource pack) {
        Instance i;
        i.id = id;
        i.name = id;
        i.minecraft_version = "1.19.2";
        i.pack = std::move(pack);
        i.created_at = {1700000000, 0};
        EXPECT_TRUE(create_instance(data_, i));
        return i;
    }

    fs::path game(const std::string& id) const { return data_ / "instances" / id / "minecraft"; }
    std::string record_text(const std::string& id) const {
        return test_kit::contents(data_ / "instances" / id / "instance.json");
    }

    CoreContext core;
};

// The missing path is relative and must come back in the message unchanged, not made absolute. For
// the folder only the text up to the reason is compared.
TEST_F(ModpackJobs, ReadPackFileFailsWithIoOnThePathAsGiven) {
    auto missing = read_pack_file("no/such.mrpack");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "i/o error on no/such.mrpack: No such file or directory (os error 2)");
    auto folder = read_pack_file(data_);
    ASSERT_FALSE(folder);
    EXPECT_TRUE(folder.error().message().starts_with("i/o error on " + data_.string() + ": "))
        << folder.error().message();
}

// The id is looked up before a mode does any work: the four modes give the same message, and no
// folder for "nope" is left behind.
TEST_F(ModpackJobs, UnknownInstanceFailsInEveryModeAndWritesNothing) {
    for (auto mode : {ModpackWorkerMode::Sync, ModpackWorkerMode::Repair,
                      ModpackWorkerMode::Reinstall, ModpackWorkerMode::SharePull}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto r =
            run_modpack_job(core, platform::load_endpoints(core.data_dir), "nope", mode, {}, {});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), "instance 'nope' was not found");
    }
    EXPECT_FALSE(fs::exists(data_ / "instances" / "nope"));
}

// Adds a packwiz host. The ASSERT in SetUp keeps the test body from running when the host cannot
// start.
class PackwizJobs : public ModpackJobs {
protected:
    void SetUp() override {
        ModpackJobs::SetUp();
        ASSERT_TRUE(host.start());
    }
    // Publishes a pack with just these entries. A later call replaces it for instances that
    // already hold the host's pack URL, which is how a test makes a new pack state.
    void serve(const std::vector<packwiz::fixture::PackEntry>& entries) {
        packwiz::fixture::PackSpec spec;
        spec.minecraft = "1.20.4";
        spec.neoforge = "20.4.200";
        spec.entries = entries;
        host.serve(packwiz::fixture::generate_pack(spec, host.base()));
    }
    // Reports are appended to `progress`, so a test that looks at one run clears it first.
    CoreResult<void> run(const std::string& id, ModpackWorkerMode mode) {
        return run_modpack_job(core, platform::load_endpoints(core.data_dir), id, mode, {},
                               [&](const InstanceProgress& p) { progress.push_back(p); });
    }

    packwiz::fixture::FakePackHost host;
    std::vector<InstanceProgress> progress;
};

// The reinstall has to tell three kinds of file apart: what the state lists is removed, what only
// the user made stays, and a listed path that leaves the game folder is not followed.
TEST_F(PackwizJobs, ReinstallRemovesWhatTheStateListsAndInstallsAfresh) {
    using packwiz::fixture::plain_file;
    serve({plain_file("config/a.txt", "a"), plain_file("config/b.txt", "b")});
    const Instance before = store("demo", PackSource{PackSource::Packwiz{host.pack_url(), false}});
    ASSERT_TRUE(run("demo", ModpackWorkerMode::Sync));
    // Taken after the sync, so that anything the sync itself wrote to the record is part of the
    // baseline.
    const std::string synced_record = record_text("demo");

    // A user's file, an edited pack file and a state entry that climbs out of the game folder.
    test_kit::write_file(game("demo") / "config" / "mine.txt", "mine");
    test_kit::write_file(game("demo") / "config" / "a.txt", "edited");
    test_kit::write_file(data_ / "instances" / "outside.txt", "keep");
    const fs::path state = data_ / "instances" / "demo" / "packwiz.json";
    auto manifest = packwiz::load_manifest(state);
    ASSERT_TRUE(manifest);
    // Seen from instances/demo/minecraft, the two ".." steps lead to instances, so this entry
    // names the outside.txt written above. A removal that trusted the state would delete it.
    manifest->files["../../outside.txt"] = {};
    ASSERT_TRUE(packwiz::save_manifest(*manifest, state));
    // The new pack has no b.txt, so that file must be gone afterwards, while a.txt must come back
    // with the pack's bytes in place of the edit.
    serve({plain_file("config/a.txt", "a")});

    progress.clear();
    auto r = run("demo", ModpackWorkerMode::Reinstall);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(test_kit::contents(game("demo") / "config" / "a.txt"), "a");
    EXPECT_FALSE(fs::exists(game("demo") / "config" / "b.txt"));
    EXPECT_EQ(test_kit::contents(game("demo") / "config" / "mine.txt"), "mine");
    EXPECT_EQ(test_kit::contents(data_ / "instances" / "outside.txt"), "keep");
    EXPECT_EQ(record_text("demo"), synced_record);  // not re-aligned
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(progress.empty());
    for (const auto& p : progress) EXPECT_NE(p.stage, ProgressStage::Running);
    (void)before;
}

// No sync has run, so there is no packwiz.json to say what to remove. The job must take that as
// nothing to remove, install the pack and write the state.
TEST_F(PackwizJobs, ReinstallWithoutStateInstallsEverything) {
    using packwiz::fixture::plain_file;
    serve({plain_file("config/a.txt", "a")});
    const Instance before = store("demo", PackSource{PackSource::Packwiz{host.pack_url(), false}});
    test_kit::write_file(game("demo") / "config" / "mine.txt", "mine");
    auto r = run("demo", ModpackWorkerMode::Reinstall);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(test_kit::contents(game("demo") / "config" / "a.txt"), "a");
    EXPECT_EQ(test_kit::contents(game("demo") / "config" / "mine.txt"), "mine");
    EXPECT_TRUE(fs::exists(data_ / "instances" / "demo" / "packwiz.json"));
    auto after = load_instance(data_, "demo");
    ASSERT_TRUE(after);
    // The whole record is compared: it still says Minecraft 1.19.2 although the pack asks for
    // 1.20.4.
    EXPECT_EQ(*after, before);
}

// Adds the fake Modrinth. Its addresses are written to the data folder here, before `update` loads
// them from there for each call.
class UpdateJobs : public ModpackJobs {
protected:
    void SetUp() override {
        ModpackJobs::SetUp();
        ASSERT_TRUE(fake.start());
        fake.write_endpoints(data_);
    }
    // Publishes a version of "proj" with a single mod named after it: "v2" gives mods/v2.jar. Both
    // calls at the end are needed, one for the mod's bytes and one for the version lookup and its
    // archive.
    void serve_version(const std::string& version, const std::string& bytes,
                       std::vector<std::pair<std::string, std::string>> deps) {
        fixture::MrpackSpec spec;
        spec.version_id = version;
        spec.dependencies = std::move(deps);
        fixture::MrpackFile file;
        file.path = "mods/" + version + ".jar";
        file.bytes = bytes;
        spec.files.push_back(file);
        fake.serve_mrpack(spec);
        fake.serve_modrinth_pack("proj", version, fixture::build_mrpack(spec, fake.file_base()));
    }
    CoreResult<void> update(const std::optional<std::string>& version,
                            const runtime::ProgressSink<modplatform::PackProgress>& sink = {}) {
        return update_instance_modpack(core, platform::load_endpoints(core.data_dir), "demo",
                                       version, {}, sink);
    }

    fixture::FakePlatform fake;
};

// The record's source, Minecraft version and loader must follow the pack: the "fabric-loader"
// dependency 0.15.11 becomes Fabric with exactly that version.
TEST_F(UpdateJobs, NewVersionIsAppliedToTheStoredRecord) {
    serve_version("v2", "two", {{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.11"}});
    store("demo", PackSource{PackSource::Modrinth{"proj", "v1"}});
    // A rename during the install is kept: the record read before it is never saved.
    bool renamed = false;
    // The sink runs while the install is under way, which puts the rename between the job's first
    // read of the record and its final write. The flag is set only by a successful rename, so a
    // failed one is tried again at the next report.
    auto r = update("v2", [&](const modplatform::PackProgress&) {
        if (!renamed)
            renamed =
                modify_instance(data_, "demo", [](Instance& i) { i.name = "Renamed"; }).has_value();
    });
    ASSERT_TRUE(r) << r.error().message();
    // Shows that a report did arrive and the rename was saved; the name check below rests on it.
    ASSERT_TRUE(renamed);
    auto after = load_instance(data_, "demo");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->name, "Renamed");
    EXPECT_EQ(after->pack, (PackSource{PackSource::Modrinth{"proj", "v2"}}));
    EXPECT_EQ(after->minecraft_version, "1.20.1");
    EXPECT_EQ(after->loader, LoaderKind::Fabric);
    EXPECT_EQ(after->loader_version, LoaderVersion::exact("0.15.11"));
    EXPECT_EQ(test_kit::contents(game("demo") / "mods" / "v2.jar"), "two");
}

TEST_F(UpdateJobs, NoLoaderVersionGivesStableAndNoVersionIdKeepsTheSource) {
    serve_version("v1", "one", {{"minecraft", "1.20.2"}});
    Instance i = store("demo", PackSource{PackSource::Modrinth{"proj", "v1"}});
    // The record gets a loader first, so the Vanilla and stable values expected below can only
    // come from the update.
    i.loader = LoaderKind::Fabric;
    i.loader_version = LoaderVersion::exact("0.14");
    ASSERT_TRUE(save_instance(data_, i));
    // With no version given, the job installs the one the record names, v1, the only one served.
    ASSERT_TRUE(update(std::nullopt));
    auto after = load_instance(data_, "demo");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->pack, (PackSource{PackSource::Modrinth{"proj", "v1"}}));
    EXPECT_EQ(after->minecraft_version, "1.20.2");
    EXPECT_EQ(after->loader, LoaderKind::Vanilla);
    EXPECT_EQ(after->loader_version, LoaderVersion::stable());
}

// The record is compared as text, so even a rewrite that changed only its layout would show.
TEST_F(UpdateJobs, FailedOrCancelledInstallLeavesTheRecordByteForByte) {
    serve_version("v2", "two", {{"minecraft", "1.20.1"}});
    store("demo", PackSource{PackSource::Modrinth{"proj", "v1"}});
    const std::string before = record_text("demo");
    // v9 is not published, so the install fails at the platform.
    auto missing = update("v9");
    ASSERT_FALSE(missing);
    EXPECT_EQ(record_text("demo"), before);
    // v2 is published, so the token, stopped before the call, is what ends this run.
    auto cancelled = update_instance_modpack(core, platform::load_endpoints(core.data_dir), "demo",
                                             "v2", test_kit::stopped_token(), {});
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().is(CoreError::Kind::Cancelled));
    EXPECT_EQ(record_text("demo"), before);
    auto unknown = update_instance_modpack(core, platform::load_endpoints(core.data_dir), "nope",
                                           "v2", {}, {});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "instance 'nope' was not found");
}

}  // namespace
}  // namespace vexora
