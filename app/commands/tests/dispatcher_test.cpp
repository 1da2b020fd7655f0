// The frames of the dispatcher and the run-control commands.
#include "app/frame/dispatcher.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "app/commands/command_table.hpp"
#include "app/frame/jobs.hpp"
#include "app/testing/test_doubles.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace app {
namespace {

using namespace std::chrono_literals;

// Each test first passes a table to use(), since there is no dispatcher before that, and then
// sends commands through call() or start(). Every command gets its own id, which ties the reply to
// it.
class DispatcherTest : public ::testing::Test {
protected:
    // clear_ms_login_cookies removes the sign-in's web data: never the user's own.
    void SetUp() override { env_.set("XDG_CACHE_HOME", cache_.path().string()); }
    void use(CommandTable table) {
        dispatcher_ = std::make_unique<Dispatcher>(
            std::move(table), Services{state_, events_, main_, workers_}, runtime_);
    }
    // Dispatches and waits for the reply; "not handled" when no command has the name.
    std::string call(const std::string& command, std::string_view args = "{}") {
        int id = next_id_++;
        // The parser has to let a repeated key through: RunControlAnswers expects the command, not
        // the parser, to report `duplicate field`.
        auto value = json::parse_arguments(args);
        EXPECT_TRUE(value);
        if (!dispatcher_->dispatch_command({command, *value, false, replies_.responder(id)}))
            return "not handled";
        auto reply = replies_.wait_for(id);
        // Keeps a reply that never came apart from a command that answered with an error.
        if (!reply) return "no reply";
        return (reply->ok ? "ok " : "err ") + reply->body;
    }
    // Doesn't wait for the reply, so several commands can be under way together. The id it returns
    // is for a later replies_.wait_for().
    int start(const std::string& command, std::string_view args = "{}") {
        int id = next_id_++;
        auto value = json::parse_arguments(args);
        EXPECT_TRUE(
            dispatcher_->dispatch_command({command, *value, false, replies_.responder(id)}));
        return id;
    }
    bool running(const std::string& id) {
        return state_.running->with([&](const auto& s) { return s.count(id) > 0; });
    }

    test_kit::TempDir cache_;
    test_kit::ScopedEnv env_;
    AppState state_;
    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    runtime::Runtime runtime_;
    testing::Replies replies_;
    std::unique_ptr<Dispatcher> dispatcher_;
    Workers workers_;
    int next_id_ = 1;

    // Runs before the members are destroyed. Work still running on a worker may use replies_ or
    // state_, so the workers have to be idle first.
    void TearDown() override { EXPECT_TRUE(workers_.wait_idle(std::chrono::seconds(30))); }
};

// A different case or a trailing space makes another name. The exact name is handled, and stopping
// an instance that isn't running is no error.
TEST_F(DispatcherTest, NamesMatchExactly) {
    use(shipped_command_table());
    EXPECT_EQ(call("Stop"), "not handled");
    EXPECT_EQ(call("stop "), "not handled");
    EXPECT_EQ(call("stop", R"({"instanceId":"x"})"), "ok null");
    EXPECT_EQ(command_not_found("Stop"), "Command Stop not found");
}

TEST_F(DispatcherTest, RunControlAnswers) {
    use(shipped_command_table());
    EXPECT_EQ(call("stop"),
              "err invalid args `instanceId` for command `stop`: command stop missing required key "
              "instanceId");
    EXPECT_EQ(call("stop", R"({"instanceId":5})"),
              "err invalid args `instanceId` for command `stop`: invalid type: integer `5`, "
              "expected a string");
    // Neither of the two values wins: a repeated key is refused even though each value alone would
    // be valid.
    EXPECT_EQ(call("stop", R"({"instanceId":"a","instanceId":"b"})"),
              "err invalid args `instanceId` for command `stop`: duplicate field `instanceId`");
    // An unknown id and an extra key are both accepted without an error.
    EXPECT_EQ(call("cancel_op", R"({"instanceId":"unknown","extra":[1,2]})"), "ok null");
    EXPECT_EQ(call("get_running"), "ok []");
    EXPECT_EQ(call("update_block_reason", R"({"anything":true})"), "ok null");
    // Without a client id the page offers no Microsoft sign-in.
    state_.msa_client_id.clear();
    // Compares just the beginning of the answer, leaving the other features open. The id is
    // changed after use(), so the command must read the state when it is called, not when the
    // dispatcher is made.
    EXPECT_TRUE(call("build_features").starts_with(R"(ok {"microsoft_sign_in":false,)"));
    state_.msa_client_id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    EXPECT_TRUE(call("build_features").starts_with(R"(ok {"microsoft_sign_in":true,)"));
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(call("featured_packs").rfind("ok [{\"id\":\"vexora\"", 0), 0u);
    EXPECT_EQ(call("clear_ms_login_cookies"), "ok null");
    EXPECT_EQ(call("restart_app"), "err command restart_app is not available in this build");
    EXPECT_EQ(call("list_schematics"),
              "err invalid args `instanceId` for command `list_schematics`: command "
              "list_schematics missing required key instanceId");
}

TEST_F(DispatcherTest, MicrosoftLoginReportsThroughItsEvent) {
    state_.msa_client_id.clear();  // whatever the build has: no request may leave
    use(shipped_command_table());
    // The reply says no more than that the sign-in was started; its outcome, here a failure, comes
    // as an event.
    EXPECT_EQ(call("start_microsoft_login"), "ok null");
    auto payload = events_.wait_for("auth://microsoft");
    // The expected text contains )" after "client id", which would end a plain raw string; the
    // delimiter x prevents that.
    ASSERT_TRUE(payload);
    // Without an OAuth client id the sign-in ends at once.
    EXPECT_EQ(
        *payload,
        R"x({"phase":"error","message":"authentication failed: Microsoft sign-in is not configured in this build (no OAuth client id)"})x");
}

TEST_F(DispatcherTest, AsynchronousCommandsOverlapAndAnswerInTheirOwnOrder) {
    // `slow` finishes only after `fast` has answered: both must run at once, and `fast` answers
    // first. Waiting for fast's answer, not only its work, keeps slow from overtaking it.
    auto fast_done = std::make_shared<std::promise<void>>();
    auto fast_future = fast_done->get_future().share();
    // The id of `fast` isn't known until it is started, after `slow` is already under way, so it
    // is passed in through a promise. A promise can't be copied; the shared pointer lets closures
    // that hold it be copied.
    auto fast_id = std::make_shared<std::promise<int>>();
    auto fast_id_future = fast_id->get_future().share();
    std::atomic<bool> work_ran{false};
    // A row holds the name, the kind, the synchronous handler and the asynchronous one; {} leaves
    // the slot of the other kind empty. An asynchronous handler first reads its arguments and then
    // returns the work, or an error in its place.
    CommandTable table = {
        {"slow",
         CommandKind::Asynchronous,
         {},
         [this, fast_future, fast_id_future](
             const Args&, Services&) -> std::expected<BlockingWork, std::string> {
             return [this, fast_future, fast_id_future]() -> CommandResult {
                 // If commands ran one after the other, `fast` could not start before `slow`
                 // ended. The time limit turns that deadlock into an error reply.
                 if (fast_future.wait_for(20s) != std::future_status::ready)
                     return std::unexpected(std::string("fast never ran"));
                 if (fast_id_future.wait_for(20s) != std::future_status::ready ||
                     !replies_.wait_for(fast_id_future.get()))
                     return std::unexpected(std::string("fast never answered"));
                 return std::string(R"("slow")");
             };
         }},
        {"fast",
         CommandKind::Asynchronous,
         {},
         [fast_done](const Args&, Services&) -> std::expected<BlockingWork, std::string> {
             return [fast_done]() -> CommandResult {
                 fast_done->set_value();
                 return std::string(R"("fast")");
             };
         }},
        {"needs_key",
         CommandKind::Asynchronous,
         {},
         [&work_ran](const Args& args, Services&) -> std::expected<BlockingWork, std::string> {
             auto read = args.read(key<std::string>("operationId"));
             if (!read) return std::unexpected(read.error());
             return [&work_ran]() -> CommandResult {
                 work_ran = true;
                 return ok_null();
             };
         }},
        {"throws",
         CommandKind::Synchronous,
         [](const Args&, Services&) -> CommandResult { throw std::runtime_error("boom"); },
         {}},
        {"work_throws",
         CommandKind::Asynchronous,
         {},
         [](const Args&, Services&) -> std::expected<BlockingWork, std::string> {
             return []() -> CommandResult { throw std::logic_error("bad state"); };
         }},
    };
    use(std::move(table));
    int slow = start("slow");
    int fast = start("fast");
    // Set after both commands have started; `slow` waits for this id before it looks for the reply
    // of `fast`.
    fast_id->set_value(fast);
    auto slow_reply = replies_.wait_for(slow);
    ASSERT_TRUE(slow_reply);
    EXPECT_TRUE(slow_reply->ok) << slow_reply->body;
    EXPECT_EQ(replies_.order(), (std::vector<int>{fast, slow}));

    EXPECT_EQ(call("needs_key", R"({"other":1})"),
              "err invalid args `operationId` for command `needs_key`: command needs_key missing "
              "required key operationId");
    // The missing key was found while the arguments were read, so the work was never made, let
    // alone run.
    EXPECT_FALSE(work_ran);
    // An exception from a handler and one from its deferred work end the same way: as an error
    // reply carrying the text of what(), not as a crash or a lost reply.
    EXPECT_EQ(call("throws"), "err task panicked with message \"boom\"");
    EXPECT_EQ(call("work_throws"), "err task panicked with message \"bad state\"");
}

// raw holds a lone continuation byte, 82, and a three-byte character cut off after two bytes, E2
// 82. Each becomes one replacement character, EF BF BD, so the cut-off pair gives one and not two.
// Errors, successful answers and events are all checked.
TEST_F(DispatcherTest, AnswersAndEventsLeaveAsUtf8) {
    // Texts quoting a file's bytes, as a parser's message may.
    const std::string raw = "expected \"\x82\" or \xE2\x82";
    const std::string replaced = "expected \"\xEF\xBF\xBD\" or \xEF\xBF\xBD";
    CommandTable table = {
        {"sync_fails",
         CommandKind::Synchronous,
         [&](const Args&, Services&) { return fail(raw); },
         {}},
        {"async_fails",
         CommandKind::Asynchronous,
         {},
         [&](const Args&, Services&) -> std::expected<BlockingWork, std::string> {
             // The work runs after the handler has returned, so it takes its own copy of the text.
             return [raw]() { return fail(raw); };
         }},
        {"refuses",
         CommandKind::Asynchronous,
         {},
         [&](const Args&, Services&) -> std::expected<BlockingWork, std::string> {
             return std::unexpected(raw);
         }},
        {"answers",
         CommandKind::Synchronous,
         [&](const Args&, Services& services) -> CommandResult {
             (void)services.events.emit("test://done", json::to_text(raw, json::Layout::Compact));
             return json::to_text(raw, json::Layout::Compact);
         },
         {}},
    };
    use(std::move(table));
    EXPECT_EQ(call("sync_fails"), "err " + replaced);
    EXPECT_EQ(call("async_fails"), "err " + replaced);
    EXPECT_EQ(call("refuses"), "err " + replaced);
    EXPECT_EQ(call("answers"), "ok " + json::to_text(replaced, json::Layout::Compact));
    EXPECT_EQ(events_.wait_for("test://done"), json::to_text(replaced, json::Layout::Compact));
}

// The second registration takes the place of the first under the same id. Removal compares the
// flag as well as the id; by id alone, the first job's end would drop the second job's flag and
// leave it impossible to cancel through the map.
TEST(CancelFlags, AnEndingJobKeepsANewerRegistration) {
    CancelFlags flags;
    CancelFlag first = register_cancel_flag(flags, "a");
    CancelFlag second = register_cancel_flag(flags, "a");
    remove_cancel_flag(flags, "a", first);
    EXPECT_TRUE(
        flags.with([&](const auto& m) { return m.count("a") == 1 && m.at("a") == second; }));
    remove_cancel_flag(flags, "a", second);
    EXPECT_TRUE(flags.with([](const auto& m) { return m.empty(); }));
}

// Stoppable work that, told to stop, takes a while to clean up.
std::atomic<bool> g_clean_up_started = false;
// Atomic because a worker writes it while the test's thread reads it. It is global because
// slow_to_clean_up is a plain function and can't capture anything.
std::atomic<bool> g_cleaned_up = false;
DeferredStoppable<void> slow_to_clean_up(const NoArgs&, Services&) {
    return [](const runtime::StopToken& stop) -> Answer<void> {
        // Raised before the loop, so the test can tell that the work is truly running before it
        // quits.
        g_clean_up_started = true;
        while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
        // Long enough that a quit which merely asks for the stop and returns would find
        // g_cleaned_up still false.
        std::this_thread::sleep_for(300ms);
        g_cleaned_up = true;
        return {};
    };
}

TEST_F(DispatcherTest, AQuitWaitsForAStoppableCommandsCleanUp) {
    use(CommandTable{
        {"slow_stop", CommandKind::Asynchronous, {}, StoppableCommand{&slow_to_clean_up}}});
    const int id = start("slow_stop");
    // Gives the work 2000 waits of at least 1 ms each, about two seconds, to start. Quitting
    // earlier could stop a command that had not begun, which would prove nothing about its
    // clean-up.
    for (int i = 0; i < 2000 && !g_clean_up_started; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(g_clean_up_started);
    EXPECT_TRUE(quit_jobs(workers_, *state_.cancel_flags, 10s).empty());
    EXPECT_TRUE(g_cleaned_up) << "the quit ended before the command had cleaned up";
    // The stopped command still answers; a void result is sent as null.
    auto reply = replies_.wait_for(id);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "null");
}

}  // namespace
}  // namespace app
