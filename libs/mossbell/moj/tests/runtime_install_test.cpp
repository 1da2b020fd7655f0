/*
 * Drives the install of a Java runtime against a local HTTP server, through its three steps:
 * planning fills a download batch, the batch is synced, and finishing completes the tree. The
 * fixture publishes an index, a manifest and file bodies with matching sizes and digests, so a
 * test can spoil one of them and see which step objects. Planning makes folders and queues files,
 * while links wait in the plan until finishing. Refusals are checked together with what must not
 * have happened, such as queued entries, new folders or links. The link refusals need no server
 * and use a plan built by hand.
 */
#include "mossbell/moj/runtime_install.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/request_log.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::sha1_hex;

// Expected both for a manifest key refused while planning and for a link refused while finishing.
constexpr const char* kUnsafe = "path is not relative or contains unsafe components";

// Serves fixed bodies by path on 127.0.0.1 and counts the requests for each.
class FakeServer {
public:
    // One handler answers every path by looking it up at request time, so bodies may be put or
    // forgotten while the server runs. The lock is needed because requests are handled on other
    // threads than the test's.
    FakeServer() {
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            auto it = bodies_.find(req.path);
            if (it == bodies_.end()) {
                res.status = 404;
            } else {
                res.status = 200;
                res.set_content(it->second, "application/octet-stream");
            }
            // Recorded for a 404 as well, so zero hits on a path means it was never asked for, not
            // merely that nothing was served there.
            log_.record(req, res.status);
        });
        server_.start();
    }
    // Stopped before the bodies it serves go away.
    ~FakeServer() { server_.stop(); }
    std::string base() const { return server_.base(); }
    std::string url(const std::string& path) const { return server_.url(path); }
    // Replaces a body already held for the path, which lets a test publish again inside a loop.
    void put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    void forget(const std::string& path) {
        std::lock_guard lock(mutex_);
        bodies_.erase(path);
    }
    int hits(const std::string& path) const { return log_.count(path); }

private:
    // Members are destroyed in reverse order, so the bodies and the log would go before the
    // server; hence the explicit stop in the destructor.
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    test_kit::RequestLog log_;
};

// Size and digest come from the bytes given, so the entry is true only if the server holds the
// same bytes at the URL. Doubled braces are how fmt writes a literal one.
std::string download_json(const std::string& url, std::string_view bytes) {
    return fmt::format(R"({{"url": "{}", "size": {}, "sha1": "{}"}})", url, bytes.size(),
                       sha1_hex(bytes));
}

// Null when the error is of another kind, so callers assert on the result before they read through
// it.
const BaseError::Internal* internal(const BaseError& e) {
    return std::get_if<BaseError::Internal>(&e.value);
}

// Points the metadata, resource and library hosts at one base address and leaves the remaining
// endpoints at their defaults.
platform::Endpoints local_endpoints(const std::string& base, std::string index_path) {
    platform::Endpoints e = platform::default_endpoints();
    e.mojang_meta = e.mojang_resources = e.mojang_libraries = base;
    e.mojang_runtime_index_path = std::move(index_path);
    return e;
}

// The order of the members matters, as each is initialised from earlier ones: endpoints needs the
// running server's address, jvm_dir needs home, and root needs jvm_dir. gtest builds a new fixture
// for each test, so changes to host or to the published bodies don't carry over.
class RuntimeInstall : public ::testing::Test {
protected:
    static constexpr const char* kIndexPath = "/v1/runtime/all.json";

    test_kit::TempHome home{"moj-runtime"};
    FakeServer server;
    platform::HttpClient client = mossbell_http_client();
    platform::Endpoints endpoints = local_endpoints(server.base(), kIndexPath);
    platform::HostIdentity host = platform::linux_identity("x86_64", "6.1.0");
    DownloadHandler handler;
    fs::path jvm_dir = home.root() / "jvm";
    fs::path root = jvm_dir / "java-runtime-gamma";

    // A file entry whose bytes the server holds under /files/<name>.
    std::string file_entry(const std::string& name, const std::string& bytes,
                           bool executable = false) {
        // The lzma download points under /never/, where nothing is served. A request for it would
        // get a 404 and show up in the server's hits.
        server.put("/files/" + name, bytes);
        return fmt::format(
            R"({{"type": "file", "executable": {}, "downloads": {{"raw": {}, "lzma": {}}}}})",
            executable, download_json(server.url("/files/" + name), bytes),
            download_json(server.url("/never/" + name), "lzma"));
    }

    // Serves the manifest and an index offering it as the only build of java-runtime-gamma on
    // linux; `manifest_sha1` stands in for its true digest when given.
    void publish(const std::string& files,
                 std::optional<std::string> manifest_sha1 = std::nullopt) {
        const std::string manifest = fmt::format(R"({{"files": {{{}}}}})", files);
        server.put("/manifests/gamma.json", manifest);
        // The size stays that of the real manifest even when another digest is passed in, so the
        // digest is then the only thing that does not match.
        const std::string build = fmt::format(
            R"({{"availability": {{"group": 1, "progress": 100}}, "manifest": {{"url": "{}", "size": {}, "sha1": "{}"}},
                "version": {{"name": "17.0.8", "released": "2023-10-10T12:00:00+00:00"}}}})",
            server.url("/manifests/gamma.json"), manifest.size(),
            manifest_sha1.value_or(sha1_hex(manifest)));
        // The same build also stands under windows-x64 as java-runtime-delta, and
        // java-runtime-empty has an empty list. These give the lookups that must fail something to
        // miss.
        server.put(
            kIndexPath,
            fmt::format(R"({{"linux": {{"java-runtime-gamma": [{0}], "java-runtime-empty": []}},
                                               "windows-x64": {{"java-runtime-delta": [{0}]}}}})",
                        build));
    }

    // The 17 passed here is the major version that a JvmNotFound error is later expected to carry.
    std::expected<MojangRuntimePlan, BaseError> plan(
        DownloadBatch& batch, std::string_view component = "java-runtime-gamma") {
        return plan_mojang_runtime(client, endpoints, jvm_dir, component, 17, host, batch, handler);
    }

    // A successful sync can still count failed entries, so both are checked. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void run(const DownloadBatch& batch) {
        auto r = sync_download_batch(batch, client, 4, handler);
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->errors, 0u) << r->debug();
    }
};

// Goes through one runtime's life in order: a fresh install, a plan over a complete tree, the
// repair of one damaged file, and a plan without the index. Each stage relies on the files left by
// the one before.
TEST_F(RuntimeInstall, InstallsThenDownloadsOnlyWhatIsMissingOrDamaged) {
    publish(fmt::format(
        R"("bin": {{"type": "directory"}}, "bin/java": {}, "lib": {{"type": "directory"}},
                           "lib/libjli.so": {}, "legal/java.base/LICENSE": {},
                           "legal/java.desktop/LICENSE": {{"type": "link", "target": "../java.base/LICENSE"}})",
        file_entry("java", "#!/bin/sh\necho java\n", true), file_entry("jli", "jli bytes"),
        file_entry("license", "license text")));

    DownloadBatch batch;
    auto p = plan(batch);
    ASSERT_TRUE(p) << p.error().debug();
    EXPECT_EQ(p->root, root);
    EXPECT_EQ(p->java, root / "bin" / "java");
    // Compared as a set because the order of the batch doesn't matter. Only the three files are
    // queued, while the folders and the link need no download.
    std::set<std::string> urls;
    for (const auto& e : batch.entries) urls.insert(e.url);
    EXPECT_EQ(urls, (std::set<std::string>{server.url("/files/java"), server.url("/files/jli"),
                                           server.url("/files/license")}));
    for (const auto& e : batch.entries) {
        if (e.url != server.url("/files/jli")) continue;
        EXPECT_EQ(e.file, root / "lib" / "libjli.so");
        // "jli bytes" is 9 bytes long.
        EXPECT_EQ(e.size, std::optional<std::uint32_t>(9));
        ASSERT_TRUE(e.sha1);
        EXPECT_EQ(e.sha1->to_hex(), sha1_hex("jli bytes"));
    }
    // The folders exist before any file has been fetched, so they are the work of planning.
    EXPECT_TRUE(fs::is_directory(root / "bin"));
    EXPECT_TRUE(fs::is_directory(root / "lib"));

    run(batch);
    auto finished = finish_mojang_runtime(*p);
    ASSERT_TRUE(finished) << finished.error().debug();
    EXPECT_EQ(contents(root / "bin" / "java"), "#!/bin/sh\necho java\n");
    // The mask keeps just the permission bits. The manifest's executable flag makes the
    // difference: bin/java ends up 0755, and libjli.so, which lacks the flag, gets no execute bit
    // for its owner.
    EXPECT_EQ(fs::status(root / "bin" / "java").permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(fs::status(root / "lib" / "libjli.so").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    const fs::path link = root / "legal" / "java.desktop" / "LICENSE";
    ASSERT_TRUE(fs::is_symlink(link));
    // The target is stored as the manifest wrote it, still relative. Reading through it goes from
    // legal/java.desktop up to legal and down to java.base/LICENSE.
    EXPECT_EQ(fs::read_symlink(link), fs::path("../java.base/LICENSE"));
    EXPECT_EQ(contents(link), "license text");

    // Complete: nothing to fetch, and finishing again keeps the link.
    DownloadBatch again;
    auto second = plan(again);
    ASSERT_TRUE(second) << second.error().debug();
    EXPECT_TRUE(again.entries.empty());
    ASSERT_TRUE(finish_mojang_runtime(*second));
    EXPECT_EQ(contents(link), "license text");

    // Same size, other bytes: only the digest tells, and only that file is fetched.
    ASSERT_TRUE(platform::atomic_replace(root / "lib" / "libjli.so", "JLI BYTES"));
    DownloadBatch repair;
    ASSERT_TRUE(plan(repair));
    // The intact java and license files are not queued again.
    ASSERT_EQ(repair.entries.size(), 1u);
    EXPECT_EQ(repair.entries[0].url, server.url("/files/jli"));
    EXPECT_EQ(repair.entries[0].file, root / "lib" / "libjli.so");

    for (const char* name : {"java", "jli", "license"})
        EXPECT_EQ(server.hits(std::string("/never/") + name), 0);

    // The index gone from the service: the stored copy serves, and a complete runtime needs
    // nothing more.
    ASSERT_TRUE(platform::atomic_replace(root / "lib" / "libjli.so", "jli bytes"));
    // Only the index is taken away; the manifest still answers at its path. The file damaged above
    // had to be restored first, or it would be queued here.
    server.forget(kIndexPath);
    DownloadBatch offline;
    auto stored = plan(offline);
    ASSERT_TRUE(stored) << stored.error().debug();
    EXPECT_TRUE(offline.entries.empty());
}

// "bin/../../x" starts inside the runtime but ends one level above it, so looking at the first
// component alone would miss it. The origin repeats the key as the manifest spells it.
TEST_F(RuntimeInstall, RefusesAManifestWithKeysOutsideTheRuntime) {
    for (const char* key : {"../x", "/abs", "bin/../../x"}) {
        publish(
            fmt::format(R"("bin": {{"type": "directory"}}, "{}": {})", key, file_entry("x", "x")));
        DownloadBatch batch;
        auto p = plan(batch);
        ASSERT_FALSE(p) << key;
        const auto* e = internal(p.error());
        ASSERT_NE(e, nullptr) << p.error().debug();
        EXPECT_EQ(e->error.text(), kUnsafe);
        EXPECT_EQ(e->origin, key);
        EXPECT_TRUE(batch.entries.empty());
        EXPECT_FALSE(fs::exists(root / "bin")) << "nothing is made before the check: " << key;
    }
}

TEST_F(RuntimeInstall, NoBuildForThisHostIsJvmNotFound) {
    publish(R"("bin": {"type": "directory"})");
    const struct {
        const char* component;
        const char* platform;
    } cases[] = {
        {"java-runtime-delta", "linux"},          // not offered here
        {"java-runtime-empty", "linux"},          // listed without builds
        {"java-runtime-gamma", "linux-riscv64"},  // no runtimes for the platform
    };
    for (const auto& c : cases) {
        // The platform name selects the section of the index to search. An unknown platform, an
        // unknown component and an empty list of builds all end in the same error.
        host.java_platform = c.platform;
        DownloadBatch batch;
        auto p = plan(batch, c.component);
        ASSERT_FALSE(p) << c.component;
        const auto* e = std::get_if<BaseError::JvmNotFound>(&p.error().value);
        ASSERT_NE(e, nullptr) << p.error().debug();
        EXPECT_EQ(e->major_version, 17u);
    }
}

// The digest passed in is well formed but is not that of the served manifest. The failure arrives
// as a Download error with a batch of its own that counts one error, while the caller's batch
// stays empty and no folder is made.
TEST_F(RuntimeInstall, AManifestFailingItsDigestIsNotUsed) {
    publish(fmt::format(R"("bin/java": {})", file_entry("java", "java", true)),
            std::string(40, '0'));
    DownloadBatch batch;
    auto p = plan(batch);
    ASSERT_FALSE(p);
    const auto* e = std::get_if<BaseError::Download>(&p.error().value);
    ASSERT_NE(e, nullptr) << p.error().debug();
    EXPECT_EQ(e->batch.errors, 1u);
    EXPECT_TRUE(batch.entries.empty());
    EXPECT_FALSE(fs::exists(root / "bin"));
}

// Links are handled in the order of the list. In the last case "l" points at the runtime folder,
// so "l/../y" resolves to y beside that folder, although as plain text it shortens to y inside it.
// In the first, "../../outside" starts from bin and so lands next to the runtime folder.
TEST(FinishMojangRuntime, RefusesLinksThatLeadOutOfTheRuntime) {
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::string>> links;  // key -> target
        std::string refused;                                     // the key left absent
    } cases[] = {
        {"climbs out", {{"bin/evil", "../../outside"}}, "bin/evil"},
        {"absolute", {{"bin/abs", "/etc/passwd"}}, "bin/abs"},
        // Harmless when read as text, but "l" is the runtime folder itself, so its ".." is outside.
        {"through another link", {{"l", "."}, {"x", "l/../y"}}, "x"},
    };
    for (const auto& c : cases) {
        test_kit::TempDir dir("moj-runtime");
        MojangRuntimePlan plan;
        plan.root = dir.path() / "jvm" / "java-runtime-gamma";
        plan.java = plan.root / "bin" / "java";
        // The plan is built by hand, so the folder that planning would have made has to be made
        // here.
        fs::create_directories(plan.root / "bin");
        for (const auto& [key, target] : c.links) plan.links.push_back({plan.root / key, target});
        auto r = finish_mojang_runtime(plan);
        ASSERT_FALSE(r) << c.why;
        const auto* e = internal(r.error());
        ASSERT_NE(e, nullptr) << r.error().debug();
        EXPECT_EQ(e->error.text(), kUnsafe) << c.why;
        // symlink_status looks at the link itself. A plain exists follows it and would report a
        // dangling link as absent, hiding one that had been made.
        EXPECT_FALSE(fs::exists(fs::symlink_status(plan.root / c.refused))) << c.why;
    }
}

}  // namespace
}  // namespace mossbell
