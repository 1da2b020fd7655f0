// The launch sequence's own steps up to the installers: the modpack rule, global files, the Java
// preparation and the loader seam, with the hooks as recording doubles and every service address
// on a closed port of 127.0.0.1.
#include "vexora-core/launch/launch_flow.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "java/temurin_release.hpp"
#include "platform/host.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/launch/java_preparation.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

// This machine's word in Adoptium's listings.
std::string temurin_arch() {
    // The lookup may give several words for one architecture, and the fake listing needs only one,
    // so the first is taken. A host with no word gets "none", because front() on an empty list is
    // undefined.
    const auto words = java::temurin_architectures(platform::host_identity().arch);
    return words.empty() ? std::string("none") : words.front();
}

// Each test changes context_, its settings or hooks_ and then calls run(), which drives the real
// launch_flow and keeps its progress. Nothing here can start a game: a launch that reaches the
// installers fails there, so the tests compare errors, recorded hook calls and the messages sent
// on the way.
class LaunchFlowTest : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        // A connection to this port is refused, so a step that needs the network fails instead of
        // reaching a real service.
        std::string closed = "http://127.0.0.1:9";
        // This has to be written before load_endpoints(data_) below, which takes the addresses
        // from this folder.
        test_kit::write_file(data_ / "endpoints.json",
                             R"({"mojang_meta":")" + closed + R"(","adoptium_api":")" + closed +
                                 R"(",)" + R"("mojang_resources":")" + closed +
                                 R"(","mojang_libraries":")" + closed + R"("})");
        context_.data_dir = data_;
        context_.endpoints = platform::load_endpoints(data_);
        // The id also names the instance's folder, so files for this instance go under
        // instances/pack in data_.
        context_.instance.id = "pack";
        context_.instance.minecraft_version = "1.20.1";
        // An explicit Java path keeps the launch from preparing a runtime. The tests about Java
        // reset it first.
        context_.instance.java_path = "/usr/bin/java";
        context_.account = {"id", "Steve", "", AccountKind::Offline};
        core_.data_dir = data_;
        // The double stands in for the pack installer. It records the request, sends three
        // progress records and then returns the cancellation or the value of pack_neoforge_, so a
        // test can see both what the launch asked for and what it does with the answer.
        hooks_.install_pack = [this](const PackInstall& r, const runtime::StopToken& cancelled,
                                     const runtime::ProgressSink<PackProgress>& sink) {
            requests_.push_back(r);
            sink({"Checked", 0, 0, 0});
            sink({"Syncing", 2, 5, 1});
            // The odd record of the three: a current value of 4 with a total of 0, which the
            // launch is expected to pass on as 0 of 0.
            sink({"Nothing to count", 4, 0, 2});
            // The stop is looked at only after the progress was sent, so even a cancelled run that
            // gets here has delivered its three records.
            if (cancelled.stop_requested())
                return CoreResult<std::optional<std::string>>(
                    std::unexpected(CoreError::cancelled()));
            return CoreResult<std::optional<std::string>>(pack_neoforge_);
        };
    }

    // Clears the messages but not requests_, so texts() speaks of the latest run alone while
    // requests_.size() counts over the whole test. The token comes from the one cancel_ source
    // each time.
    CoreResult<GameProcess> run() {
        messages_.clear();
        return launch_flow(context_, core_, hooks_, cancel_.get_token(),
                           [this](const InstanceProgress& p) {
                               // Checked for every record, so each test also verifies that
                               // progress is tagged with the instance it belongs to.
                               EXPECT_EQ(p.instance_id, "pack");
                               messages_.push_back(p);
                           });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& p : messages_) out.push_back(p.message);
        return out;
    }
    // The messages before the installer's own.
    std::vector<std::string> until_loader() const {
        // The loader line itself is included. If it never came, the whole list is returned, so a
        // comparison that ends in that line fails instead of passing on a shortened list.
        std::vector<std::string> out;
        for (const auto& p : messages_) {
            out.push_back(p.message);
            if (p.message == "Resolving loader version") break;
        }
        return out;
    }

    LaunchContext context_;
    CoreContext core_;
    LaunchHooks hooks_;
    std::vector<PackInstall> requests_;
    // The NeoForge version the pack double reports; empty unless a test sets it.
    std::optional<std::string> pack_neoforge_;
    std::vector<InstanceProgress> messages_;
    runtime::StopSource cancel_;
};

TEST_F(LaunchFlowTest, LockedPackwizPackIsCheckedAndItsProgressForwarded) {
    // modpack_locked is left alone here, so the test relies on an instance being locked by
    // default.
    context_.instance.pack.value = PackSource::Packwiz{"https://packs.example/pack.toml", false};
    // Zero is raised to 1 for a packwiz pack, as the request checked below shows. Modrinth packs
    // get the zero unchanged.
    context_.settings.download_concurrency = 0;
    // The blanks around the key show that it is handed on exactly as set, without trimming.
    context_.settings.curseforge_api_key = " key ";
    auto game = run();
    ASSERT_FALSE(game);
    // With the pack step done, the launch goes on to the installer, which cannot reach its
    // service, and that failure is reported as a Process error.
    EXPECT_TRUE(game.error().is(CoreError::Kind::Process)) << game.error().message();
    EXPECT_EQ(until_loader(),
              (std::vector<std::string>{"Checking for modpack updates", "Checked", "Syncing",
                                        "Nothing to count", "Resolving loader version"}));
    // Index 0 is the launch's own "Checking for modpack updates", so the double's records begin at
    // index 1.
    EXPECT_EQ(messages_[1].stage, ProgressStage::CheckingUpdates);
    EXPECT_EQ(messages_[2].stage, ProgressStage::SyncingModpack);
    // A record with a real total keeps its count: 2 of 5 goes in and 2 of 5 comes out.
    EXPECT_EQ(std::tie(messages_[2].current, messages_[2].total), std::make_tuple(2u, 5u));
    // Without a total the current value is dropped as well: 4 of 0 becomes 0 of 0, so a listener
    // never gets a count above its total here.
    EXPECT_EQ(std::tie(messages_[3].current, messages_[3].total), std::make_tuple(0u, 0u));
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].context.pack_url, "https://packs.example/pack.toml");
    EXPECT_EQ(requests_[0].context.download_concurrency, 1u);
    EXPECT_EQ(requests_[0].curseforge_api_key, " key ");
}

// Two runs of one unlocked instance differ only in the packwiz.json written between them. Without
// a recorded NeoForge version the pack must still be checked once; with one, the check is skipped
// and a message says so.
TEST_F(LaunchFlowTest, UnlockedPackwizPackIsCheckedOnlyWithoutARecordedNeoForge) {
    context_.instance.pack.value = PackSource::Packwiz{"https://packs.example/pack.toml", false};
    context_.instance.modpack_locked = false;
    (void)run();
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_EQ(texts().front(), "Checking for modpack updates");

    // The launch looks for this record in the instance's own folder, so the path has to follow the
    // id set in SetUp.
    test_kit::write_file(data_ / "instances" / "pack" / "packwiz.json",
                         R"({"neoforge_version":"21.1.5"})");
    (void)run();
    // Still one, because the count includes the first run: the second added no request.
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_EQ(until_loader(), (std::vector<std::string>{"Modpack unlocked — skipping auto-update",
                                                        "Resolving loader version"}));
}

// Unlike a packwiz pack, an unlocked Modrinth pack is skipped even with nothing recorded, and
// without a message.
TEST_F(LaunchFlowTest, PlatformPacksUpdateOnlyWhenLocked) {
    context_.instance.pack.value = PackSource::Modrinth{"proj", "ver"};
    context_.instance.modpack_locked = false;
    (void)run();
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(texts().front(), "Resolving loader version");

    context_.instance.modpack_locked = true;
    // The instance holds the chosen mods as a list and the request as a set, so the order given
    // here is lost: "shaders", "maps" arrives as "maps", "shaders".
    context_.instance.optional_mods = std::vector<std::string>{"shaders", "maps"};
    context_.settings.download_concurrency = 0;
    (void)run();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].optional_mods, (std::set<std::string>{"maps", "shaders"}));
    // The zero is handed on as it is, in contrast to the packwiz request, where it becomes 1.
    EXPECT_EQ(requests_[0].download_concurrency, 0u);
    EXPECT_EQ(texts().front(), "Checked");  // no message of its own
}

TEST_F(LaunchFlowTest, PackFailuresAndCancelsEndTheLaunch) {
    context_.instance.pack.value = PackSource::Packwiz{"https://packs.example/pack.toml", false};
    // The stop is requested before the launch begins, so the pack double, once reached, returns
    // the cancellation and the launch has to end with that error.
    cancel_.request_stop();
    auto cancelled = run();
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().message(), "the operation was cancelled");

    // The same stopped source is used again, yet the error expected now is the missing pack
    // installer, of the Modpack kind, and not a cancellation.
    hooks_.install_pack = nullptr;
    auto missing = run();
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().is(CoreError::Kind::Modpack));
}

// The double always fails, which proves two things in one run: the hook is called once the setting
// is on, and its error ends the launch with the message unchanged.
TEST_F(LaunchFlowTest, GlobalFilesAreRepairedWhenTheSettingIsOn) {
    int calls = 0;
    hooks_.sync_instance_global_files = [&](const std::filesystem::path&,
                                            const Instance& instance) -> CoreResult<void> {
        ++calls;
        EXPECT_EQ(instance.id, "pack");
        return std::unexpected(CoreError::other("default global-files profile is missing"));
    };
    (void)run();
    // The first run leaves the setting at its default, which is off, so the hook must not have
    // been touched.
    EXPECT_EQ(calls, 0);
    context_.settings.global_files_enabled = true;
    auto game = run();
    ASSERT_FALSE(game);
    EXPECT_EQ(game.error().message(), "default global-files profile is missing");
    // The repair line is the only one, so the launch stopped before it began to resolve a loader.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Repairing global file links"}));
}

TEST_F(LaunchFlowTest, LoadersGoThroughTheirInstallers) {
    std::vector<LoaderRequest> seen;
    // Takes the place of a loader installer. It checks what it was handed, records the request and
    // then fails on purpose, so each run ends at this point without installing anything.
    LoaderInstall recording =
        [&](mossbell::MojangInstaller& installer, const LoaderRequest& request,
            const LaunchInstallHandler& handler) -> CoreResult<mossbell::GameCommand> {
        EXPECT_TRUE(std::holds_alternative<mossbell::MojangVersion::Name>(installer.version.value));
        EXPECT_EQ(std::get<mossbell::MojangVersion::Name>(installer.version.value).id, "");
        // The installer is already configured for the instance when the loader hook receives it; a
        // hook does not have to set the folders itself.
        EXPECT_EQ(installer.base.game_dir, data_ / "instances" / "pack" / "minecraft");
        EXPECT_EQ(handler.instance_id, "pack");
        seen.push_back(request);
        return std::unexpected(CoreError::process("stop here"));
    };
    // No Fabric hook is set yet, and the launch must answer with an error that names the loader
    // instead of calling an empty function. This run leaves no entry in seen.
    context_.instance.loader = LoaderKind::Fabric;
    auto unbuilt = run();
    ASSERT_FALSE(unbuilt);
    EXPECT_EQ(unbuilt.error().message(),
              "the launcher process failed: Fabric cannot be installed by this build yet");

    // There are two hooks for three loaders: Forge and NeoForge share forge_install and are told
    // apart by the kind in the request.
    hooks_.fabric_install = recording;
    hooks_.forge_install = recording;
    context_.instance.loader_version = LoaderVersion::unstable();
    (void)run();
    // A locked NeoForge packwiz pack installs the NeoForge version its pack records; Forge does
    // not.
    context_.instance.pack.value = PackSource::Packwiz{"https://packs.example/pack.toml", false};
    // The pack double returns this version in both of the following runs. NeoForge therefore asks
    // for 21.1.5 in place of its own 21.0.1, while Forge keeps 21.0.1.
    pack_neoforge_ = "21.1.5";
    context_.instance.loader = LoaderKind::NeoForge;
    context_.instance.loader_version = LoaderVersion::exact("21.0.1");
    (void)run();
    context_.instance.loader = LoaderKind::Forge;
    (void)run();
    using K = LoaderChoice::Kind;
    // Comparing the whole list fixes the order and the number of calls too: one request for each
    // run after the hooks were set.
    EXPECT_EQ(seen,
              (std::vector<LoaderRequest>{{LoaderKind::Fabric, "1.20.1", {K::Unstable, ""}},
                                          {LoaderKind::NeoForge, "1.20.1", {K::Exact, "21.1.5"}},
                                          {LoaderKind::Forge, "1.20.1", {K::Exact, "21.0.1"}}}));
}

TEST_F(LaunchFlowTest, AutoJavaFallsBackToTheBuiltInMajorAndGoesOnWithoutARuntime) {
    // Clearing the path and choosing "auto" is what makes the launch prepare a runtime.
    context_.instance.java_path.reset();
    context_.settings.java_policy = "auto";
    auto game = run();
    ASSERT_FALSE(game);
    // Version metadata and Adoptium are both out of reach. The major 17 for 1.20.1 then comes from
    // the built-in rule, and the failed download does not end the launch, which moves on to the
    // loader.
    EXPECT_EQ(until_loader(),
              (std::vector<std::string>{"Preparing Java 17", "Resolving loader version"}));
    EXPECT_EQ(messages_.front().stage, ProgressStage::PreparingJvm);

    // An explicit path wins over "auto", and the policy word is compared exactly, so neither
    // "Auto" nor " auto" asks for a prepared runtime.
    const std::pair<std::optional<std::string>, std::string> skipped[] = {{"/opt/java", "auto"},
                                                                          {std::nullopt, "Auto"},
                                                                          {std::nullopt, " auto"},
                                                                          {std::nullopt, "system"}};
    for (const auto& [java, policy] : skipped) {
        context_.instance.java_path = java;
        context_.settings.java_policy = policy;
        EXPECT_FALSE(wants_prepared_java(context_.instance, context_.settings)) << policy;
    }
    // A path of blanks counts as no path, and the instance's own "auto" overrides the "system" of
    // the settings.
    context_.instance.java_path = "  ";
    context_.settings.java_policy = "system";
    context_.instance.java_policy = "auto";
    EXPECT_TRUE(wants_prepared_java(context_.instance, context_.settings));
}

// "Preparing Java" is the launch's own work: a cancel during the runtime's download ends the
// launch there, as cancelled, and leaves nothing in the runtime folder.
TEST_F(LaunchFlowTest, ACancelWhileJavaIsPreparedEndsTheLaunch) {
    test_kit::LocalServer adoptium;
    // The 17 in the path is again the built-in major, because the metadata address stays closed in
    // this test.
    adoptium.http.Get(R"(/v3/assets/latest/17/hotspot)", [&](const auto&, auto& res) {
        // The entry has to match this machine's architecture to be chosen. Its size agrees with
        // the 4096 bytes announced for the package; the checksum is never put to the test, since
        // the download does not finish.
        res.set_content(R"([{"binary":{"architecture":")" + temurin_arch() +
                            R"(","image_type":"jre","os":"linux","package":{"name":"jre.tar.gz",)"
                            R"("link":")" +
                            adoptium.url("/jre.tar.gz") + R"(","size":4096,"checksum":")" +
                            std::string(64, 'a') + R"("}}}])",
                        "application/json");
    });
    // Half the package, then silence until the client goes; the launch is cancelled meanwhile.
    adoptium.http.Get("/jre.tar.gz", [&](const auto&, auto& res) {
        // The server calls this provider again with a growing offset until 4096 bytes are sent.
        // The first call, at offset 0, sends 2048; the second comes at offset 2048 and sends
        // nothing more.
        res.set_content_provider(4096, "application/gzip",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == 0)
                                         return sink.write(std::string(2048, 'j').data(), 2048);
                                     // Stopping here, and not before run(), places the cancel
                                     // inside the download, after half the package has been sent.
                                     cancel_.request_stop();
                                     // The connection is held open so that the client has to act
                                     // on the stop itself; a closed connection would look like an
                                     // ordinary failed download, which the launch survives.
                                     while (sink.is_writable())
                                         std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                     return false;
                                 });
    });
    ASSERT_TRUE(adoptium.start());
    // Only Adoptium moves to the local server; the other services keep their closed addresses.
    context_.endpoints.adoptium_api = adoptium.base();
    context_.instance.java_path.reset();
    context_.settings.java_policy = "auto";

    auto game = run();
    ASSERT_FALSE(game);
    EXPECT_TRUE(game.error().is(CoreError::Kind::Cancelled)) << game.error().message();
    // No loader line follows, which separates a cancel from a runtime that merely could not be
    // fetched.
    EXPECT_EQ(texts(), std::vector<std::string>{"Preparing Java 17"});
    std::vector<std::filesystem::path> left;
    // The iterator throws if the folder does not exist, so the launch must have created it and
    // then removed whatever it had put inside.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(jvm_dir(data_)))
        left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<std::filesystem::path>{});
}

TEST(JavaMetadata, TheVersionsOwnMajorOrNone) {
    test_kit::LocalServer server;
    // The manifest handler captures this by reference because the entries can be written only
    // after start(), when the server's port is known.
    std::string versions;
    server.http.Get("/mc/game/version_manifest_v2.json",
                    [&](const httplib::Request&, httplib::Response& res) {
                        res.set_content(R"({"versions":[)" + versions + "]}", "application/json");
                    });
    // The captured file name selects the reply, so each manifest entry points at one kind of
    // version file.
    server.http.Get(R"(/v/(\w+)\.json)", [](const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        if (name == "new")
            res.set_content(R"({"javaVersion":{"component":"delta","majorVersion":21}})",
                            "application/json");
        // A major given as text is not read as a number, so this file yields none.
        if (name == "text")
            res.set_content(R"({"javaVersion":{"majorVersion":"21"}})", "application/json");
        if (name == "negative")
            res.set_content(R"({"javaVersion":{"majorVersion":-1}})", "application/json");
        if (name == "gone") res.status = 404;
    });
    ASSERT_TRUE(server.start());
    platform::Endpoints endpoints;
    endpoints.mojang_meta = server.base();
    auto entry = [&](const char* id, const char* file) {
        return std::string(R"({"id":")") + id + R"(","url":")" +
               server.url(std::string("/v/") + file + ".json") + "\"}";
    };
    // The id 1.21 is listed twice on purpose. Its first entry gives 21 and its last would give
    // none, so the result shows which one was used.
    versions = entry("1.21", "new") + "," + entry("1.21-text", "text") + "," +
               entry("1.21-neg", "negative") + "," + entry("1.21-gone", "gone") + "," +
               entry("1.21", "text");
    EXPECT_EQ(metadata_java_major(endpoints, "1.21"), 21u);  // the first entry of the id
    // Each id fails in its own way: a major of the wrong type, a negative one, a 404, an id that
    // is not listed, and one with a leading blank, which shows that ids are matched exactly.
    for (const char* id : {"1.21-text", "1.21-neg", "1.21-gone", "1.22", " 1.21"})
        EXPECT_EQ(metadata_java_major(endpoints, id), std::nullopt) << id;
}

}  // namespace
}  // namespace vexora
