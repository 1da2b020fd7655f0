#include "vexora-core/modpack/packwiz_sync.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "packwiz/testing/pack_fixture.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// A pack whose [versions] hold exactly the named members.
packwiz::Pack pack_of(const std::map<std::string, std::string>& members) {
    packwiz::Pack pack;
    packwiz::Versions& v = pack.versions;
    const std::pair<const char*, std::optional<std::string>*> slots[] = {
        {"minecraft", &v.minecraft}, {"neoforge", &v.neoforge}, {"forge", &v.forge},
        {"fabric", &v.fabric},       {"quilt", &v.quilt},       {"unsup", &v.unsup}};
    for (const auto& [name, slot] : slots)
        if (members.contains(name)) *slot = members.at(name);
    return pack;
}

TEST(PackwizSyncLoader, FirstPresentMemberDecides) {
    using V = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        V versions;
        LoaderKind kind;
        LoaderVersion version;
    };
    const Case cases[] = {
        {"neoforge before fabric", V{{"neoforge", "20.4.1"}, {"fabric", "0.15.0"}},
         LoaderKind::NeoForge, LoaderVersion::exact("20.4.1")},
        {"blank neoforge still decides", V{{"neoforge", "   "}, {"fabric", "0.15.0"}},
         LoaderKind::NeoForge, LoaderVersion::stable()},
        {"empty forge", V{{"forge", ""}}, LoaderKind::Forge, LoaderVersion::stable()},
        {"forge before quilt", V{{"forge", "47.2.0"}, {"quilt", "0.26"}}, LoaderKind::Forge,
         LoaderVersion::exact("47.2.0")},
        {"fabric text as written", V{{"fabric", " 0.15.7 "}}, LoaderKind::Fabric,
         LoaderVersion::exact(" 0.15.7 ")},
        {"quilt", V{{"quilt", "0.26.0"}}, LoaderKind::Quilt, LoaderVersion::exact("0.26.0")},
        {"none", V{{"minecraft", "1.20.1"}, {"unsup", "1"}}, LoaderKind::Vanilla,
         LoaderVersion::stable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [kind, version] = loader_from_pack_versions(pack_of(c.versions));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(version, c.version);
    }
}

TEST(PackwizSyncRelay, StagesAndTotalZero) {
    std::vector<InstanceProgress> seen;
    const auto relay =
        relay_sync_progress("demo", [&](const InstanceProgress& p) { seen.push_back(p); });
    relay({"Fetching pack.toml", 7, 0, 0});
    relay({"Downloading", 3, 9, 2});
    relay({"Removing old files", 5, 0, 3});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (InstanceProgress{"demo", ProgressStage::CheckingUpdates,
                                         "Fetching pack.toml", 0, 0}));
    EXPECT_EQ(seen[1],
              (InstanceProgress{"demo", ProgressStage::SyncingModpack, "Downloading", 3, 9}));
    EXPECT_EQ(seen[2], (InstanceProgress{"demo", ProgressStage::SyncingModpack,
                                         "Removing old files", 0, 0}));
}

class PackwizSync : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        ASSERT_TRUE(host.start());
        core.data_dir = data_;
        test_kit::write_file(data_ / "endpoints.json",
                             "{\"curseforge_cdn\": \"" + host.curseforge_cdn() + "\"}");
    }

    // A pack naming minecraft 1.20.4 and NeoForge 20.4.200, served by the host.
    void serve_pack(std::optional<std::string> neoforge = "20.4.200") {
        packwiz::fixture::PackSpec spec;
        spec.minecraft = "1.20.4";
        spec.neoforge = std::move(neoforge);
        spec.entries.push_back(packwiz::fixture::plain_file("config/a.txt", "a"));
        host.serve(packwiz::fixture::generate_pack(spec, host.base()));
    }

    Instance stored(bool locked, LoaderKind loader = LoaderKind::NeoForge) {
        Instance i;
        i.id = "demo";
        i.name = "Demo";
        i.minecraft_version = "1.20.1";
        i.loader = loader;
        i.loader_version = LoaderVersion::exact("20.4.1");
        i.pack.value = PackSource::Packwiz{host.pack_url(), false};
        i.modpack_locked = locked;
        i.created_at = {1700000000, 0};
        EXPECT_TRUE(create_instance(data_, i));
        return i;
    }

    Instance reload() {
        auto loaded = load_instance(data_, "demo");
        EXPECT_TRUE(loaded);
        return loaded ? *loaded : Instance{};
    }

    CoreResult<void> sync() {
        return sync_packwiz_modpack(core, platform::load_endpoints(data_), "demo", false, {},
                                    [&](const InstanceProgress& p) { progress.push_back(p); });
    }

    packwiz::fixture::FakePackHost host;
    CoreContext core;
    std::vector<InstanceProgress> progress;
};

TEST_F(PackwizSync, RunRequestFromContext) {
    stored(true);
    InstanceContext context = instance_context(core, "demo");
    context.download_concurrency = 0;
    context.all_flavors = true;
    const PackwizRun run = packwiz_run_for(context, platform::load_endpoints(data_));
    EXPECT_EQ(run.client.concurrency, 1u);
    EXPECT_EQ(run.request.pack_url, host.pack_url());
    EXPECT_EQ(run.request.game_dir, data_ / "instances" / "demo" / "minecraft");
    EXPECT_EQ(run.request.state_path, data_ / "instances" / "demo" / "packwiz.json");
    EXPECT_EQ(run.request.curseforge_cdn, host.curseforge_cdn());
    EXPECT_EQ(run.request.side, packwiz::InstallSide::Client);
    EXPECT_TRUE(run.request.all_flavors);
    EXPECT_FALSE(run.request.optional_mods.has_value());

    // Run as one worker, it installs.
    serve_pack();
    auto installed = run_packwiz_install(context, platform::load_endpoints(data_), false, {}, {});
    ASSERT_TRUE(installed) << installed.error().message();
    EXPECT_EQ(test_kit::contents(data_ / "instances" / "demo" / "minecraft" / "config" / "a.txt"),
              "a");
}

TEST_F(PackwizSync, LockedInstanceFollowsThePack) {
    serve_pack();
    stored(true);
    auto synced = sync();
    ASSERT_TRUE(synced) << synced.error().message();
    const Instance after = reload();
    EXPECT_EQ(after.minecraft_version, "1.20.4");
    EXPECT_EQ(after.loader, LoaderKind::NeoForge);
    EXPECT_EQ(after.loader_version, LoaderVersion::exact("20.4.200"));
    EXPECT_EQ(test_kit::contents(data_ / "instances" / "demo" / "minecraft" / "config" / "a.txt"),
              "a");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().stage, ProgressStage::CheckingUpdates);
    for (const auto& p : progress) EXPECT_EQ(p.instance_id, "demo");
}

TEST_F(PackwizSync, UnlockedInstanceFollowsOnlyTheLoaderKind) {
    serve_pack();
    const Instance before = stored(false);
    ASSERT_TRUE(sync());
    EXPECT_EQ(reload(), before);  // same kind: its version and the game version stay

    ASSERT_TRUE(delete_instance_files(data_, "demo"));
    stored(false, LoaderKind::Fabric);
    ASSERT_TRUE(sync_packwiz_modpack(core, platform::load_endpoints(data_), "demo", true, {}, {}));
    const Instance after = reload();
    EXPECT_EQ(after.loader, LoaderKind::NeoForge);
    EXPECT_EQ(after.loader_version, LoaderVersion::exact("20.4.200"));
    EXPECT_EQ(after.minecraft_version, "1.20.1");
}

TEST_F(PackwizSync, PackWithoutLoaderMakesVanilla) {
    serve_pack(std::nullopt);
    stored(false, LoaderKind::Fabric);
    ASSERT_TRUE(sync());
    const Instance after = reload();
    EXPECT_EQ(after.loader, LoaderKind::Vanilla);
    EXPECT_EQ(after.loader_version, LoaderVersion::stable());
}

TEST_F(PackwizSync, SecondPackFetchFailingLeavesTheRecord) {
    serve_pack();
    const Instance before = stored(true);
    // pack.toml goes away once the installer has read it, before the re-alignment asks again.
    auto synced = sync_packwiz_modpack(core, platform::load_endpoints(data_), "demo", false, {},
                                       [&](const InstanceProgress& p) {
                                           if (p.stage == ProgressStage::SyncingModpack)
                                               host.remove("/p/pack.toml");
                                       });
    ASSERT_TRUE(synced) << synced.error().message();
    EXPECT_EQ(reload(), before);
    EXPECT_EQ(host.count("/p/pack.toml"), 2);
}

TEST_F(PackwizSync, FailedRunChangesNothing) {
    const Instance before = stored(true);  // nothing served: pack.toml is a 404
    auto synced = sync();
    ASSERT_FALSE(synced);
    EXPECT_TRUE(synced.error().message().starts_with("modpack error: "))
        << synced.error().message();
    EXPECT_EQ(reload(), before);
    EXPECT_FALSE(fs::exists(data_ / "instances" / "demo" / "packwiz.json"));

    serve_pack();
    auto cancelled = sync_packwiz_modpack(core, platform::load_endpoints(data_), "demo", false,
                                          test_kit::stopped_token(), {});
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().message(), "the operation was cancelled");
    EXPECT_EQ(reload(), before);
}

}  // namespace
}  // namespace vexora
