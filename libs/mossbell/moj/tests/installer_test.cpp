// Whole installs against a fake metadata, resources and libraries server on 127.0.0.1 serving
// a small generated version: a manifest, a child and a parent version JSON, libraries (one
// carrying natives, one for another system), an asset index of a few hundred objects, a
// logging configuration and a client jar.
#include "mossbell/moj/installer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/request_log.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::Hit;
using test_kit::sha1_hex;
using test_kit::write_file;
using test_kit::zip;

// Serves fixed bodies by path, answers a matching If-None-Match with 304, and records every
// request. A held path sends half its body and then waits until release(); a path with a hook
// runs it before its answer.
class FakeGameServer {
public:
    FakeGameServer() {
        // Room for every transfer the engine runs at once, held ones included.
        server_.http.new_task_queue = [] { return new httplib::ThreadPool(64); };
        // One handler takes GET requests for whatever path; answer() tells them apart through the
        // maps. It is registered before the server starts to accept requests.
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res);
        });
        server_.start();
    }
    ~FakeGameServer() { stop(); }

    // Release comes first because a worker waiting on a held path can return only after it. A test
    // may call this itself before TearDown and the destructor do, so it has to bear repeated
    // calls.
    void stop() {
        release();
        server_.stop();
    }
    std::string base() const { return server_.base(); }
    // Replaces a body already served at the path. Without an etag the path can't be answered with
    // 304, so a request for it gets the full body.
    void put(const std::string& path, std::string body,
             std::optional<std::string> etag = std::nullopt) {
        std::lock_guard lock(mutex_);
        bodies_[path] = {std::move(body), std::move(etag)};
    }
    // Has an effect only on a path that also has a body. The release is final: a path held after
    // it no longer waits, but still breaks off at half its body.
    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    // The hook runs on the server's worker thread at each request for the path, so what it shares
    // with the test needs its own synchronisation.
    void before(const std::string& path, std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        hooks_[path] = std::move(hook);
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    std::vector<Hit> hits() const { return log_.hits(); }
    void clear_hits() { log_.clear(); }

private:
    struct Body {
        std::string bytes;
        std::optional<std::string> etag;
    };

    // Takes the lock twice, first to copy the hook and then to choose the answer, so that a slow
    // hook holds up just its own request.
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            if (auto found = hooks_.find(req.path); found != hooks_.end()) hook = found->second;
        }
        // Called without the lock: a hook may wait for a while, or call back into this object, and
        // other requests go on being answered.
        if (hook) hook();
        std::lock_guard lock(mutex_);
        int status = 200;
        auto it = bodies_.find(req.path);
        if (it == bodies_.end()) {
            status = res.status = 404;
        } else if (it->second.etag && req.get_header_value("If-None-Match") == *it->second.etag) {
            status = res.status = 304;
            res.set_header("ETag", *it->second.etag);
        } else {
            if (it->second.etag) res.set_header("ETag", *it->second.etag);
            if (held_.contains(req.path)) {
                // The provider runs after this method has returned and dropped the lock, when
                // put() may have replaced the stored body, so it gets its own copy.
                std::string bytes = it->second.bytes;
                // The full length is announced, so a client that receives half the bytes can tell
                // that the body is incomplete.
                res.set_content_provider(
                    bytes.size(), "application/octet-stream",
                    [this, bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset == 0) sink.write(bytes.data(), bytes.size() / 2);
                        std::unique_lock wait(mutex_);
                        // Waiting gives up the mutex, so other paths are served while this one is
                        // held. The predicate also covers a release that came before the wait
                        // began.
                        wake_.wait(wait, [this] { return released_; });
                        return false;  // the rest never comes
                    });
            } else {
                res.set_content(it->second.bytes, "application/octet-stream");
            }
        }
        // Recorded before the body goes out, so a held request already shows in hits() while its
        // transfer hangs. The cancel test relies on this.
        log_.record(req, status);
    }

    test_kit::LocalServer server_;
    // Guards the maps, the held set and released_, which the test thread and the server's workers
    // both use.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::map<std::string, Body> bodies_;
    std::set<std::string> held_;
    std::map<std::string, std::function<void()>> hooks_;
    test_kit::RequestLog log_;
};

// Keeps a copy of the events for checks after the install, and can end the install from within:
// when cancel_when accepts an event, it requests a stop on the source whose token Install::install
// passed along.
class Recorder : public InstallHandler {
public:
    void on_event(InstallEvent& e) override {
        // Stored before the predicate runs, so the event that triggers the stop is among those
        // recorded.
        events.push_back(e);
        if (cancel_when && cancel_when(e)) stop.request_stop();
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(e.discriminant());
        return out;
    }
    // Picks the events holding alternative E, in the order they came.
    template <class E>
    std::vector<E> all() const {
        std::vector<E> out;
        for (const auto& e : events)
            if (const auto* x = std::get_if<E>(&e.value)) out.push_back(*x);
        return out;
    }

    std::vector<InstallEvent> events;
    std::function<bool(const InstallEvent&)> cancel_when;
    runtime::StopSource stop;
};

// Matches on the last path component, so a directory named higher up doesn't count. A missing
// directory sets ec and yields the end iterator, hence an empty list.
std::vector<fs::path> files_under(const fs::path& dir, std::string_view containing) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); ++it)
        if (it->path().filename().string().find(containing) != std::string::npos)
            out.push_back(it->path());
    return out;
}

// The "/meta" part matches the metadata endpoint set in installer(); the two have to change
// together.
constexpr const char* kManifestPath = "/meta/mc/game/version_manifest_v2.json";
// Has to stay above 100: the cancel test recognises the large batch by a total greater than that.
constexpr int kObjects = 300;

// Gives a test its own temporary root and server. SetUp publishes the fixture, a test then changes
// what is served or what lies on disk, installer() builds a configuration pointing at both, and
// install() runs it. What was served stays in served_ as the expected content.
class Install : public ::testing::Test {
protected:
    void SetUp() override { serve_fixture(); }
    void TearDown() override { server_.stop(); }

    std::string url(const std::string& path) const { return server_.base() + path; }
    // Returns bare JSON members without braces, so a caller can put them into an object next to
    // members such as a path.
    std::string download(const std::string& path, std::string_view bytes) const {
        return fmt::format(R"("url": "{}", "size": {}, "sha1": "{}")", url(path), bytes.size(),
                           sha1_hex(bytes));
    }
    // Publishes the bytes and returns their description, so that URL, size and SHA-1 agree with
    // what is served. The description and the copy in served_ are made before the bytes are moved
    // away.
    std::string serve(const std::string& path, std::string bytes) {
        std::string d = download(path, bytes);
        served_[path] = bytes;
        server_.put(path, std::move(bytes));
        return d;
    }

    void serve_fixture() {
        std::string objects;
        for (int i = 0; i < kObjects; ++i) {
            // The index makes the contents differ, hence also the hashes and paths, and the tail
            // varies the size. Object 7 is "asset 7 " and seven x, 15 bytes.
            std::string bytes =
                fmt::format("asset {} {}", i, std::string(static_cast<std::size_t>(i % 97), 'x'));
            std::string hash = sha1_hex(bytes);
            // An object's path repeats the first two hex digits of its hash as a directory;
            // object_file() relies on this shape.
            object_paths_.push_back(fmt::format("/resources/{}/{}", hash.substr(0, 2), hash));
            serve(object_paths_.back(), bytes);
            objects += fmt::format(R"({}"minecraft/sounds/s{}.ogg": {{"hash": "{}", "size": {}}})",
                                   i ? "," : "", i, hash, bytes.size());
        }
        // A second name for the first object: stored once, laid out twice.
        objects +=
            fmt::format(R"(,"minecraft/sounds/again.ogg": {{"hash": "{}", "size": {}}})",
                        sha1_hex(served_[object_paths_[0]]), served_[object_paths_[0]].size());
        // The virtual flag asks for a second layout by name, which the clean install looks for
        // under assets/virtual/fixture.
        std::string index = fmt::format(R"({{"virtual": true, "objects": {{{}}}}})", objects);

        // The META-INF entry is there to be left out: the clean install expects the shared object
        // in the natives directory and no META-INF beside it.
        natives_jar_ = zip({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                            {"libfixture.so", "native bytes"}});
        // Laid out oddly on purpose: a re-written file would not have the served SHA-1.
        parent_json_ = fmt::format(
            R"({{
  "id" : "1.0-base",   "type": "release", "mainClass": "net.fixture.Main",
  "javaVersion": {{"component": "java-runtime-gamma", "majorVersion": 17}},
  "assetIndex": {{"id": "fixture", "totalSize": 1, {index}}},
  "downloads": {{"client": {{{client}}}}},
  "logging": {{"client": {{"argument": "-Dlog4j.configurationFile=${{path}}", "type": "log4j2-xml",
                           "file": {{"id": "client-1.0.xml", {logging}}}}}}},
  "libraries": [
    {{"name": "org.fixture:core:1.0", "downloads": {{"artifact": {{"path": "org/fixture/core/1.0/core-1.0.jar", {core}}}}}}},
    {{"name": "org.fixture:shared:1.0", "downloads": {{"artifact": {{"path": "org/fixture/shared/1.0/shared-1.0.jar", {shared1}}}}}}},
    {{"name": "org.fixture:mac-only:1.0", "rules": [{{"action": "allow", "os": {{"name": "osx"}}}}],
      "downloads": {{"artifact": {{"path": "org/fixture/mac-only/1.0/mac-only-1.0.jar", {mac}}}}}}},
    {{"name": "org.fixture:platform:1.0", "natives": {{"linux": "natives-linux", "windows": "natives-windows"}},
      "downloads": {{"classifiers": {{
        "natives-linux": {{"path": "org/fixture/platform/1.0/platform-1.0-natives-linux.jar", {natives}}},
        "natives-windows": {{"path": "org/fixture/platform/1.0/platform-1.0-natives-windows.jar", {windows}}}}}}}}}
  ],
  "arguments": {{
    "game": ["--username", "${{auth_player_name}}", "--version", "${{version_name}}", "--assetsDir", "${{assets_root}}",
             "--assetIndex", "${{assets_index_name}}", "--uuid", "${{auth_uuid}}"],
    "jvm": ["-Djava.library.path=${{natives_directory}}", "-cp", "${{classpath}}"]
  }}
}}
)",
            fmt::arg("index", serve("/meta/indexes/fixture.json", index)),
            fmt::arg("client", serve("/meta/client.jar", "client jar bytes")),
            fmt::arg("logging", serve("/meta/client-1.0.xml", "<Configuration/>")),
            fmt::arg("core", serve("/libs/core-1.0.jar", "core library")),
            fmt::arg("shared1", serve("/libs/shared-1.0.jar", "old shared library")),
            fmt::arg("mac", serve("/libs/mac-only-1.0.jar", "mac library")),
            fmt::arg("natives", serve("/libs/platform-natives-linux.jar", natives_jar_)),
            fmt::arg("windows", serve("/libs/platform-natives-windows.jar", "windows natives")));
        // The child's library has no download of its own: its repository and Maven path.
        child_json_ = fmt::format(
            R"({{"id": "1.0", "inheritsFrom": "1.0-base", "type": "release", "mainClass": "net.fixture.Child",
                 "libraries": [{{"name": "org.fixture:shared:2.0", "url": "{}/maven"}}]}})",
            server_.base());
        // The returned description goes unused, as the child's JSON gives just the repository; the
        // path must therefore follow from the coordinates org.fixture:shared:2.0.
        serve("/maven/org/fixture/shared/2.0/shared-2.0.jar", "new shared library");

        // The version files are described with the hash of their exact text, which is how a
        // damaged copy on disk is noticed later.
        std::string manifest = fmt::format(
            R"({{"latest": {{"release": "1.0", "snapshot": "1.0"}}, "versions": [
                {{"id": "1.0", "type": "release", "time": "2024-01-02T00:00:00+00:00",
                  "releaseTime": "2024-01-02T00:00:00+00:00", {}}},
                {{"id": "1.0-base", "type": "release", "time": "2024-01-01T00:00:00+00:00",
                  "releaseTime": "2024-01-01T00:00:00+00:00", {}}}]}})",
            serve("/meta/v1/1.0.json", child_json_), serve("/meta/v1/1.0-base.json", parent_json_));
        // Put on the server directly, so served_ doesn't count it, and with a tag, which makes it
        // the one fixture file that can be answered with 304.
        server_.put(kManifestPath, manifest, "\"manifest-1\"");
    }

    // Shared files go under one directory and the game directory under another, as with several
    // instances using one store. Tests change the returned copy before they pass it to install().
    MojangInstaller installer() const {
        MojangInstaller m = new_base_installer("");
        // Asks for the latest release, which the fixture's manifest gives as 1.0.
        m.version = MojangVersion{MojangVersion::Release{}};
        BaseInstaller& b = m.base;
        const fs::path shared = root_ / "shared";
        b.versions_dir = shared / "versions";
        b.assets_dir = shared / "assets";
        b.libraries_dir = shared / "libraries";
        b.jvm_dir = shared / "jvm";
        b.bin_dir = shared / "bin";
        b.game_dir = root_ / "instances" / "i" / "minecraft";
        b.jvm_policy = JvmPolicy{JvmPolicy::Static{"/usr/bin/java"}};
        b.auth_username = "Player";
        // Written with hyphens here, while the game's arguments carry it without them.
        b.auth_uuid = *uuid::parse("0f2b8a6c-1d2e-3f40-8a5b-6c7d8e9fa0b1");
        // A fixed identity keeps the choice of libraries the same on whichever machine runs the
        // test: natives-linux is taken, and the osx rule leaves mac-only out.
        b.host = platform::linux_identity("x86_64", "6.1.0");
        b.endpoints.mojang_meta = url("/meta");
        b.endpoints.mojang_resources = url("/resources");
        b.endpoints.mojang_libraries = url("/libraries");
        // Nothing is served at this path. The static Java policy needs no runtime index, and the
        // clean install's exact count of paths would show a request for it.
        b.endpoints.mojang_runtime_index_path = "/runtime/all.json";
        return m;
    }

    // The token comes from the handler's own stop source, which is what lets cancel_when end this
    // very install.
    std::expected<GameCommand, MojangError> install(Recorder& handler, MojangInstaller m) {
        return mojang_install(m, handler, handler.stop.get_token());
    }
    std::expected<GameCommand, MojangError> install() {
        Recorder handler;
        return install(handler, installer());
    }

    fs::path shared(const fs::path& rel) const { return root_ / "shared" / rel; }
    // Turns a served path into the file's place on disk by keeping its last two components:
    // /resources/ab/abcd becomes assets/objects/ab/abcd.
    fs::path object_file(std::size_t i) const {
        return shared("assets/objects") / fs::path(object_paths_[i]).parent_path().filename() /
               fs::path(object_paths_[i]).filename();
    }

    // Must be declared before root_, which is initialised from it; members are initialised in the
    // order of their declaration.
    test_kit::TempHome home_{"moj-install"};
    fs::path root_ = home_.root();
    FakeGameServer server_;
    std::map<std::string, std::string> served_;
    std::vector<std::string> object_paths_;
    std::string natives_jar_, parent_json_, child_json_;
};

// Starts from an empty root and checks the result from several sides: the command, the files on
// disk, the requests the server saw and the events the handler got.
TEST_F(Install, CleanInstallPlacesEveryFileAndBuildsTheCommand) {
    Recorder handler;
    auto command = install(handler, installer());
    ASSERT_TRUE(command) << command.error().debug();

    EXPECT_EQ(command->java, "/usr/bin/java");
    EXPECT_EQ(command->main_class, "net.fixture.Child");
    EXPECT_EQ(command->working_dir, root_ / "instances/i/minecraft");
    EXPECT_TRUE(fs::is_directory(command->working_dir));
    const std::string natives = shared("bin/1.0").string();
    // The child's own library comes before its parent's, and the jar comes last under the
    // requested version's name. The natives jar is unpacked instead of being listed.
    const std::string class_path =
        fmt::format("{}:{}:{}", shared("libraries/org/fixture/shared/2.0/shared-2.0.jar").string(),
                    shared("libraries/org/fixture/core/1.0/core-1.0.jar").string(),
                    shared("versions/1.0/1.0.jar").string());
    // The logging argument follows the version's own JVM arguments, with its placeholder replaced
    // by the path of the stored configuration.
    EXPECT_EQ(command->jvm_args,
              (std::vector<std::string>{"-Djava.library.path=" + natives, "-cp", class_path,
                                        "-Dlog4j.configurationFile=" +
                                            shared("assets/log_configs/client-1.0.xml").string()}));
    EXPECT_EQ(command->game_args,
              (std::vector<std::string>{"--username", "Player", "--version", "1.0", "--assetsDir",
                                        shared("assets").string(), "--assetIndex", "fixture",
                                        "--uuid", "0f2b8a6c1d2e3f408a5b6c7d8e9fa0b1"}));

    // Metadata as it arrived, byte for byte; every other file with its content.
    EXPECT_EQ(contents(shared("versions/1.0/1.0.json")), child_json_);
    EXPECT_EQ(contents(shared("versions/1.0-base/1.0-base.json")), parent_json_);
    EXPECT_EQ(contents(shared("versions/1.0-base/1.0-base.jar")), "client jar bytes");
    // The child runs from a jar of its own name: a link to its parent's, never fetched twice.
    EXPECT_TRUE(
        fs::equivalent(shared("versions/1.0/1.0.jar"), shared("versions/1.0-base/1.0-base.jar")));
    EXPECT_EQ(contents(shared("assets/log_configs/client-1.0.xml")), "<Configuration/>");
    EXPECT_EQ(contents(shared("assets/indexes/fixture.json")),
              served_["/meta/indexes/fixture.json"]);
    for (std::size_t i = 0; i < object_paths_.size(); ++i)
        ASSERT_EQ(contents(object_file(i)), served_[object_paths_[i]]) << object_paths_[i];
    EXPECT_EQ(contents(shared("assets/virtual/fixture/minecraft/sounds/s7.ogg")),
              served_[object_paths_[7]]);
    // The second name shares its hash with object 0, so the one stored object has to appear under
    // both names.
    EXPECT_EQ(contents(shared("assets/virtual/fixture/minecraft/sounds/again.ogg")),
              served_[object_paths_[0]]);
    EXPECT_EQ(contents(shared("bin/1.0/libfixture.so")), "native bytes");
    EXPECT_FALSE(fs::exists(shared("bin/1.0/META-INF")));
    EXPECT_TRUE(files_under(root_, ".part").empty());

    // Each file once; nothing for another system; the manifest once.
    std::map<std::string, int> count;
    for (const auto& hit : server_.hits()) ++count[hit.path];
    for (const auto& [path, n] : count) EXPECT_EQ(n, 1) << path;
    EXPECT_FALSE(count.contains("/libs/mac-only-1.0.jar"));
    EXPECT_FALSE(count.contains("/libs/platform-natives-windows.jar"));
    EXPECT_FALSE(count.contains("/libs/shared-1.0.jar"));  // the child's 2.0 replaces it
    // Three served files must not be asked for, and the manifest is missing from served_. That
    // makes 300 objects, 8 files named by the parent, the child's library and 2 version files, 311
    // in all, and 311 - 3 + 1 = 309 paths.
    EXPECT_EQ(count.size(), served_.size() - 3 + 1);

    auto fetched = handler.all<InstallEvent::FetchVersion>();
    // The order is fixed by the data: the parent's id is known only once the child's file has been
    // read.
    ASSERT_EQ(fetched.size(), 2u);
    EXPECT_EQ(fetched[0].version, "1.0");
    EXPECT_EQ(fetched[1].version, "1.0-base");
    auto progress = handler.all<InstallEvent::DownloadProgress>();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().count, progress.back().total_count);
    // Every batch, the one-file fetches of metadata included, opens with none of its files
    // done and counts up one by one: a finished count never stands for files still to come.
    std::size_t batches = 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        // A batch ends when its count reaches its total, so the event after that opens the next
        // one. In 0/2, 1/2, 2/2, 0/1, 1/1 the first and fourth events open a batch.
        const bool opens = i == 0 || progress[i - 1].count == progress[i - 1].total_count;
        if (opens) {
            ++batches;
            EXPECT_EQ(progress[i].count, 0u) << "event " << i << " of " << progress[i].total_count;
        } else {
            EXPECT_EQ(progress[i].total_count, progress[i - 1].total_count) << "event " << i;
            EXPECT_EQ(progress[i].count, progress[i - 1].count + 1) << "event " << i;
        }
    }
    EXPECT_GE(batches, 2u);
    auto numbers = handler.numbers();
    // Checks that these numbers occur, not their order or how often. 29 is DownloadProgress.
    for (int n : {1, 9, 11, 13, 28, 29, 30, 31})
        EXPECT_NE(std::ranges::find(numbers, n), numbers.end()) << n;
}

// One request is left, and its stored tag turns even that into a 304 without a body; the other
// files are accepted as they lie on disk. The command must come out equal as well.
TEST_F(Install, SecondInstallAsksOnlyForTheManifest) {
    auto first = install();
    ASSERT_TRUE(first) << first.error().debug();
    server_.clear_hits();
    auto second = install();
    ASSERT_TRUE(second) << second.error().debug();
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(server_.hits(), (std::vector<Hit>{{kManifestPath, true, 304}}));
}

// The child's jar made from the parent's stays while it holds the parent's bytes, a copy made
// where no link could be too, and is made again, as a link, once it differs.
TEST_F(Install, TheChildsJarIsMadeAgainOnlyWhenItDiffersFromTheParents) {
    ASSERT_TRUE(install());
    const fs::path own = shared("versions/1.0/1.0.jar");
    const fs::path parent = shared("versions/1.0-base/1.0-base.jar");
    // The link has to go first: copy_file without options fails on an existing target. Afterwards
    // the two jars have equal bytes but are separate files.
    fs::remove(own);
    fs::copy_file(parent, own);
    ASSERT_TRUE(install());
    EXPECT_FALSE(fs::equivalent(own, parent));
    // A count of one shows that the install left the copy alone and made no further link to the
    // parent's jar.
    EXPECT_EQ(fs::hard_link_count(parent), 1u);

    // The child's jar is a separate file at this point, so writing to it leaves the parent's bytes
    // as they were.
    write_file(own, "a jar of another build");
    ASSERT_TRUE(install());
    EXPECT_TRUE(fs::equivalent(own, parent));
    EXPECT_EQ(contents(own), "client jar bytes");
    EXPECT_TRUE(files_under(root_, ".part").empty());
}

// Damage that keeps a file's length can be found only by its hash, so the test shows which kinds
// of file are hashed in an ordinary install and which only in a strict one.
TEST_F(Install, DamagedFilesAreFetchedAgain) {
    ASSERT_TRUE(install());
    // The same length, other bytes: an object, the child's metadata and a library.
    write_file(object_file(5), std::string(served_[object_paths_[5]].size(), '?'));
    // The parent's file is left intact, and the expected requests show that it isn't fetched along
    // with the child's.
    write_file(shared("versions/1.0/1.0.json"), std::string(child_json_.size(), ' '));
    write_file(shared("libraries/org/fixture/core/1.0/core-1.0.jar"),
               std::string(std::string_view("core library").size(), '!'));
    server_.clear_hits();
    auto again = install();
    ASSERT_TRUE(again) << again.error().debug();
    // A library is judged by its size unless the check is strict.
    EXPECT_EQ(server_.hits(), (std::vector<Hit>{{kManifestPath, true, 304},
                                                {"/meta/v1/1.0.json", false, 200},
                                                {object_paths_[5], false, 200}}));
    EXPECT_EQ(contents(object_file(5)), served_[object_paths_[5]]);
    EXPECT_EQ(contents(shared("versions/1.0/1.0.json")), child_json_);

    server_.clear_hits();
    MojangInstaller strict = installer();
    // The library damaged above is still damaged, since the ordinary install passed over it; now
    // its hash is compared and it is the one file fetched.
    strict.strict_libraries_check = true;
    Recorder handler;
    ASSERT_TRUE(install(handler, strict));
    EXPECT_EQ(server_.hits(),
              (std::vector<Hit>{{kManifestPath, true, 304}, {"/libs/core-1.0.jar", false, 200}}));
    EXPECT_EQ(contents(shared("libraries/org/fixture/core/1.0/core-1.0.jar")), "core library");
}

// Covers two moments: a stop while the install is still planning, which gives a plain cancelled
// error, and a stop in the middle of a batch, which gives a download error carrying the batch's
// state.
TEST_F(Install, CancelBeforeAndDuringTheDownloads) {
    {
        Recorder handler;
        handler.cancel_when = [](const InstallEvent& e) {
            // This event comes before the large batch is started, so object 0 is still not on disk
            // for the second part.
            return e.discriminant() == InstallEvent::LoadLibraries::number;
        };
        auto r = install(handler, installer());
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().debug(), "Base(DownloadResourcesCancelled)");
    }
    // One object, among the first the batch starts, never finishes; the stop comes once
    // something else has and the held request has reached the server.
    server_.hold(object_paths_[0]);
    Recorder handler;
    handler.cancel_when = [this](const InstallEvent& e) {
        const auto* p = std::get_if<InstallEvent::DownloadProgress>(&e.value);
        // Passes over the small metadata batches, whose totals are far below 100, and the large
        // batch's opening event, where nothing is done yet.
        if (p == nullptr || p->count < 1 || p->total_count <= 100) return false;
        // The first finished file may come before the held request has arrived. The predicate then
        // declines, and a later progress event tries again.
        auto hits = server_.hits();
        return std::ranges::find(hits, object_paths_[0], &Hit::path) != hits.end();
    };
    auto r = install(handler, installer());
    ASSERT_FALSE(r);
    // The error is nested: the outer error holds a BaseError, which holds the download with its
    // batch, so it is unpacked one level at a time.
    const auto* base = std::get_if<BaseError>(&r.error().value);
    ASSERT_NE(base, nullptr);
    const auto* download = std::get_if<BaseError::Download>(&base->value);
    ASSERT_NE(download, nullptr) << r.error().debug();
    EXPECT_TRUE(download->batch.cancelled);
    auto hits = server_.hits();
    EXPECT_NE(std::ranges::find(hits, object_paths_[0], &Hit::path), hits.end());
    // Half of the object's bytes were sent, and they must appear neither under the final name nor
    // as a partial file.
    EXPECT_FALSE(fs::exists(object_file(0)));
    EXPECT_EQ(files_under(root_, ".part"), std::vector<fs::path>{});
}

// Goes down in steps: with the stored manifest the latest release still resolves, without it that
// request fails, and an installed version asked for by name works even then.
TEST_F(Install, OfflineWithEverythingPresent) {
    auto online = install();
    ASSERT_TRUE(online) << online.error().debug();
    server_.stop();
    Recorder handler;
    auto offline = install(handler, installer());
    ASSERT_TRUE(offline) << offline.error().debug();
    EXPECT_EQ(*offline, *online);
    auto unavailable = handler.all<InstallEvent::ManifestUnavailable>();
    ASSERT_EQ(unavailable.size(), 1u);
    // The event is sent although the install succeeds, and cached says that the stored copy stood
    // in for the fetch.
    EXPECT_TRUE(unavailable[0].cached);

    // The latest release needs a manifest, and without its stored copy there is none.
    fs::remove_all(root_ / "cache");
    auto none = install();
    ASSERT_FALSE(none);
    // Just the start is compared, because the rest is the transport's own wording.
    EXPECT_TRUE(none.error().debug().starts_with(
        R"(Base(ManifestUnavailable { version: None, error: EntryError { url: ")" +
        url(kManifestPath) + R"(", kind: Transport(")"))
        << none.error().debug();
    MojangInstaller named = installer();
    // A name needs no manifest to be resolved to an id, and the files of 1.0 and its parent are
    // already in place.
    named.version = MojangVersion{MojangVersion::Name{"1.0"}};
    Recorder named_handler;
    EXPECT_TRUE(install(named_handler, named));
}

// Without a manifest, and without its stored copy, a version that is not installed cannot be
// looked up: the install fails with the fetch's cause, not with VersionNotFound.
TEST_F(Install, AVersionThatCannotBeLookedUpFailsWithTheManifestsCause) {
    // Installed itself, but with a parent that is neither on disk nor in the fixture's manifest,
    // so the lookup that fails is for 9.9.
    write_file(shared("versions/orphan/orphan.json"), R"({"id": "orphan", "inheritsFrom": "9.9"})");
    const std::string manifest = url(kManifestPath);
    // Cut off before the port, which differs between runs.
    const std::string refused = R"(Transport("Failed to connect to 127.0.0.1 port )";
    const std::string too_big = R"(Size("the body exceeds the limit of 16777216 bytes"))";
    // The order of the rows matters: those with the oversized body need a running server, and the
    // first "refused" row stops it for the rest of the test.
    const struct {
        const char* fault;
        std::string version;  // empty: the latest release
        std::string want;     // the start of the failure's rendering
    } cases[] = {
        {"too big", "1.0",
         R"(Base(ManifestUnavailable { version: Some("1.0"), error: EntryError { url: ")" +
             manifest + R"(", kind: )" + too_big + " } })"},
        {"too big", "",
         R"(Base(ManifestUnavailable { version: None, error: EntryError { url: ")" + manifest +
             R"(", kind: )" + too_big},
        {"refused", "1.0",
         R"(Base(ManifestUnavailable { version: Some("1.0"), error: EntryError { url: ")" +
             manifest + R"(", kind: )" + refused},
        // An installed version whose parent is missing.
        {"refused", "orphan",
         R"(Base(ManifestUnavailable { version: Some("9.9"), error: EntryError { url: ")" +
             manifest + R"(", kind: )" + refused},
        // A loader's own id is never in the manifest: still VersionNotFound, which loaders act on.
        {"refused", "loader-0", R"(Base(VersionNotFound { version: "loader-0" }))"},
    };
    for (const auto& c : cases) {
        // The shift binds tighter than the or, so this is 16777216 | 1 = 16777217 bytes, one more
        // than the limit in the expected message.
        if (std::string_view(c.fault) == "too big")
            server_.put(kManifestPath, std::string(std::size_t{16} << 20 | 1, ' '));
        else
            server_.stop();
        MojangInstaller m = installer();
        if (!c.version.empty()) m.version = MojangVersion{MojangVersion::Name{c.version}};
        // Present in each row, but it changes the outcome just for the id it equals: loader-0 ends
        // in VersionNotFound even though the manifest can't be had.
        m.manifest_exempt.push_back(ExemptEntry::exact("loader-0"));
        Recorder handler;
        auto r = install(handler, m);
        ASSERT_FALSE(r) << c.fault << " " << c.version;
        EXPECT_TRUE(r.error().debug().starts_with(c.want))
            << c.fault << " " << c.version << ": " << r.error().debug();
        // The cause also came as progress, and nothing of the body was kept.
        auto unavailable = handler.all<InstallEvent::ManifestUnavailable>();
        ASSERT_EQ(unavailable.size(), 1u) << c.fault << " " << c.version;
        // False because no earlier install in this test stored a manifest, and the oversized one
        // isn't stored either.
        EXPECT_FALSE(unavailable[0].cached);
        EXPECT_EQ(files_under(root_, ".part"), std::vector<fs::path>{});
        EXPECT_FALSE(fs::exists(shared("versions/1.0/1.0.json")));
    }
}

// The server and its manifest are available here, so the failures come from what the local version
// files say. That is why orphan ends in VersionNotFound, where the test above gets
// ManifestUnavailable.
TEST_F(Install, LocalVersionFailures) {
    // Stands for a library that is made on this machine: while the file is missing the install
    // names it in the error, and the end of the test supplies it.
    const std::string built =
        R"({"id": "built", "inheritsFrom": "1.0", "libraries": [{"name": "org.fixture:built:1.0",
        "downloads": {"artifact": {"path": "org/fixture/built/1.0/built-1.0.jar", "url": ""}}}]})";
    // The no-main row lacks a client download too and still reports the main class, so that is
    // checked before the client. The escape row must fail on its path, before a file is written
    // outside the libraries directory.
    const struct {
        const char* id;
        std::string json;
        const char* want;
    } cases[] = {
        {"built", built, R"(Base(LibraryNotFound { name: Gav("org.fixture:built:1.0") }))"},
        {"needs-99",
         R"({"id": "needs-99", "inheritsFrom": "1.0", "javaVersion": {"majorVersion": 99}})",
         "Base(JvmNotFound { major_version: 99 })"},
        {"no-client", R"({"id": "no-client", "mainClass": "x.Main"})", "Base(ClientNotFound)"},
        {"no-main", R"({"id": "no-main", "downloads": {}})", "Base(MainClassNotFound)"},
        {"orphan", R"({"id": "orphan", "inheritsFrom": "9.9"})",
         R"(Base(VersionNotFound { version: "9.9" }))"},
        {"escape", R"({"id": "escape", "inheritsFrom": "1.0", "libraries": [{"name": "org.x:evil:1",
            "downloads": {"artifact": {"path": "../../evil.jar", "url": "http://127.0.0.1:9/evil.jar"}}}]})",
         R"(Base(Internal { error: "path is not relative or contains unsafe components", origin: "../../evil.jar" }))"},
    };
    for (const auto& c : cases) {
        write_file(shared("versions") / c.id / (std::string(c.id) + ".json"), c.json);
        MojangInstaller m = installer();
        m.version = MojangVersion{MojangVersion::Name{c.id}};
        Recorder handler;
        auto r = install(handler, m);
        ASSERT_FALSE(r) << c.id;
        EXPECT_EQ(r.error().debug(), c.want) << c.id;
    }
    // Once the file is there, nothing is missing.
    write_file(shared("libraries/org/fixture/built/1.0/built-1.0.jar"),
               "made by a loader installer");
    MojangInstaller m = installer();
    m.version = MojangVersion{MojangVersion::Name{"built"}};
    Recorder handler;
    auto r = install(handler, m);
    ASSERT_TRUE(r) << r.error().debug();
    // The version itself states no main class, so the nearest ancestor's is used: that of 1.0, not
    // that of 1.0-base.
    EXPECT_EQ(r->main_class, "net.fixture.Child");
}

// A JVM takes about as long to start as the steps before its own together, so the given Java is
// probed while they plan: the asset index is asked for with the probe already under way.
TEST_F(Install, TheGivenJavaIsProbedWhileTheOtherStepsPlan) {
    // The script creates this file as its first act, which makes the start of the probe visible to
    // the server's hook.
    const fs::path started = root_ / "probe-started";
    const fs::path java = root_ / "bin" / "java";
    // Stands in for a JVM: it leaves the marker, then prints a version line to standard error. Its
    // 17 matches the major version that 1.0-base asks for.
    write_file(java, fmt::format("#!/bin/sh\ntouch '{}'\n"
                                 "echo 'openjdk version \"17.0.9\" 2023-10-17' >&2\n",
                                 started.string()));
    // The file is run as a program, so it needs the execute bit.
    fs::permissions(java, fs::perms::owner_all);
    // Atomic because the hook sets it on a server thread while the test thread reads it at the
    // end.
    std::atomic<bool> probing{false};
    server_.before("/meta/indexes/fixture.json", [&] {
        // A bounded wait: a probe that only starts after this answer never comes in it.
        for (int i = 0; i < 500 && !probing; ++i) {
            // At most 500 rounds of 10 ms, about five seconds. If the probe waited for this
            // answer, the install could still succeed, but probing would stay false and the check
            // below would fail.
            probing = fs::exists(started);
            if (!probing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    MojangInstaller m = installer();
    m.base.jvm_policy = JvmPolicy{JvmPolicy::Static{java}};
    Recorder handler;
    auto command = install(handler, m);
    ASSERT_TRUE(command) << command.error().debug();
    EXPECT_TRUE(probing);
    EXPECT_EQ(command->java, java);
}

// The body arrives whole but lacks latest.snapshot. That is a different failure from an
// unreachable manifest, and the error must name both the object and the missing member.
TEST_F(Install, ManifestThatDoesNotReadFailsWithTheReadersMessage) {
    server_.put(kManifestPath, R"({"latest": {"release": "1.0"}, "versions": []})");
    auto r = install();
    ASSERT_FALSE(r);
    const std::string text = r.error().debug();
    EXPECT_TRUE(text.starts_with("Base(Internal { error: Json(\"latest")) << text;
    EXPECT_NE(text.find("snapshot"), std::string::npos) << text;
}

// A pattern matches anywhere in the id unless it is anchored, while an exact entry compares the
// whole id. A pattern that isn't a valid expression, such as a lone parenthesis, gives a false
// result when it is made.
TEST(ExemptEntry, Matches) {
    auto pattern = ExemptEntry::pattern("^forge-");
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->matches("forge-1.20.1"));
    EXPECT_FALSE(pattern->matches("1.20.1-forge-"));
    EXPECT_TRUE(ExemptEntry::pattern("forge")->matches("1.20.1-forge-47"));  // not anchored
    EXPECT_TRUE(ExemptEntry::exact("a").matches("a"));
    EXPECT_FALSE(ExemptEntry::exact("a").matches("ab"));
    EXPECT_TRUE(ExemptEntry::all().matches("anything"));
    EXPECT_FALSE(ExemptEntry::pattern("("));
}

// The tests compare events by raw number, for instance 29 in the clean install, so giving an
// alternative another number breaks those lists as well.
TEST(InstallEvent, DiscriminantsAreFixed) {
    EXPECT_EQ((InstallEvent{InstallEvent::DownloadProgress{}}).discriminant(), 29);
    EXPECT_EQ((InstallEvent{InstallEvent::NeedVersion{}}).discriminant(), 2);
    EXPECT_EQ((InstallEvent{InstallEvent::ManifestUnavailable{}}).discriminant(), 38);
}

}  // namespace
}  // namespace mossbell
