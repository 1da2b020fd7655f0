// The real `vexora-harness install-version` against fake metadata, resources and libraries
// services on 127.0.0.1, in a HOME/XDG sandbox of its own, with endpoints.json pointing the
// launcher at them. The harness runs as a child process, as scripts and benchmarks run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fake_services.hpp"
#include "harness_path.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/request_log.hpp"
#include "version_fixture.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test_kit::contents;
using test_kit::Hit;
using test_kit::sha1_hex;

// `code` stays -1 unless the child was both started and waited for, so -1 cannot be mistaken for
// the 0 and 1 that the tests expect from the harness itself.
struct HarnessRun {
    int code = -1;
    std::string out;
    std::string err;

    // getline drops the newline and adds no empty entry after a final one: "a\nb\n" gives two
    // lines, and empty output gives none. The check for exactly one line in the clean install
    // rests on this.
    std::vector<std::string> lines() const {
        std::vector<std::string> out_lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) out_lines.push_back(line);
        return out_lines;
    }
    // The GameCommand: the last line, parsed.
    Json command() const {
        auto all = lines();
        if (all.empty()) return nullptr;
        // With exceptions off, text that is not JSON gives a discarded value, for which
        // is_object() is false. A bad last line thus fails an assertion, which prints the output,
        // instead of throwing out of the test.
        return Json::parse(all.back(), nullptr, false);
    }
};

// Matches part of the file name, not of the path, and returns folders as well as files. An empty
// `containing` matches every name, which lists the whole tree.
std::vector<fs::path> files_named(const fs::path& dir, std::string_view containing) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code overloads keep a missing folder from throwing. The iterator then equals the
    // end one and the result is empty, so a test may ask about the cache folder before anything
    // has created it.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(containing) != std::string::npos)
            out.push_back(it->path());
    return out;
}

// What follows `flag` in an argument list.
std::optional<std::string> after(const Json& args, std::string_view flag) {
    // Stopping one short of the end keeps args[i + 1] in range: a flag in last place has no value
    // and gives nullopt, as does an empty list.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return args[i + 1].get<std::string>();
    return std::nullopt;
}

// Compares whole elements, so "-Dname=" is not found in a list that holds "-Dname=value"; callers
// pass the complete argument.
bool holds(const Json& args, std::string_view value) {
    return std::ranges::find(args, Json(value)) != args.end();
}

// Empty text gives no parts at all, not one empty part, and a separator at the end adds none. An
// empty part in the middle is kept: "a::b" gives three.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// Each test gets its own folder, sandbox and server, while the install() calls within one test
// share them. That sharing is what lets a test look at a second run over the files of the first.
class InstallVersion : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion inside a helper only leaves that helper. The wrapper makes it end
        // SetUp too, so no test body runs without a harness path.
        ASSERT_NO_FATAL_FAILURE(find_harness(harness_));
        ASSERT_TRUE(server_.started());
        // server_.base() goes into both the fixture and endpoints.json, so the server must have
        // started before this call.
        use_fixture({});
    }
    void TearDown() override { server_.stop(); }

    // Replaces the fixture, the served bodies and endpoints.json together, so that they keep
    // agreeing. A test that needs other options calls it again before its first install, since
    // SetUp has already set up the default ones.
    void use_fixture(const FixtureOptions& options) {
        fixture_ = make_version_fixture(server_.base(), options);
        server_.serve(fixture_.served, fixture_.manifest_path);
        fs::create_directories(data_dir());
        ASSERT_TRUE(platform::atomic_replace(data_dir() / "endpoints.json",
                                             endpoints_json(server_.base())));
    }

    // Runs the harness to its end and only then reads what it wrote. Output goes to files rather
    // than pipes, so a long run cannot block on a full pipe while this side waits. Both files are
    // truncated on each call, so a result holds the output of one run.
    HarnessRun install(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {harness_.string(), "install-version", fixture_.child_id,
                                         "--java", "/usr/bin/java"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        platform::SpawnOptions options;
        options.env_set = sandbox_.env;
        options.stdin_ = platform::Stdio::null_device();
        options.stdout_ = platform::Stdio::truncate_to(root_ / "stdout");
        options.stderr_ = platform::Stdio::truncate_to(root_ / "stderr");
        HarnessRun run;
        auto child = platform::spawn(argv, options);
        if (!child) {
            // The reason for a failed spawn takes the place of the child's standard error, so the
            // usual `<< run.err` in an assertion shows it.
            run.err = child.error();
            return run;
        }
        auto code = child->wait();
        run.code = code ? *code : -1;
        run.out = contents(root_ / "stdout");
        run.err = contents(root_ / "stderr");
        return run;
    }

    fs::path data_dir() const { return sandbox_.data_dir(); }
    fs::path shared(const std::string& rel) const { return data_dir() / "shared" / rel; }
    std::string url(const std::string& path) const { return server_.base() + path; }

    // Every file a clean install leaves, except those named, holds its bytes.
    void expect_installed(const std::set<std::string>& except = {}) const {
        // Digests are compared rather than the bytes, so a mismatch prints two short strings and
        // the path, not the contents of a jar.
        for (const auto& [rel, bytes] : fixture_.installed) {
            if (except.contains(rel)) continue;
            EXPECT_EQ(sha1_hex(contents(shared(rel))), sha1_hex(bytes)) << rel;
        }
    }
    void expect_no_part_files() const {
        // Looks through the whole test root, which holds the cache and the data folder alike, so a
        // leftover from any download stage counts.
        EXPECT_EQ(files_named(root_, ".part"), std::vector<fs::path>{});
    }

    fs::path harness_;
    test_kit::TempDir dir_{"vexora-install-e2e"};
    const fs::path& root_ = dir_.path();
    Sandbox sandbox_{root_};
    FakeServices server_;
    VersionFixture fixture_;
};

TEST_F(InstallVersion, CleanInstallPlacesEveryFileAndPrintsTheCommand) {
    const HarnessRun run = install();
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 1u) << run.out;  // no events without --progress
    expect_installed();
    expect_no_part_files();

    const Json command = run.command();
    ASSERT_TRUE(command.is_object()) << run.out;
    EXPECT_EQ(command["java"], "/usr/bin/java");
    EXPECT_EQ(command["main_class"], fixture_.main_class);
    const fs::path game_dir = data_dir() / "instances/harness/minecraft";
    EXPECT_EQ(command["working_dir"], game_dir.string());
    EXPECT_TRUE(fs::is_directory(game_dir));

    const Json& jvm = command["jvm_args"];
    std::vector<std::string> class_path;
    for (const auto& rel : fixture_.class_path) class_path.push_back(shared(rel).string());
    // Comparing vectors checks the order of the class path as well as its entries. value_or turns
    // a missing -cp into an empty list, which is reported as a mismatch instead of throwing.
    EXPECT_EQ(split(after(jvm, "-cp").value_or(""), ':'), class_path) << jvm;
    EXPECT_TRUE(holds(jvm, "-Djava.library.path=" + shared(fixture_.natives_dir).string())) << jvm;
    EXPECT_TRUE(holds(jvm, "-Dlog4j.configurationFile=" + shared(fixture_.log_config).string()))
        << jvm;
    EXPECT_FALSE(holds(jvm, "-XstartOnFirstThread")) << jvm;  // another system's

    const Json& game = command["game_args"];
    EXPECT_EQ(after(game, "--username"), "Player");
    EXPECT_EQ(after(game, "--version"), fixture_.child_id);
    EXPECT_EQ(after(game, "--gameDir"), game_dir.string());
    EXPECT_EQ(after(game, "--assetsDir"), shared("assets").string());
    EXPECT_EQ(after(game, "--assetIndex"), "fixture-index");
    const std::string uuid = after(game, "--uuid").value_or("");
    EXPECT_EQ(uuid.size(), 32u) << uuid;
    // An empty string would pass this check, as it has no wrong character; the length check before
    // it rules that out.
    EXPECT_EQ(uuid.find_first_not_of("0123456789abcdef"), std::string::npos) << uuid;
    EXPECT_FALSE(holds(game, "--demo")) << game;

    // Each file once, the manifest once, nothing of another system's or replaced.
    auto counts = server_.counts();
    // Indexing gives 0 for a path that was not requested, so a skipped download fails here just as
    // a repeated one does.
    for (const auto& path : fixture_.batch) EXPECT_EQ(counts[path], 1) << path;
    for (const auto& path : fixture_.never_fetched) EXPECT_FALSE(counts.contains(path)) << path;
    EXPECT_EQ(counts[fixture_.manifest_path], 1);
    EXPECT_FALSE(fs::exists(shared(fixture_.natives_dir + "/META-INF")));
}

TEST_F(InstallVersion, SecondRunAsksOnlyForTheManifestConditionally) {
    const HarnessRun first = install();
    ASSERT_EQ(first.code, 0) << first.err;
    // Drops the hits of the first install, so that the list compared below is the second run's
    // alone.
    server_.clear_hits();
    const HarnessRun second = install();
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    // The full list is compared, so one extra request for a file that is already in place would
    // fail the test.
    EXPECT_EQ(server_.hits(), (std::vector<Hit>{{fixture_.manifest_path, true, 304}}));
    expect_installed();
}

TEST_F(InstallVersion, DamagedObjectIsFetchedAgainAlone) {
    ASSERT_EQ(install().code, 0);
    const std::string& damaged = fixture_.objects[7];
    const fs::path file = shared(VersionFixture::object_file(damaged));
    const std::string good = contents(file);
    // The damaged copy has the same length as the good one, so a check of the size alone would
    // accept it. Only a look at the content can tell that the object must be fetched again.
    ASSERT_TRUE(platform::atomic_replace(file, std::string(good.size(), '?')));
    server_.clear_hits();

    const HarnessRun run = install();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(server_.hits(),
              (std::vector<Hit>{{fixture_.manifest_path, true, 304}, {damaged, false, 200}}));
    EXPECT_EQ(contents(file), good);
}

TEST_F(InstallVersion, ServerFaultsLeaveTheGoodFilesAndNoPartFile) {
    // In these cases a 404 is final after one request, while wrong bytes, a short body and a reset
    // are each tried three times. The 500 is sent once, so the second request succeeds and the
    // install goes on.
    const struct {
        const char* name;
        std::string path;
        Fault fault;
        int requests;      // the first attempt and the retries it earns
        const char* kind;  // in the debug rendering; nullptr: the install succeeds
    } cases[] = {
        {"404 on an object", fixture_.objects[3], Fault::NotFound, 1, "InvalidStatus(404)"},
        {"wrong SHA-1 on the client jar", fixture_.client_path, Fault::WrongBytes, 3, "Sha1("},
        {"short body", fixture_.objects[4], Fault::ShortBody, 3, "Size("},
        {"reset mid-body", fixture_.objects[5], Fault::ResetMidBody, 3, "Transport("},
        {"500 then 200", fixture_.objects[6], Fault::FailOnce, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing: with the files of the case before still in place, the
        // faulty path might not be requested at all. The faults and hits are cleared as well, so
        // the count below belongs to this case only.
        fs::remove_all(data_dir() / "shared");
        fs::remove_all(root_ / "cache");
        server_.clear_faults();
        server_.fault(c.path, c.fault);
        server_.clear_hits();

        const HarnessRun run = install();
        EXPECT_EQ(server_.counts()[c.path], c.requests);
        expect_no_part_files();
        // The client jar's failure leaves out the child's jar made from it too.
        std::set<std::string> targets;
        // Collects the files that the fault must keep away. For an object that is the one file its
        // path maps to; for the client jar it is every installed jar below versions/.
        for (const auto& [rel, bytes] : fixture_.installed)
            if (c.path == fixture_.client_path
                    ? rel.ends_with(".jar") && rel.starts_with("versions/")
                    : rel == VersionFixture::object_file(c.path))
                targets.insert(rel);
        // With no targets the loop that checks for absent files would pass without checking
        // anything, so a path that matches nothing in the fixture has to fail here.
        ASSERT_FALSE(targets.empty());
        if (c.kind == nullptr) {
            EXPECT_EQ(run.code, 0) << run.err;
            expect_installed();
            continue;
        }
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.empty()) << run.out;  // no command for a failed install
        EXPECT_TRUE(run.err.starts_with("Base(Download { batch: ")) << run.err;
        // The quotes are part of the search, so a longer address that merely begins with this one
        // does not match.
        EXPECT_NE(run.err.find("\"" + url(c.path) + "\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.kind), std::string::npos) << run.err;
        // One error in the batch means that the other downloads went through despite the failing
        // one, which the check of the installed files then confirms.
        EXPECT_NE(run.err.find("errors: 1,"), std::string::npos) << run.err;
        for (const std::string& target : targets)
            EXPECT_FALSE(fs::exists(shared(target))) << target;
        // Everything else of the batch, and the documents before it, are in place; the natives
        // and the child's jar come only after a whole batch.
        targets.insert(fixture_.natives_dir + "/" + fixture_.native_file);
        // Added only after the loop above, so these two files are left out of the comparison and
        // not required to be absent.
        targets.insert("versions/" + fixture_.child_id + "/" + fixture_.child_id + ".jar");
        expect_installed(targets);
    }
}

// A close-delimited body cut short looks whole to the transfer: the cached manifest is kept
// only once it reads, so the next run, with the server still answering 304 to the ETag it sent,
// installs without anything removed by hand. A cut copy that an older run stored with its
// record is fetched again in full.
TEST_F(InstallVersion, CutManifestFailsOnceAndNeverSticks) {
    // The fault applies to one response only, so the second install gets the whole manifest
    // without a call to clear_faults.
    server_.fault(fixture_.manifest_path, Fault::CutOnceClosed);
    const HarnessRun first = install();
    // The manifest is unavailable, as offline, and the version is not known here yet.
    EXPECT_EQ(first.code, 1);
    EXPECT_TRUE(first.out.empty()) << first.out;
    EXPECT_EQ(files_named(root_ / "cache", ".cache"), std::vector<fs::path>{});
    expect_no_part_files();

    const HarnessRun second = install();
    ASSERT_EQ(second.code, 0) << second.err;
    expect_installed();
    // The empty name lists everything in the cache; the record is then picked by its extension.
    const auto cached = files_named(root_ / "cache", "");
    const auto record =
        std::ranges::find_if(cached, [](const fs::path& p) { return p.extension() == ".cache"; });
    ASSERT_NE(record, cached.end());
    fs::path manifest = *record;
    // Without an argument this removes the extension. The record is named after the body it
    // describes with .cache added, so what remains is the path of the body.
    manifest.replace_extension();
    EXPECT_TRUE(Json::accept(contents(manifest)));

    // As an older run left it: the cut body under a record that matches it.
    const std::string whole = contents(manifest);
    const std::string cut = whole.substr(0, whole.size() / 2);
    ASSERT_TRUE(platform::atomic_replace(manifest, cut));
    Json meta = Json::parse(contents(*record));
    // Size and digest are rewritten to fit the cut body, so comparing the body with its record
    // finds nothing wrong. What gives it away is that half of the document does not parse as JSON.
    meta["size"] = cut.size();
    meta["sha1"] = sha1_hex(cut);
    ASSERT_TRUE(platform::atomic_replace(*record, meta.dump()));
    server_.clear_hits();
    const HarnessRun third = install();
    ASSERT_EQ(third.code, 0) << third.err;
    // The 304 confirms a stored copy that cannot be read, so a second request without the
    // condition has to follow and bring the full body.
    EXPECT_EQ(server_.hits(), (std::vector<Hit>{{fixture_.manifest_path, true, 304},
                                                {fixture_.manifest_path, false, 200}}));
    EXPECT_EQ(contents(manifest), whole);
}

TEST_F(InstallVersion, ProgressLinesComeBeforeTheCommand) {
    const HarnessRun run = install({"--progress"});
    ASSERT_EQ(run.code, 0) << run.err;
    auto lines = run.lines();
    ASSERT_GT(lines.size(), 1u);
    const std::uint64_t batch = fixture_.batch.size();
    std::uint64_t total_size = 0;
    // Paths in `unsized` add nothing to the expected total, although they still count as files of
    // the batch.
    for (const auto& path : fixture_.batch)
        if (!fixture_.unsized.contains(path)) total_size += fixture_.served.at(path).size();

    std::vector<Json> progress;
    std::vector<int> numbers;
    // Leaves out the last line, which is the command: with three lines, 0 and 1 are read as
    // events.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const Json event = Json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(event.is_object() && event.contains("event")) << lines[i];
        numbers.push_back(event["event"].get<int>());
        if (event["event"] == 28) {
            EXPECT_EQ(event["count"], batch);
        }
        // The batch's own events; single documents report theirs with a total of one.
        if (event["event"] == 29 && event["total_count"] == batch) progress.push_back(event);
    }
    ASSERT_FALSE(progress.empty()) << run.out;
    std::uint64_t count = 0;
    std::uint64_t size = 0;
    for (const auto& p : progress) {
        // Two events in a row may report the same value, but neither figure may go back. After the
        // loop `count` and `size` hold the last event's values, which must equal the full totals.
        EXPECT_GE(p["count"].get<std::uint64_t>(), count);
        EXPECT_GE(p["size"].get<std::uint64_t>(), size);
        EXPECT_EQ(p["total_size"], total_size);
        count = p["count"];
        size = p["size"];
    }
    EXPECT_EQ(count, batch);
    EXPECT_EQ(size, total_size);
    // Each of these numbers must turn up at least once; their order and how often they occur are
    // not checked.
    for (int n : {0, 1, 2, 36, 37, 4, 28, 29, 30, 31})
        EXPECT_NE(std::ranges::find(numbers, n), numbers.end()) << n;
    EXPECT_EQ(run.command()["main_class"], fixture_.main_class);
}

TEST_F(InstallVersion, ZipSlipNativesJarIsRefused) {
    // Called before the first install, so no natives of the default fixture are on disk to confuse
    // the checks for absent files.
    use_fixture({.unsafe_natives = true});
    const HarnessRun run = install();
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("path is not relative or contains unsafe components"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("../../escaped.so"), std::string::npos) << run.err;
    // Searches the whole test root rather than one expected place, so an entry written at another
    // depth below it is found too.
    EXPECT_EQ(files_named(root_, "escaped"), std::vector<fs::path>{});
    // Refused before any entry is written, the good one included.
    EXPECT_FALSE(fs::exists(shared(fixture_.natives_dir + "/" + fixture_.native_file)));
    expect_no_part_files();
}

TEST_F(InstallVersion, OfflineWithEverythingPresent) {
    const HarnessRun online = install();
    ASSERT_EQ(online.code, 0) << online.err;
    server_.stop();

    const HarnessRun offline = install({"--progress"});
    ASSERT_EQ(offline.code, 0) << offline.err;
    // Only the last lines are compared, as this run prints events before its command and the
    // online one did not.
    EXPECT_EQ(offline.lines().back(), online.lines().back());
    bool unavailable = false;
    for (const auto& line : offline.lines()) {
        const Json event = Json::parse(line, nullptr, false);
        // The default of -1 covers the command line, which is an object without an "event" key.
        // The flag is set only if the event also says that a cached copy was used.
        if (event.is_object() && event.value("event", -1) == 38)
            unavailable = event.value("cached", false);
    }
    EXPECT_TRUE(unavailable) << offline.out;

    // Offline, a missing file cannot be had.
    const std::string& missing = fixture_.objects[9];
    fs::remove(shared(VersionFixture::object_file(missing)));
    const HarnessRun short_of_one = install();
    EXPECT_EQ(short_of_one.code, 1);
    EXPECT_NE(short_of_one.err.find("\"" + url(missing) + "\""), std::string::npos)
        << short_of_one.err;
    EXPECT_NE(short_of_one.err.find("Transport("), std::string::npos) << short_of_one.err;
}

// With the manifest out of reach and no stored copy, a version that is not installed cannot be
// looked up: the failure is the fetch's, with the manifest's address, not VersionNotFound.
TEST_F(InstallVersion, WithoutTheManifestTheFailureNamesItsCause) {
    const std::string manifest = url(fixture_.manifest_path);
    // Both failures below must begin with this same text and differ only in the error kind that
    // follows it.
    const std::string start = R"(Base(ManifestUnavailable { version: Some(")" + fixture_.child_id +
                              R"("), error: EntryError { url: ")" + manifest + R"(", kind: )";

    // A body over the bound a document may have.
    std::map<std::string, std::string> bodies = fixture_.served;
    // 16 << 20 is 16777216, the limit named in the expected message, so this body is over it by a
    // single byte.
    bodies[fixture_.manifest_path] = std::string((std::size_t{16} << 20) + 1, ' ');
    server_.serve(bodies, fixture_.manifest_path);
    const HarnessRun too_big = install();
    EXPECT_EQ(too_big.code, 1);
    EXPECT_TRUE(too_big.out.empty()) << too_big.out;
    EXPECT_EQ(too_big.err,
              start + R"(Size("the body exceeds the limit of 16777216 bytes") } }))" + "\n");

    // No server at all.
    server_.stop();
    const HarnessRun refused = install();
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    // Only the beginning is compared here, because the text goes on with the port, which this test
    // does not fix.
    EXPECT_TRUE(
        refused.err.starts_with(start + R"(Transport("Failed to connect to 127.0.0.1 port )"))
        << refused.err;
    expect_no_part_files();
    EXPECT_FALSE(fs::exists(shared("versions/" + fixture_.child_id)));
}

}  // namespace
}  // namespace e2e
