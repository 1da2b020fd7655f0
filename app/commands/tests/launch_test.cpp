// `launch`, `stop`, `cancel_op` and `get_running` with the launch worker running real processes
// through test launch flows, on real accounts, instances and settings in a scratch data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <thread>

#include "app/commands/command_table.hpp"
#include "app/frame/dispatcher.hpp"
#include "app/testing/fake_discord.hpp"
#include "app/testing/test_doubles.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/accounts/operations.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace app {
namespace {

using namespace std::chrono_literals;

// A launch flow that starts the given program as the game, and records what it was given.
struct Recorded {
    // Guards `contexts` while the flow appends to it from inside a launch. The test reads the
    // vector unlocked, after it has waited for the exit event of its one launch, by which time the
    // flow has appended.
    std::mutex mutex;
    std::vector<vexora::LaunchContext> contexts;
};
// The flow ignores the settings, hooks, stop token and progress sink and just starts `argv`. The
// lambda keeps its own copies of `argv` and the shared pointer, so it can outlive the call that
// made it, as it does inside the dispatcher. With a null `seen` nothing is recorded.
LaunchFlow game(std::vector<std::string> argv, std::shared_ptr<Recorded> seen = nullptr) {
    return [argv, seen](const vexora::LaunchContext& context, const vexora::CoreContext&,
                        const vexora::LaunchHooks&, const runtime::StopToken&,
                        const runtime::ProgressSink<vexora::InstanceProgress>&)
               -> vexora::CoreResult<vexora::GameProcess> {
        if (seen) {
            std::lock_guard lock(seen->mutex);
            seen->contexts.push_back(context);
        }
        // A program that cannot be started becomes the flow's own error, so the launch fails
        // instead of giving a game with an exit code.
        auto child = platform::spawn(argv);
        if (!child) return std::unexpected(vexora::CoreError::process(child.error()));
        return vexora::GameProcess{std::move(*child), nullptr};
    };
}

// Drives the commands through a real dispatcher. `use` must come before `call`, since
// `dispatcher_` starts out null. The reply to `launch` does not wait for the game, so tests wait
// with `exited` before they look at what the launch left in the records.
class LaunchTest : public vexora::testing::TempHome {
protected:
    // Points the commands at the data folder that the helpers below write to through `data_`, so
    // an instance made by `instance` is the one that `launch` finds.
    void SetUp() override {
        TempHome::SetUp();
        state_.core.data_dir = data_;
    }
    // Waits for the background jobs before the base's own teardown, so that no launch is still
    // using the scratch folder by then. A job that takes more than 30 s fails the test.
    void TearDown() override {
        EXPECT_TRUE(workers_.wait_idle(std::chrono::seconds(30)));
        TempHome::TearDown();
    }
    // The flow is fixed when the command table is built, so another flow needs another dispatcher.
    // State, events and workers carry over, which lets a test call this again between two launches
    // of the same instance.
    void use(LaunchFlow flow) {
        dispatcher_ = std::make_unique<Dispatcher>(
            command_table(std::move(flow)), Services{state_, events_, main_, workers_}, runtime_);
    }
    // Sends one command and waits for its reply. The prefix "ok " or "err " puts outcome and body
    // into one string to compare; "not handled" and "no reply" keep a refused dispatch and a
    // missing answer apart from both. A fresh id for each call ties the reply to its own request.
    std::string call(const std::string& command, std::string_view args = "{}") {
        int id = next_id_++;
        auto value = json::parse_value(args);
        EXPECT_TRUE(value);
        if (!dispatcher_->dispatch_command({command, *value, false, replies_.responder(id)}))
            return "not handled";
        auto reply = replies_.wait_for(id);
        if (!reply) return "no reply";
        return (reply->ok ? "ok " : "err ") + reply->body;
    }
    // `change` runs before the record is stored, so it shapes what is on disk. The result is the
    // record as handed to the store; what a launch later wrote must be read with `stored`.
    vexora::Instance instance(const std::string& id,
                              const std::function<void(vexora::Instance&)>& change = {}) {
        vexora::Instance i;
        i.id = id;
        i.name = id;
        i.minecraft_version = "1.20.1";
        if (change) change(i);
        auto made = vexora::create_instance(data_, i);
        EXPECT_TRUE(made) << made.error().message();
        return i;
    }
    // A failed ASSERT leaves this helper only, and the calling test goes on with the failure
    // noted.
    void offline(const std::string& name) { ASSERT_TRUE(vexora::add_offline_account(data_, name)); }
    // Reads the record anew from the data folder, so checks see what the launch wrote. The
    // instance must already exist.
    vexora::Instance stored(const std::string& id) { return *vexora::load_instance(data_, id); }
    // Looks at the shared set itself and not through `get_running`, so a test can check the state
    // and the command's answer separately.
    bool running(const std::string& id) {
        return state_.running->with([&](const auto& s) { return s.count(id) > 0; });
    }
    // Waits up to 30 s for the exit event. Earlier events stay recorded, so a test with several
    // launches clears `events_` before each one; otherwise this could answer with the payload of a
    // previous launch.
    std::string exited() {
        auto payload = events_.wait_for("launch://exited", 30s);
        return payload ? *payload : "no exit";
    }

    AppState state_;
    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    runtime::Runtime runtime_;
    testing::Replies replies_;
    std::unique_ptr<Dispatcher> dispatcher_;
    // Declared after the state, the events and the dispatcher, and so destroyed before them. Its
    // jobs use the state and the events.
    Workers workers_;
    int next_id_ = 1;
};

// `launch` answers "ok null" even for an instance that does not exist, and the failure arrives
// later as the exit event. Both settings hooks still run around a launch that never started a
// game.
TEST_F(LaunchTest, UnknownInstanceRunsTheSettingsHooksAndReportsItsFailure) {
    auto settings = vexora::default_launcher_settings();
    // Both hooks append to one file, so its text shows at once that each ran exactly once and in
    // which order. The single quotes keep the path one word for the shell.
    settings.pre_launch_command = "echo pre >> '" + (root_ / "hooks").string() + "'";
    settings.post_exit_command = "echo post >> '" + (root_ / "hooks").string() + "'";
    ASSERT_TRUE(vexora::store_settings(state_.core, settings));
    use(game({"true"}));
    EXPECT_EQ(call("launch", R"({"instanceId":"nope"})"), "ok null");
    EXPECT_EQ(exited(),
              R"({"instance_id":"nope","code":null,"error":"instance 'nope' was not found",)"
              R"("needs_relogin":false,"cancelled":false,"started":false})");
    EXPECT_EQ(test_kit::contents(root_ / "hooks"), "pre\npost\n");
    // No waiting is needed: the exit event is already in, so a started event would have been
    // recorded before it.
    EXPECT_FALSE(events_.wait_for("launch://started", 0s));
    // Nothing of the failed launch may stay registered, neither the running entry nor the cancel
    // flag.
    EXPECT_FALSE(running("nope"));
    EXPECT_TRUE(state_.cancel_flags->with([](const auto& m) { return m.empty(); }));
}

// The flow here would succeed, so an account error together with "started":false shows that the
// launch ended before reaching it.
TEST_F(LaunchTest, AccountFailuresComeBeforeTheFlow) {
    instance("a");
    use(game({"true"}));
    EXPECT_EQ(call("launch", R"({"instanceId":"a"})"), "ok null");
    EXPECT_EQ(
        exited(),
        R"({"instance_id":"a","code":null,"error":"no account is configured; add an account before )"
        R"(launching","needs_relogin":false,"cancelled":false,"started":false})");

    // A Microsoft account without a saved session asks for a new sign-in; a broken uuid does not.
    struct Case {
        std::string uuid, payload;
    };
    // The first uuid is well formed with its 32 hex digits, so that launch gets as far as the
    // missing session. The second fails on the uuid itself and gives a different error. Each
    // payload is a fragment to find in the event, not its whole text.
    const Case cases[] = {
        {"0123456789abcdef0123456789abcdef",
         R"("error":"Your Microsoft session is no longer saved — please sign in again.","needs_relogin":true)"},
        {"not-a-uuid", R"("error":"authentication failed: invalid account uuid: 'not-a-uuid')"},
    };
    for (const Case& c : cases) {
        events_.clear();
        // Replaces the whole store with one selected Microsoft account, so the uuid is all that
        // differs between the rounds.
        ASSERT_TRUE(vexora::save_account_store(
            data_, {{{"ms", "Alex", c.uuid, vexora::AccountKind::Microsoft}}, "ms"}));
        EXPECT_EQ(call("launch", R"({"instanceId":"a"})"), "ok null");
        std::string out = exited();
        EXPECT_NE(out.find(c.payload), std::string::npos) << out;
        EXPECT_NE(out.find(R"("started":false)"), std::string::npos) << out;
    }
}

TEST_F(LaunchTest, TheFlowGetsTheChosenAccountAndTheRecordsAfterThePackSync) {
    // The override names an account that does not exist, so the launch has to fall back to the
    // selected one, "Second".
    instance("a", [](vexora::Instance& i) { i.account_override = "gone"; });
    offline("First");
    offline("Second");  // selected
    auto seen = std::make_shared<Recorded>();
    auto hooks = std::make_shared<vexora::LaunchHooks>();
    // The hook changes the stored record from "1.20.1" to "1.21". The flow sees "1.21" only if the
    // launch reads the record after this hook has run.
    hooks->sync_instance_from_pack = [](const vexora::CoreContext& core,
                                        const std::string& id) -> vexora::CoreResult<void> {
        auto changed = vexora::modify_instance(
            core.data_dir, id, [](vexora::Instance& i) { i.minecraft_version = "1.21"; });
        if (!changed) return std::unexpected(changed.error());
        return {};
    };
    state_.launch_hooks = hooks;
    use(game({"true"}, seen));
    EXPECT_EQ(
        call("launch", R"({"instanceId":"a","quickPlay":{"kind":"world","folder":"New World"}})"),
        "ok null");
    // Waiting for the exit comes first, because the flow fills `seen` during the launch and the
    // next lines read it.
    EXPECT_NE(exited().find(R"("code":0,)"), std::string::npos);
    ASSERT_EQ(seen->contexts.size(), 1u);
    const vexora::LaunchContext& c = seen->contexts[0];
    EXPECT_EQ(c.account.username, "Second");
    EXPECT_EQ(c.instance.minecraft_version, "1.21");
    EXPECT_EQ(c.quick_play, (vexora::QuickPlay{vexora::QuickPlay::World{"New World"}}));
    EXPECT_FALSE(c.session);
    EXPECT_EQ(c.data_dir, data_);

    // The order of choice is the override, then the selected account, then the first one, and an
    // id that is not in the store is passed over. With neither set the answer is "x"; selecting
    // "y" gives "y"; an override of "x" beats it; with both "gone" it is "x" again. An empty store
    // gives null, whatever the override says.
    vexora::AccountStore store{{{"x", "X", "", vexora::AccountKind::Offline},
                                {"y", "Y", "", vexora::AccountKind::Offline}},
                               std::nullopt};
    vexora::Instance i;
    EXPECT_EQ(choose_launch_account(store, i)->id, "x");
    store.selected = "y";
    EXPECT_EQ(choose_launch_account(store, i)->id, "y");
    i.account_override = "x";
    EXPECT_EQ(choose_launch_account(store, i)->id, "x");
    store.selected = "gone";
    i.account_override = "gone";
    EXPECT_EQ(choose_launch_account(store, i)->id, "x");
    EXPECT_EQ(choose_launch_account({}, i), nullptr);
}

TEST_F(LaunchTest, ExitCodesOfAGameThatEndsByItself) {
    instance("g");
    offline("Steve");
    // `$$` is the shell's own process id, so the second script ends itself by a signal. A signal
    // leaves no exit code, hence null, while `exit 3` reports 3. Neither counts as a launch error,
    // so "error" stays null.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"sh", "-c", "exit 3"}, R"("code":3,)"},
        {{"sh", "-c", "kill -TERM $$"}, R"("code":null,)"},
    };
    for (const auto& [argv, code] : cases) {
        events_.clear();
        use(game(argv));
        EXPECT_EQ(call("launch", R"({"instanceId":"g"})"), "ok null");
        EXPECT_EQ(exited(),
                  R"({"instance_id":"g",)" + code +
                      R"("error":null,"needs_relogin":false,"cancelled":false,"started":true})");
        // Clearing the events at the top of the round makes the front one belong to this launch:
        // the started event must precede all others.
        EXPECT_EQ(events_.all().front(),
                  (std::pair<std::string, std::string>{"launch://started", R"("g")"}));
    }
    // The last-played time is set even when the play time adds up to no whole second.
    EXPECT_TRUE(stored("g").last_played);
    EXPECT_EQ(stored("g").playtime_seconds, 0u);  // under a second each
}

TEST_F(LaunchTest, SecondLaunchIsRefusedAndStopEndsTheGameWithCodeOne) {
    instance("g");
    offline("Steve");
    use(game({"sleep", "30"}));
    EXPECT_EQ(call("launch", R"({"instanceId":"g","quickPlay":null})"), "ok null");
    // This call does not wait for the started event, so the instance must count as running from
    // the moment the first `launch` has answered.
    EXPECT_EQ(call("launch", R"({"instanceId":"g"})"), "err 'g' is already running");
    ASSERT_TRUE(events_.wait_for("launch://started"));
    EXPECT_EQ(call("get_running"), R"(ok ["g"])");
    // Play time counts whole seconds, so the game has to run for more than one before it is
    // stopped.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(call("stop", R"({"instanceId":"g"})"), "ok null");
    // A stopped game reports code 1, unlike the null of a game ended by a signal of its own.
    // "cancelled" stays false because the game had already started.
    EXPECT_EQ(
        exited(),
        R"({"instance_id":"g","code":1,"error":null,"needs_relogin":false,"cancelled":false,"started":true})");
    EXPECT_FALSE(running("g"));
    EXPECT_EQ(call("get_running"), "ok []");
    EXPECT_GE(stored("g").playtime_seconds, 1u);
}

// The launch begins with a record that says "1.20.1", and the flow then changes the stored one to
// "1.21.4". Writing the early copy back with the new play time would undo that change.
TEST_F(LaunchTest, PlayTimeAndLastPlayedReloadTheRecordTheLaunchChanged) {
    // The flow stands in for a pack update that changes the record while the game starts. The
    // game runs until the test lets it end, at least 1.5 s after it was reported started.
    instance("g", [](vexora::Instance& i) { i.playtime_seconds = 10; });
    offline("Steve");
    const std::filesystem::path end_game = root_ / "end-game";
    LaunchFlow updating = [end_game](const vexora::LaunchContext& c,
                                     const vexora::CoreContext& core, const vexora::LaunchHooks& h,
                                     const runtime::StopToken& t,
                                     const runtime::ProgressSink<vexora::InstanceProgress>& p) {
        (void)vexora::modify_instance(c.data_dir, c.instance.id,
                                      [](vexora::Instance& i) { i.minecraft_version = "1.21.4"; });
        // Builds a flow and runs it at once. After `sh -c`, the argument behind the script becomes
        // `$0`, so the path reaches the loop without being pasted into the script text.
        return game({"sh", "-c", R"(while [ ! -e "$0" ]; do sleep 0.05; done)", end_game.string()})(
            c, core, h, t, p);
    };
    use(updating);
    // The launch's whole seconds as the test saw them; the worker's own measure lies within.
    const auto play = [&] {
        // The file left by the previous round must go before the launch, or the new game would end
        // at once. The events are cleared so that the wait below cannot be met by the previous
        // round's started event.
        std::filesystem::remove(end_game);
        events_.clear();
        // Taken before the request and compared with the time after the exit event, so the span
        // encloses the worker's own measure and is an upper bound for it.
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(call("launch", R"({"instanceId":"g"})"), "ok null");
        EXPECT_TRUE(events_.wait_for("launch://started", 30s));
        std::this_thread::sleep_for(1500ms);
        // The game polls for this file every 0.05 s and then ends with code 0.
        test_kit::write_file(end_game, "");
        EXPECT_NE(exited().find(R"("code":0,)"), std::string::npos);
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                asked)
            .count();
    };

    const auto seen = static_cast<std::uint64_t>(play());
    vexora::Instance after = stored("g");
    EXPECT_EQ(after.minecraft_version, "1.21.4");
    // The record began at 10 and the game ran for at least 1.5 s, so 11 is the least. On a slow
    // machine where `seen` is 3, anything from 11 to 13 passes.
    EXPECT_GE(after.playtime_seconds, 11u);
    EXPECT_LE(after.playtime_seconds, 10 + seen);
    EXPECT_TRUE(after.last_played);

    // Play time saturates instead of wrapping around.
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    // At least one second is added to the largest value the counter holds; a plain sum would wrap
    // to a small number.
    ASSERT_TRUE(vexora::modify_instance(data_, "g",
                                        [](vexora::Instance& i) { i.playtime_seconds = most; }));
    play();
    EXPECT_EQ(stored("g").playtime_seconds, most);

    // The game runs as long as before, so an unchanged 11 shows that the setting was read and
    // nothing was added.
    auto settings = vexora::default_launcher_settings();
    settings.record_playtime = false;
    ASSERT_TRUE(vexora::store_settings(state_.core, settings));
    ASSERT_TRUE(
        vexora::modify_instance(data_, "g", [](vexora::Instance& i) { i.playtime_seconds = 11; }));
    play();
    EXPECT_EQ(stored("g").playtime_seconds, 11u);
}

TEST_F(LaunchTest, CancelReachesTheFlowThroughItsFlag) {
    instance("c");
    offline("Steve");
    LaunchFlow waits = [](const vexora::LaunchContext& c, const vexora::CoreContext&,
                          const vexora::LaunchHooks&, const runtime::StopToken& cancelled,
                          const runtime::ProgressSink<vexora::InstanceProgress>& progress)
        -> vexora::CoreResult<vexora::GameProcess> {
        // This event tells the test that the flow is running, so `cancel_op` arrives while the
        // loop below is polling.
        progress({c.instance.id, vexora::ProgressStage::Downloading, "waiting", 0, 1});
        // Gives up after 2000 waits of 10 ms, about 20 s. That is less than the 30 s in `exited`,
        // so a cancel that does not arrive shows as "never cancelled" and not as a missing event.
        for (int i = 0; i < 2000 && !cancelled.stop_requested(); ++i)
            std::this_thread::sleep_for(10ms);
        return std::unexpected(cancelled.stop_requested()
                                   ? vexora::CoreError::cancelled()
                                   : vexora::CoreError::other("never cancelled"));
    };
    use(waits);
    EXPECT_EQ(call("launch", R"({"instanceId":"c"})"), "ok null");
    ASSERT_TRUE(events_.wait_for("launch://progress"));
    EXPECT_EQ(call("cancel_op", R"({"instanceId":"c"})"), "ok null");
    // A cancelled launch is not reported as a failure: "cancelled" is true and "error" is null.
    EXPECT_EQ(
        exited(),
        R"({"instance_id":"c","code":null,"error":null,"needs_relogin":false,"cancelled":true,"started":false})");
}

// Bad arguments fail in the reply itself, not in an exit event, and leave no running entry.
// Instance "g" is never created here, yet the error is about `quickPlay`.
TEST_F(LaunchTest, ABadQuickPlayTargetIsRefusedBeforeAnythingRuns) {
    use(game({"true"}));
    EXPECT_EQ(call("launch", R"({"instanceId":"g","quickPlay":{"kind":"lan"}})"),
              "err invalid args `quickPlay` for command `launch`: unknown variant `lan`, expected "
              "`server` or `world`");
    EXPECT_FALSE(running("g"));
    // Both arguments are wrong here, and the missing `instanceId` is the one reported.
    EXPECT_EQ(call("launch", R"({"quickPlay":"x"})"),
              "err invalid args `instanceId` for command `launch`: command launch missing required "
              "key instanceId");
}

TEST_F(LaunchTest, PresenceShowsTheGameThenIdle) {
    testing::FakeDiscord discord(true);
    vexora::Instance made = instance("g", [](vexora::Instance& i) {
        i.name = "Sky Pack";
        i.pack.value = vexora::PackSource::Modrinth{"abc", "v"};
    });
    // The pack's page is on the Modrinth site the endpoints name.
    test_kit::write_file(state_.core.data_dir / "endpoints.json",
                         R"({"modrinth_site": "http://127.0.0.1:9/mr"})");
    offline("Steve");
    // The first round runs with the setting off and must add no frame; the second runs the same
    // launch with it on.
    for (bool rpc : {false, true}) {
        auto settings = vexora::default_launcher_settings();
        settings.discord_rpc = rpc;
        ASSERT_TRUE(vexora::store_settings(state_.core, settings));
        LaunchJob job;
        job.instance_id = "g";
        job.core = state_.core;
        job.processes = state_.processes;
        job.presence = state_.presence;
        job.hooks = state_.launch_hooks;
        job.flow = game({"true"});
        job.discord_app_id = "1234567890123456789";
        // The job is put together by hand and the worker called directly, without a dispatcher,
        // which lets the test choose the application id. The worker's result is ignored, as the
        // frames are what is checked.
        Job handle(JobHost{&workers_, &events_, state_.cancel_flags}, "g",
                   CancelFlag(std::nostopstate), {});
        (void)launch_worker(job, handle);
    }
    // Sends the fourth frame, so it has to come before `finish` hands over what was received.
    clear_presence(*state_.presence);
    const auto& frames = discord.finish();
    ASSERT_EQ(frames.size(),
              4u);  // handshake, game, idle, clear: nothing from the launch without the setting
    // The title uses the instance's name, not its id "g". The link is the configured site, then
    // "/modpack/", then the pack's "abc".
    EXPECT_NE(frames[1].body.find("Playing Sky Pack"), std::string::npos) << frames[1].body;
    EXPECT_NE(frames[1].body.find(R"("url":"http://127.0.0.1:9/mr/modpack/abc")"),
              std::string::npos)
        << frames[1].body;
    EXPECT_NE(frames[2].body.find(R"("state":"Idle")"), std::string::npos) << frames[2].body;
}

}  // namespace
}  // namespace app
