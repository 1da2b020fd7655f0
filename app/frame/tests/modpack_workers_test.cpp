/*
 * Runs modpack jobs on worker threads against a pack host started by the test and a scratch data
 * folder. The share pull tests store an instance, start a job and wait for its last event and for
 * idle workers before they check files, flags and claims. The refusal test lets no job start: it
 * holds the claim or the running mark itself and expects the error straight from the call.
 */
#include "app/frame/modpack_workers.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "app/testing/scratch_home.hpp"
#include "app/testing/test_doubles.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/instance/store.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

class ModpackWorker : public testing::ScratchHome {
protected:
    void SetUp() override {
        ScratchHome::SetUp();
        ASSERT_TRUE(host.start());
        packwiz::fixture::PackSpec spec;
        spec.entries.push_back(packwiz::fixture::plain_file("config/shared.txt", "from the share"));
        // The pack is generated with the host's own address, so the host is started before this.
        host.serve(packwiz::fixture::generate_pack(spec, host.base()));
    }

    vexora::Instance store(std::optional<vexora::PackShare> share) {
        vexora::Instance i;
        i.id = "demo";
        i.name = "Demo";
        i.minecraft_version = "1.20.1";
        // The instance's own pack is not served: a pull must use the share's.
        i.pack.value = vexora::PackSource::Packwiz{host.base() + "/elsewhere/pack.toml", false};
        i.created_at = {1700000000, 0};
        i.share = std::move(share);
        // An ASSERT cannot be used in a method that returns a value, so a failed create is
        // recorded and the test runs on.
        EXPECT_TRUE(vexora::create_instance(data_, i));
        return i;
    }

    std::string done() {
        auto payload = events.wait_for("modpack://done");
        EXPECT_TRUE(workers.wait_idle(std::chrono::seconds(20)));
        return payload.value_or("<none>");
    }
    bool flag_left() {
        return state_.cancel_flags->with([](const auto& map) { return map.contains("demo"); });
    }

    packwiz::fixture::FakePackHost host;
    testing::RecordingEvents events;
    testing::InlineMainThread main;
    Workers workers;
    // Built from the members above, so it has to stay declared after them.
    Services services{state_, events, main, workers};
};

TEST_F(ModpackWorker, SharePullWithoutShareFails) {
    store(std::nullopt);
    // A missing share does not refuse the start; the error arrives in the done event, and the flag
    // and claim are still given back.
    ASSERT_TRUE(spawn_modpack_worker(services, "demo", ModpackWorkerMode::SharePull));
    EXPECT_EQ(
        done(),
        R"({"instance_id":"demo","error":"modpack error: this instance is not shared","cancelled":false})");
    EXPECT_FALSE(flag_left());
    EXPECT_FALSE(has_modpack_job(*state_.modpack_jobs, "demo"));
}

TEST_F(ModpackWorker, SharePullWithMissingConfigInstallsTheSharePackAndKeepsTheRecord) {
    vexora::PackShare share;
    share.repo_owner = "o";
    share.repo_name = "r";
    share.repo_url = "https://example.invalid/o/r";
    share.pack_url = host.pack_url();
    // The test stores no config under this id, and the pull must still end without an error.
    share.config_id = "export-missing";
    share.created_at = {1700000000, 0};
    share.published_version = "0.9";
    const vexora::Instance before = store(share);
    // Read before the pull starts, so the comparison afterwards shows any change to the stored
    // record.
    const std::string record = test_kit::contents(data_ / "instances" / "demo" / "instance.json");

    ASSERT_TRUE(spawn_modpack_worker(services, "demo", ModpackWorkerMode::SharePull));
    EXPECT_EQ(done(), R"({"instance_id":"demo","error":null,"cancelled":false})");
    EXPECT_EQ(
        test_kit::contents(data_ / "instances" / "demo" / "minecraft" / "config" / "shared.txt"),
        "from the share");
    EXPECT_EQ(host.count("/elsewhere/pack.toml"), 0);
    EXPECT_EQ(test_kit::contents(data_ / "instances" / "demo" / "instance.json"), record);
    for (const auto& [name, payload] : events.all()) {
        if (name != "modpack://progress") continue;
        EXPECT_EQ(payload.find("\"stage\":\"running\""), std::string::npos) << payload;
        EXPECT_NE(payload.find("\"instance_id\":\"demo\""), std::string::npos) << payload;
    }
    EXPECT_FALSE(flag_left());
    EXPECT_FALSE(has_modpack_job(*state_.modpack_jobs, "demo"));
}

TEST_F(ModpackWorker, ClaimsRefuseASecondJobAndALaunchedInstance) {
    // The test takes the claim itself, so both refusals below come without depending on a running
    // job's timing.
    ASSERT_TRUE(claim_modpack_job(state_, "demo"));
    auto second = spawn_modpack_worker(services, "demo", ModpackWorkerMode::Sync);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(),
              "modpack error: a modpack job is already running for instance 'demo'");
    auto update = spawn_update_worker(services, "demo", std::nullopt);
    ASSERT_FALSE(update);
    EXPECT_EQ(update.error(), second.error());
    EXPECT_FALSE(flag_left());  // a refused start registers nothing
    // Given back so that the next refusal can only come from the running set.
    release_modpack_job(*state_.modpack_jobs, "demo");

    state_.running->with([](auto& set) { set.insert("demo"); });
    auto launched = spawn_modpack_worker(services, "demo", ModpackWorkerMode::Repair);
    ASSERT_FALSE(launched);
    EXPECT_EQ(launched.error(), "instance 'demo' is already running");
    // The refused claim was backed out: only the launch holds the id.
    EXPECT_FALSE(has_modpack_job(*state_.modpack_jobs, "demo"));
    EXPECT_TRUE(workers.wait_idle(std::chrono::seconds(1)));
    EXPECT_TRUE(events.all().empty());
}

}  // namespace
}  // namespace app
