// check_for_update and install_update against a fake maker's site, with the build's key and with
// a key made for the test.
#include "app/commands/updates.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/commands/launch.hpp"
#include "app/commands/launcher.hpp"
#include "app/frame/app_control.hpp"
#include "app/testing/scratch_home.hpp"
#include "app/testing/test_doubles.hpp"
#include "json/writer.hpp"
#include "self_update/testing/test_signer.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"

namespace app {
namespace {

// Quotes and escapes the text, so it can be pasted into JSON as a value or compared with a JSON
// answer.
std::string json_text(std::string_view text) {
    std::string out;
    json::write_escaped(out, text);
    return out;
}

// Being an `AppControl` as well as a main thread is what lets an install restart the application.
// The restart is only noted, so the test goes on. `InlineMainThread` serves the other tests, where
// the install ends with a done report.
class RestartingMain : public MainThread, public AppControl {
public:
    void post(std::function<void()> work) override { work(); }
    void restart() override { restarted = true; }
    std::atomic<bool> restarted{false};
};

// Sets up a local maker's site, a launcher file to be replaced and a signing key that is not the
// build's. A test calls `serve` to choose what the site offers before it checks or installs.
class UpdateCommands : public testing::ScratchHome {
protected:
    // Stopped before the members its handlers use go away.
    ~UpdateCommands() { server_.stop(); }
    void SetUp() override {
        ScratchHome::SetUp();
        // The handlers read `manifest_` and `package_` at each request, so a `serve` after the
        // server has started still takes effect.
        server_.http.Get("/launcher/latest.json",
                         [this](const httplib::Request&, httplib::Response& res) {
                             res.set_content(manifest_, "application/json");
                         });
        server_.http.Get("/pkg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(package_, "application/octet-stream");
        });
        server_.http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Sends 1000 bytes every 20 ms up to about 4,000,000, which takes some 80 s and leaves
            // ample time to cancel. Being chunked, the answer has no length, so the progress
            // cannot give a total.
            res.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                    if (offset > 4000000) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    return sink.write(std::string(1000, 's').data(), 1000);
                });
        });
        ASSERT_TRUE(server_.start());
        // Needs the running server, whose address includes the port it was given.
        test_kit::write_file(data_ / "endpoints.json",
                             "{\"maker_site\": " + json_text(server_.base()) + "}");
        executable_ = root_ / "app" / "vexora";
        // The text marks the launcher as not yet replaced, so reading the file tells whether an
        // install went through.
        test_kit::write_file(executable_, "old launcher");
        state_.executable = executable_;
    }

    // The signature goes in as given, so a test that looks at versions alone can pass a dummy one.
    void serve(const std::string& version, const std::string& path, const std::string& signature) {
        manifest_ = "{\"version\":" + json_text(version) +
                    ",\"notes\":\"Notes.\",\"platforms\":{\"linux-x86_64\":{\"url\":" +
                    json_text(server_.url(path)) + ",\"signature\":" + json_text(signature) + "}}}";
    }

    // Any name other than `check_for_update` runs the install. The work runs on the calling
    // thread, so `call` returns when the download and install are over.
    std::string call(const std::string& name, const std::string& args) {
        auto value = json::parse_value(args);
        EXPECT_TRUE(value) << args;
        Args a(name, *value, false);
        Services services{state_, events_, main_, workers_};
        auto work = name == "check_for_update" ? check_for_update_command(a, services)
                                               : install_update_command(a, services);
        if (!work) return "refused " + work.error();
        auto r = (*work)();
        return r ? "ok " + *r : "err " + r.error();
    }

    // This command answers at once and returns no work to run.
    std::string block_reason() {
        auto value = json::parse_value("{}");
        Args a("update_block_reason", *value, false);
        Services services{state_, events_, main_, workers_};
        auto r = update_block_reason_command(a, services);
        return r ? *r : "refused " + r.error();
    }

    // Tells whether an operation still has a cancel flag; a finished one must leave none behind.
    bool registered(const std::string& id) {
        return state_.cancel_flags->with([&](auto& map) { return map.contains(id); });
    }

    JobHost host() { return {&workers_, &events_, state_.cancel_flags}; }
    // Returns the payloads in the order they were sent, and fails the test if an event of another
    // name is among them.
    std::vector<std::string> progress_events() {
        std::vector<std::string> out;
        for (const auto& [name, payload] : events_.all()) {
            EXPECT_EQ(name, "updater://progress");
            out.push_back(payload);
        }
        return out;
    }

    self_update::testing::TestSigner signer_;
    test_kit::LocalServer server_;
    std::string manifest_;
    // Its size is the 200000 that the progress events are expected to report.
    std::string package_ = std::string(200000, 'N');
    std::filesystem::path executable_;
    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    Workers workers_;
};

// The running version is 0.9.2. An offer of 0.9.7 is available, while an equal 0.9.2 is not, and
// its notes are then left out although the manifest has some.
TEST_F(UpdateCommands, CheckReportsTheNewerVersionBesideTheRunningOne) {
    serve("0.9.7", "/pkg", "x");
    EXPECT_EQ(
        call("check_for_update", "{}"),
        R"(ok {"available":true,"version":"0.9.7","current_version":"0.9.2","notes":"Notes."})");
    serve("0.9.2", "/pkg", "x");
    EXPECT_EQ(call("check_for_update", "{}"),
              R"(ok {"available":false,"version":"0.9.2","current_version":"0.9.2","notes":null})");
}

TEST_F(UpdateCommands, NoUpdateFailsWithoutEventsAndLeavesNoFlag) {
    // 0.9.1 is older than the running 0.9.2, so the install stops at the manifest: no progress
    // event is sent.
    serve("0.9.1", "/pkg", signer_.sign(package_));
    EXPECT_EQ(call("install_update", "{}"), "err No update available");
    EXPECT_TRUE(events_.all().empty());
    EXPECT_FALSE(registered("launcher-update"));
    // A result of 0 from `rfind` with start 0 means that the text begins with "refused ": the id
    // must be a string.
    EXPECT_EQ(call("install_update", R"({"operationId": 7})").rfind("refused ", 0), 0u);
}

TEST_F(UpdateCommands, APackageNotSignedWithTheBuildsKeyIsNeverInstalled) {
    // The signature is genuine but made with the test's key, while the command checks against the
    // build's.
    serve("0.9.3", "/pkg", signer_.sign(package_));
    const std::string answer = call("install_update", R"({"operationId": "u1"})");
    EXPECT_TRUE(answer.starts_with("err the update package's signature does not verify")) << answer;
    EXPECT_EQ(test_kit::contents(executable_), "old launcher");
    const auto events = progress_events();
    ASSERT_FALSE(events.empty());
    for (const auto& e : events)
        EXPECT_NE(e.find(R"("operation_id":"u1")"), std::string::npos) << e;
    // The package was downloaded in full and failed afterwards: all 200000 bytes are counted, but
    // no event with "installing" true follows.
    EXPECT_EQ(
        events.back(),
        R"({"operation_id":"u1","downloaded":200000,"total":200000,"done":false,"installing":false})");
    EXPECT_FALSE(registered("u1"));
}

TEST_F(UpdateCommands, CancelOpUnderTheDefaultIdCancelsTheDownload) {
    serve("0.9.3", "/slow", signer_.sign(package_));
    std::string answer;
    // `call` blocks until the install ends, so it runs on a thread of its own while this one sends
    // the cancel.
    std::thread run([&] { answer = call("install_update", R"({"operationId": null})"); });
    // A progress event shows that the download is under way and its flag registered, so the cancel
    // has something to reach.
    ASSERT_TRUE(events_.wait_for("updater://progress"));
    // A null `operationId` falls back to "launcher-update", so `cancel_op` finds the download
    // under that id.
    auto value = json::parse_value(R"({"instanceId": "launcher-update"})");
    Args cancel("cancel_op", *value, false);
    Services services{state_, events_, main_, workers_};
    EXPECT_EQ(cancel_op_command(cancel, services), CommandResult("null"));
    // `answer` is written by the other thread and may be read only after the join.
    run.join();
    EXPECT_EQ(answer, "err the operation was cancelled");
    for (const auto& e : progress_events())
        EXPECT_TRUE(e.starts_with(R"({"operation_id":"launcher-update","downloaded":)") &&
                    e.ends_with(R"(,"total":null,"done":false,"installing":false})"))
            << e;
    EXPECT_FALSE(registered("launcher-update"));
    EXPECT_EQ(test_kit::contents(executable_), "old launcher");
}

TEST_F(UpdateCommands, AnInstallThatReturnsReportsDoneOrRestarts) {
    serve("0.9.3", "/pkg", signer_.sign(package_));
    // Takes the configuration the command would use and changes just the key, so the package made
    // by this test verifies. The install is then run directly with it.
    self_update::UpdaterConfig config = updater_config(state_);
    config.pubkey = signer_.pubkey();

    EXPECT_EQ(run_install_update(config, "op", host(), main_), CommandResult("null"));
    EXPECT_EQ(test_kit::contents(executable_), package_);
    auto events = progress_events();
    // Guards the index below, which reads the event before the last.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(
        events[events.size() - 2],
        R"({"operation_id":"op","downloaded":200000,"total":200000,"done":false,"installing":true})");
    // The done report starts afresh, with 0 downloaded and no total, and does not repeat the
    // sizes.
    EXPECT_EQ(
        events.back(),
        R"({"operation_id":"op","downloaded":0,"total":null,"done":true,"installing":false})");

    // Where the application can restart, it does so in place of the done report.
    events_.clear();
    // The first install replaced this file, so the old text goes back to make the second
    // replacement visible.
    test_kit::write_file(executable_, "old launcher");
    RestartingMain restarting;
    EXPECT_EQ(run_install_update(config, "op", host(), restarting), CommandResult("null"));
    EXPECT_TRUE(restarting.restarted);
    EXPECT_EQ(test_kit::contents(executable_), package_);
    events = progress_events();
    ASSERT_FALSE(events.empty());
    // With a restart the last event is the one sent when installing began; no done report comes
    // after it.
    EXPECT_NE(events.back().find(R"("installing":true)"), std::string::npos);
}

// Only the package's mark beside the program decides, whatever the permissions: a copy put
// anywhere by hand updates itself.
TEST_F(UpdateCommands, WhereACopyLiesDecidesWhetherItUpdatesItself) {
    serve("0.9.3", "/pkg", signer_.sign(package_));
    // Set in the state this time, so the `install_update` command itself uses the test's key and
    // the copies without a mark can really be replaced.
    state_.update.pubkey = signer_.pubkey();
    // Fixes the language, so the reason can be compared with the English text.
    test_kit::write_file(data_ / "settings.json", R"({"locale": "en"})");
    const std::string reason =
        "This launcher was installed by the system's package manager and is updated through it.";
    namespace fs = std::filesystem;
    // The mark lies at share/vexora/package-manager under the prefix. For a program at
    // usr/bin/vexora, going up two parents gives usr, which is the prefix the loop passes.
    const auto mark = [](const fs::path& prefix) {
        test_kit::write_file(prefix / "share" / "vexora" / "package-manager", "dpkg\n");
    };
    const struct {
        const char* what;
        fs::path exe;
        bool marked;
        bool read_only;  // as a root-owned folder is to the player
    } cases[] = {
        {"the package's prefix with its mark", root_ / "usr" / "bin" / "vexora", true, false},
        {"the same, its folder not writable", root_ / "root" / "usr" / "bin" / "vexora", true,
         true},
        {"/opt without a mark", root_ / "opt" / "vexora" / "bin" / "vexora", false, false},
        {"~/opt", home_ / "opt" / "vexora" / "vexora", false, false},
        {"a checkout", root_ / "checkout" / "build" / "app" / "vexora", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        test_kit::write_file(c.exe, "old launcher");
        if (c.marked) mark(c.exe.parent_path().parent_path());
        // Write permission goes only after the program and its mark have been written. It is given
        // back at the end of the round, so that the scratch folder can be removed.
        if (c.read_only) fs::permissions(c.exe.parent_path(), fs::perms(0555));
        state_.executable = c.exe;

        // The answer is JSON, so the reason comes quoted, or null where the copy may update
        // itself. `install_update` gives the same reason as plain text after "err ".
        EXPECT_EQ(block_reason(), c.marked ? json_text(reason) : "null");
        // The check still tells of the version either way.
        EXPECT_TRUE(call("check_for_update", "{}")
                        .starts_with(R"(ok {"available":true,"version":"0.9.3")"));
        EXPECT_EQ(call("install_update", "{}"), c.marked ? "err " + reason : "ok null");
        // A marked copy keeps its old text, while an unmarked one now holds the whole package.
        EXPECT_EQ(test_kit::contents(c.exe), c.marked ? "old launcher" : package_);
        // The refusal comes before any request.
        EXPECT_EQ(events_.all().empty(), c.marked);
        if (c.read_only) fs::permissions(c.exe.parent_path(), fs::perms(0755));
    }
    EXPECT_FALSE(registered("launcher-update"));
}

TEST_F(UpdateCommands, ThePackageManagersTextIsInThePagesLanguage) {
    executable_ = root_ / "usr" / "bin" / "vexora";
    test_kit::write_file(executable_, "old launcher");
    test_kit::write_file(root_ / "usr" / "share" / "vexora" / "package-manager", "dpkg\n");
    state_.executable = executable_;
    const std::string english =
        "This launcher was installed by the system's package manager and is updated through it.";
    // Portuguese has its own text, and Russian gets the English one.
    const struct {
        const char* settings;
        std::string answer;
    } cases[] = {
        {R"({"locale": "en"})", english},
        {R"({"locale": "pt"})",
         "Este launcher foi instalado pelo gestor de pacotes do sistema e é atualizado através "
         "dele."},
        {R"({"locale": "ru"})", english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The file changes between rounds while the state stays the same, so both commands have to
        // read the language anew at each call.
        test_kit::write_file(data_ / "settings.json", c.settings);
        EXPECT_EQ(block_reason(), json_text(c.answer));
        EXPECT_EQ(call("install_update", "{}"), "err " + c.answer);
    }
}

}  // namespace
}  // namespace app
