/*
 * Runs the update from manifest to replaced file against a local HTTP server and a temporary
 * directory. The fixture registers its handlers, starts the server and writes an old executable; a
 * test then publishes a manifest, takes a config and calls check_for_update or the fixture's
 * install. Results are judged by the error text, the recorded progress events and what the
 * directory holds afterwards. The manifest and its status are shared with the server's threads, so
 * they are written under the mutex once the server runs.
 */
#include "self_update/updater.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "json/writer.hpp"
#include "self_update/testing/test_signer.hpp"
#include "self_update/update_run.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"

namespace self_update {
namespace {

namespace fs = std::filesystem;

// Gives a complete JSON string, quotes included: serve_manifest puts the result straight after a
// colon and adds none of its own.
std::string json_text(std::string_view text) {
    std::string out;
    json::write_escaped(out, text);
    return out;
}

// GoogleTest makes a new fixture for each test, so a status, a manifest or a requested stop from
// one test does not reach the next.
class UpdaterTest : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~UpdaterTest() { server_.stop(); }
    void SetUp() override {
        // 300012 bytes in all, enough for the chunked handler to need several pieces.
        package_ = std::string(300000, 'P') + "new launcher";
        server_.http.Get("/launcher/latest.json",
                         [this](const httplib::Request&, httplib::Response& res) {
                             // Handlers run on the server's threads while a test may be publishing
                             // the next manifest.
                             std::lock_guard lock(mutex_);
                             res.status = manifest_status_;
                             res.set_content(manifest_, "application/json");
                         });
        // Reads package_ without the lock, which holds only as long as no test changes it after
        // the server has started. Tests that need other bytes alter a copy.
        server_.http.Get("/pkg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(package_, "application/octet-stream");
        });
        // No announced length: sent in pieces.
        server_.http.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                    if (offset >= package_.size()) {
                        sink.done();
                        return true;
                    }
                    // 300012 bytes go out as four pieces of 65536 and a last one of 37868; the
                    // next call then finds the offset at the end and finishes the body.
                    const std::size_t n = std::min<std::size_t>(65536, package_.size() - offset);
                    return sink.write(package_.data() + offset, n);
                });
        });
        // A piece every 20 ms, far more than a test waits for.
        server_.http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                    // Returning false breaks the transfer off. At 1000 bytes per 20 ms that comes
                    // after about 80 seconds, so the handler ends even when nobody cancels.
                    if (offset > 4000000) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    return sink.write(std::string(1000, 's').data(), 1000);
                });
        });
        // Comes after the handlers are registered. A failure here is fatal, so the test body is
        // skipped.
        ASSERT_TRUE(server_.start());
        executable_ = dir_.path() / "vexora";
        test_kit::write_file(executable_, "old launcher");
        fs::permissions(executable_, fs::perms(0755));
    }

    // `notes_json` goes in as raw JSON, so a caller passes null or a string with its quotes; the
    // other arguments are escaped here. The windows entry and the "extra" member are there to show
    // that other platforms and unknown members do not disturb the reader. With another `target`,
    // the manifest has no entry for the platform that config() asks for.
    void serve_manifest(const std::string& version, const std::string& path,
                        const std::string& signature, const std::string& notes_json = "null",
                        const std::string& target = "linux-x86_64") {
        std::lock_guard lock(mutex_);
        manifest_ =
            "{\"version\":" + json_text(version) + ",\"notes\":" + notes_json +
            ",\"pub_date\":\"2026-12-01T10:00:00Z\",\"platforms\":{" + json_text(target) +
            ":{\"url\":" + json_text(server_.url(path)) + ",\"signature\":" + json_text(signature) +
            "},\"windows-x86_64\":{\"url\":\"https://example.invalid/x.exe\",\"signature\":\"x\"}},"
            "\"extra\":[1,2]}";
    }

    // A valid config for the running server. Tests change one field of the copy they get, so a
    // failure can be traced to that field.
    UpdaterConfig config() const {
        UpdaterConfig c;
        c.endpoints = {server_.url("/launcher/latest.json")};
        c.pubkey = signer_.pubkey();
        c.current_version = "0.9.2";
        c.target = "linux-x86_64";
        c.executable = executable_;
        return c;
    }

    struct Run {
        std::expected<void, std::string> result;
        std::vector<UpdaterProgress> events;
    };

    // Runs the whole install on the calling thread and keeps each progress event. The event is
    // stored before `also` sees it, so an event on which `also` requests a stop is still in the
    // list.
    Run install(UpdaterConfig c, const runtime::ProgressSink<UpdaterProgress>& also = {}) {
        Run run{{}, {}};
        run.result = download_and_install(std::move(c), "op", cancel_.get_token(),
                                          [&](const UpdaterProgress& p) {
                                              run.events.push_back(p);
                                              if (also) also(p);
                                          });
        return run;
    }

    testing::TestSigner signer_;
    test_kit::TempDir dir_;
    // Declared before package_, mutex_ and manifest_, so those are destroyed first; this is why
    // the destructor has to stop the server by hand.
    test_kit::LocalServer server_;
    fs::path executable_;
    std::string package_;
    // install passes this source's token to each run, so a stop requested before or during the run
    // reaches the download.
    runtime::StopSource cancel_;
    std::mutex mutex_;
    std::string manifest_;
    int manifest_status_ = 200;
};

TEST_F(UpdaterTest, CheckReportsOnlyANewerRelease) {
    // Build data does not make a release newer, and a pre-release ranks below its release:
    // "0.9.2+rebuild" equals the running 0.9.2, "0.9.2-rc.1" is older, but "1.0.0-beta.1" is
    // newer.
    struct Case {
        std::string version, notes_json;
        bool available;
        std::optional<std::string> notes;
    } cases[] = {
        {"0.9.3", "\"Faster starts.\"", true, "Faster starts."},
        {"1.0.0-beta.1", "null", true, std::nullopt},
        {"0.9.2", "\"same\"", false, std::nullopt},
        {"0.9.2+rebuild", "\"same\"", false, std::nullopt},
        {"0.9.1", "\"older\"", false, std::nullopt},
        {"0.9.2-rc.1", "\"older\"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        serve_manifest(c.version, "/pkg", signer_.sign(package_), c.notes_json);
        auto info = check_for_update(config());
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info->available, c.available);
        // Without a newer release the answer repeats the running version, not the manifest's: for
        // "0.9.1" it says "0.9.2". The manifest's notes are dropped as well.
        EXPECT_EQ(info->version, c.available ? c.version : "0.9.2");
        EXPECT_EQ(info->current_version, "0.9.2");
        EXPECT_EQ(info->notes, c.notes);
    }
}

TEST_F(UpdaterTest, CheckAndBuildFailuresSayWhat) {
    // Gives a marker text on success, so an unexpected success shows up as a failed comparison
    // instead of a call to error() on a value.
    auto failure = [&](UpdaterConfig c) {
        auto info = check_for_update(std::move(c));
        return info ? std::string("<no failure>") : info.error();
    };
    // The version has to be newer here, because the platform is looked up only after the version
    // comparison.
    serve_manifest("0.9.3", "/pkg", "sig", "null", "linux-aarch64");
    EXPECT_EQ(failure(config()), "the update manifest has no package for linux-x86_64");

    {
        std::lock_guard lock(mutex_);
        manifest_ = "{\"version\": 3, \"platforms\": {}}";
    }
    // Compares only the part up to the colon; the JSON reader's own wording follows it.
    EXPECT_NE(failure(config()).find("the update manifest " + server_.url("/launcher/latest.json") +
                                     " is unreadable: "),
              std::string::npos);
    {
        std::lock_guard lock(mutex_);
        // This manifest also lacks the platform, so the message shows that the version is parsed
        // first.
        manifest_ = R"({"version": "latest", "platforms": {}})";
    }
    EXPECT_EQ(failure(config()),
              "the update manifest's version \"latest\" is not a semantic version");
    {
        std::lock_guard lock(mutex_);
        // The body is still the bad manifest from above, so the error shows that the status is
        // looked at before the body is read.
        manifest_status_ = 404;
    }
    EXPECT_EQ(failure(config()), "could not fetch the update manifest: " +
                                     server_.url("/launcher/latest.json") + " -> 404 Not Found");

    // The server still answers 404. Getting these messages instead shows that the config is
    // refused before a request goes out.
    UpdaterConfig none = config();
    none.endpoints.clear();
    EXPECT_EQ(failure(none), "the updater needs exactly one endpoint, it has 0");
    UpdaterConfig unkeyed = config();
    unkeyed.pubkey = "";
    EXPECT_EQ(failure(unkeyed), "the update signing key is not base64");
}

TEST_F(UpdaterTest, InstallReportsEachChunkThenReplacesTheExecutable) {
    for (const std::string path : {"/pkg", "/chunked"}) {
        SCOPED_TRACE(path);
        test_kit::write_file(executable_, "old launcher");
        // Set again in each round, because the round before replaced the file. 0750 differs from
        // the 0755 of SetUp, so a mode that was fixed in the code would be noticed.
        fs::permissions(executable_, fs::perms(0750));
        serve_manifest("0.9.3", path, signer_.sign(package_));
        Run run = install(config());
        ASSERT_TRUE(run.result) << run.result.error();
        EXPECT_EQ(test_kit::contents(executable_), package_);
        EXPECT_EQ(fs::status(executable_).permissions(), fs::perms(0750));

        // At least one chunk and the closing `installing` event; the loop below relies on the last
        // event being that one.
        ASSERT_GE(run.events.size(), 2u);
        const std::optional<std::uint64_t> announced =
            path == "/pkg" ? std::optional<std::uint64_t>(package_.size()) : std::nullopt;
        std::uint64_t previous = 0;
        for (std::size_t i = 0; i + 1 < run.events.size(); ++i) {
            const auto& e = run.events[i];
            EXPECT_EQ(e.operation_id, "op");
            // The count is a running sum that grows with each event, so an empty chunk or a
            // restarted count would fail here.
            EXPECT_GT(e.downloaded, previous);
            EXPECT_EQ(e.total, announced);
            EXPECT_FALSE(e.done || e.installing);
            previous = e.downloaded;
        }
        // The last chunk's sum equals the package, so no bytes went unreported.
        EXPECT_EQ(previous, package_.size());
        // The closing event carries the real size as its total even for "/chunked", whose chunk
        // events had none.
        EXPECT_EQ(run.events.back(),
                  (UpdaterProgress{"op", package_.size(), package_.size(), false, true}));
        // Nothing is left beside the executable.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(UpdaterTest, RefusedPackagesLeaveTheExecutableUntouched) {
    testing::TestSigner stranger;
    std::string tampered = package_;
    // Changes one 'P' and keeps the length, so only the signature can tell the two packages apart.
    tampered[1000] = 'Q';
    struct Case {
        std::string name, path, signature, error;
        // Cases that give no cap get the normal one; the last two set 1000 bytes, far below the
        // 300012 that are served.
        std::uint64_t cap = kPackageSizeCap;
    } cases[] = {
        {"tampered package", "/pkg", signer_.sign(tampered),
         "the update package's signature does not verify: the signature does not match the "
         "package"},
        {"another key", "/pkg", stranger.sign(package_),
         "the update package's signature does not verify: the package was signed with key"},
        {"signed as another release", "/pkg",
         signer_.sign(package_, false, "vexora 0.9.2 linux-x86_64"),
         "the update package is version 0.9.2, not the announced 0.9.3"},
        {"signed without a version", "/pkg", signer_.sign(package_, false, "timestamp:1767225600"),
         "the update package's signed comment \"timestamp:1767225600\" names no version, not the "
         "announced 0.9.3"},
        {"missing package", "/none", signer_.sign(package_),
         "the update download failed: " + server_.url("/none") + " -> 404 Not Found"},
        {"over the size cap", "/pkg", signer_.sign(package_),
         "is larger than the limit of 1000 bytes", 1000},
        {"over the cap, no length announced", "/chunked", signer_.sign(package_),
         "is larger than the limit of 1000 bytes", 1000},
    };
    // The two cases with another signed comment have a signature that verifies, so they reach the
    // comparison of versions. "vexora 0.9.2 linux-x86_64" yields 0.9.2 against the announced
    // 0.9.3, and "timestamp:1767225600" yields no version. The path "/none" has no handler, which
    // gives the 404.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve_manifest("0.9.3", c.path, c.signature);
        UpdaterConfig capped = config();
        capped.size_cap = c.cap;
        Run run = install(std::move(capped));
        ASSERT_FALSE(run.result);
        EXPECT_NE(run.result.error().find(c.error), std::string::npos) << run.result.error();
        EXPECT_EQ(test_kit::contents(executable_), "old launcher");
        // Chunk events are allowed, since some packages arrive whole before they are refused; an
        // `installing` event is not.
        for (const auto& e : run.events) EXPECT_FALSE(e.installing);
        // The one entry is the old executable, so a refused package leaves no temporary file
        // behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(UpdaterTest, NoNewerReleaseInstallsNothingAndReportsNothing) {
    serve_manifest("0.9.2", "/pkg", signer_.sign(package_));
    Run run = install(config());
    ASSERT_FALSE(run.result);
    EXPECT_EQ(run.result.error(), "No update available");
    // The run ends after the check, before a chunk could be reported.
    EXPECT_TRUE(run.events.empty());
}

TEST_F(UpdaterTest, CancelStopsTheDownloadAtTheNextTick) {
    serve_manifest("0.9.3", "/slow", signer_.sign(package_));
    cancel_.request_stop();  // before the check: only the download looks at it
    const auto start = std::chrono::steady_clock::now();
    Run run = install(config());
    ASSERT_FALSE(run.result);
    EXPECT_EQ(run.result.error(), "the operation was cancelled");
    // "/slow" would keep sending for about 80 seconds, so ending within 5 shows that the stop
    // broke the transfer off.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(test_kit::contents(executable_), "old launcher");
}

TEST_F(UpdaterTest, CancelAfterTheLastChunkStillCancels) {
    serve_manifest("0.9.3", "/pkg", signer_.sign(package_));
    Run run = install(config(), [&](const UpdaterProgress& p) {
        // Requests the stop from inside the report of the last chunk, at 300012 bytes. Whether the
        // download still sees it or only the look after the download does, the text is the same
        // and nothing is installed.
        if (p.downloaded == package_.size()) cancel_.request_stop();
    });
    ASSERT_FALSE(run.result);
    EXPECT_EQ(run.result.error(), "the operation was cancelled");
    EXPECT_EQ(test_kit::contents(executable_), "old launcher");
    for (const auto& e : run.events) EXPECT_FALSE(e.installing);
}

TEST_F(UpdaterTest, AnExecutableThatCannotBeReplacedFailsTheInstall) {
    serve_manifest("0.9.3", "/pkg", signer_.sign(package_));
    UpdaterConfig c = config();
    // The directory "gone" does not exist, so the package is downloaded and verified and the
    // failure comes only when the file is to be replaced.
    c.executable = dir_.path() / "gone" / "vexora";
    Run run = install(c);
    ASSERT_FALSE(run.result);
    EXPECT_NE(run.result.error().find("could not replace the launcher's executable"),
              std::string::npos)
        << run.result.error();
    // A config may carry a reason instead of a path. install hands that text on as it is, without
    // the "could not replace" words.
    c.executable = std::unexpected(std::string("cannot find the running executable"));
    run = install(c);
    ASSERT_FALSE(run.result);
    EXPECT_EQ(run.result.error(), "cannot find the running executable");
}

}  // namespace
}  // namespace self_update
