// The .mrpack entries of content items against a fake Modrinth on 127.0.0.1: item order under
// out-of-order answers with at most 16 lookups at a time, and what each kind of item becomes.
#include "vexora-core/export_pack/pack_file_entries.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/content/content_clients.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A Modrinth version answer: one primary file with the hashes given (empty: left out).
std::string version_body(const std::string& id, const std::string& sha1,
                         const std::string& sha512) {
    // Starts as an explicit empty object, so a version with neither hash still answers "hashes":
    // {} and not null.
    json hashes = json::object();
    if (!sha1.empty()) hashes["sha1"] = sha1;
    if (!sha512.empty()) hashes["sha512"] = sha512;
    json file = {{"url", "https://cdn.example/" + id + ".jar"},
                 {"filename", id + ".jar"},
                 {"primary", true},
                 {"size", 999999},  // never the local length
                 {"hashes", hashes}};
    return json{{"id", id},
                {"version_number", "1"},
                {"game_versions", json::array()},
                {"loaders", json::array()},
                {"files", json::array({file})},
                {"dependencies", json::array()}}
        .dump();
}

// Answers /modrinth/v2/version/<id>: "nosha512-*" without a SHA-512, "missing-*" with 404,
// any other id with both hashes ("sha1-<id>", "sha512-<id>"). Holds the first `gate` requests
// until that many are in flight (at most a few seconds), so a pool that runs fewer at once
// shows as a lower peak; later answers come after random short pauses, out of order.
struct FakeModrinth {
    // The handler captures this, so the fake has to stay at one address while the server runs.
    // With the default gate of 0 the first request already counts 1, 1 <= 0 is false, and nothing
    // is held.
    explicit FakeModrinth(int gate = 0) : gate_(gate) {
        server.http.Get(R"(/modrinth/v2/version/(.+))", [this](const httplib::Request& req,
                                                               httplib::Response& res) {
            const std::string id = req.matches[1];
            // Keeps the value this request itself produced; reading in_flight again later could
            // see another thread's change.
            const int now = ++in_flight;
            // Raises peak to now unless it is already as high. A failed exchange reloads seen:
            // with now 5 and seen 4, if another thread has just stored 6, seen becomes 6 and the
            // loop ends without lowering the peak.
            for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
            }
            {
                // This lock must end with its block, because pause() takes the same non-recursive
                // mutex and would deadlock under it.
                std::unique_lock lock(mutex_);
                ++requests;
                // requests counts arrivals and never goes down, so the gate opens once and stays
                // open. With a gate of 16, the 16th arrival wakes the others and passes at once,
                // and the 17th skips the wait. If the caller sends just 8 at a time, those time
                // out and the peak stays at 8, which fails the test instead of hanging it.
                if (requests <= gate_) {
                    arrived_.notify_all();
                    arrived_.wait_for(lock, std::chrono::seconds(5),
                                      [this] { return requests >= gate_; });
                }
            }
            // Sleeps without the mutex, so that the pauses of parallel requests overlap.
            std::this_thread::sleep_for(std::chrono::milliseconds(pause()));
            if (id.starts_with("missing-")) {
                res.status = 404;
            } else {
                const bool sha512 = !id.starts_with("nosha512-");
                res.set_content(version_body(id, "sha1-" + id, sha512 ? "sha512-" + id : ""),
                                "application/json");
            }
            // Runs before the handler returns, and the answer is sent after that. A client that
            // starts its next lookup on receiving this answer is therefore not counted twice,
            // which would push peak over the real limit.
            --in_flight;
        });
        EXPECT_TRUE(server.start());
    }

    // The generator is shared by the server's handler threads and is not thread-safe, so each draw
    // is made under the mutex.
    int pause() {
        const std::lock_guard lock(mutex_);
        return std::uniform_int_distribution<int>(0, 12)(random_);
    }
    int request_count() {
        const std::lock_guard lock(mutex_);
        return requests;
    }

    test_kit::LocalServer server{64};
    std::atomic<int> in_flight{0};
    std::atomic<int> peak{0};

private:
    int gate_;
    // Guarded by mutex_; tests read it through request_count().
    int requests = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    // Seeded afresh for each fake, so the order of the answers differs from run to run.
    std::mt19937 random_{std::random_device{}()};
};

class PackFileEntriesTest : public ::testing::Test {
protected:
    // Call this before client() or a lookup: it sets the data folder and writes the endpoints.json
    // that points Modrinth at the fake. The fake must already be started, as its constructor does,
    // for base() to be usable.
    void wire(const FakeModrinth& fake) {
        core.data_dir = dir.path() / "data";
        // Doubled braces are fmt's escape for literal ones; the single {} takes the server's base.
        test_kit::write_file(
            core.data_dir / "endpoints.json",
            fmt::format(R"({{"modrinth_api":"{}/modrinth"}})", fake.server.base()));
        context.instance_id = "inst";
        context.core = &core;
    }
    modplatform::ModrinthClient client() const {
        return content_modrinth_client(context, platform::load_endpoints(core.data_dir));
    }
    fs::path game() const { return dir.path() / "game"; }

    static InstalledContent item(std::string path, std::string source,
                                 std::optional<std::string> version) {
        InstalledContent row;
        row.path = std::move(path);
        row.source = std::move(source);
        row.version_id = std::move(version);
        return row;
    }

    test_kit::TempDir dir;
    CoreContext core;
    InstanceContext context;
};

TEST_F(PackFileEntriesTest, FortyItemsKeepItemOrderWithAtMostSixteenLookupsAtOnce) {
    FakeModrinth fake(16);
    wire(fake);
    std::vector<InstalledContent> items;
    for (int i = 0; i < 40; ++i) {
        const std::string path = fmt::format("mods/m{}.jar", i);
        // Each file has its own length, i + 1 bytes, so a fileSize taken from another item or from
        // the server's 999999 would show. Item 10 asks for "missing-v10", gets a 404 and is
        // carried; item 11 asks for "v11" and becomes an entry of 12 bytes.
        test_kit::write_file(game() / path, std::string(static_cast<std::size_t>(i + 1), 'x'));
        // Every fifth one is carried: the overrides keep their places among the entries.
        items.push_back(
            item(path, "modrinth", fmt::format("{}v{}", i % 5 == 0 ? "missing-" : "", i)));
    }

    const auto results = build_pack_files(items, game(), client(), ExportSelection{});

    // Must be an ASSERT: the loop below indexes 40 results.
    ASSERT_EQ(results.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const std::string path = fmt::format("mods/m{}.jar", i);
        if (i % 5 == 0) {
            const auto* carried = std::get_if<MrpackFileResult::Override>(&results[i].value);
            ASSERT_NE(carried, nullptr);
            EXPECT_EQ(carried->file.rel_path, path);
            EXPECT_EQ(carried->file.file, game() / path);
        } else {
            const auto* entry = std::get_if<MrpackFileResult::IndexEntry>(&results[i].value);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->entry["path"], path);
            EXPECT_EQ(entry->entry["fileSize"], i + 1);
            EXPECT_EQ(entry->entry["downloads"],
                      json::array({fmt::format("https://cdn.example/v{}.jar", i)}));
        }
    }
    // The 8 versions that are not found count too, each asked for once: 32 + 8.
    EXPECT_EQ(fake.request_count(), 40);
    // An exact match checks both sides: a narrower pool stays below 16, and a 17th lookup in
    // flight would raise the peak above it.
    EXPECT_EQ(fake.peak.load(), 16);
}

TEST_F(PackFileEntriesTest, NoItemsMakeNoRequest) {
    FakeModrinth fake;
    wire(fake);
    EXPECT_TRUE(build_pack_files({}, game(), client(), ExportSelection{}).empty());
    EXPECT_EQ(fake.request_count(), 0);
}

TEST_F(PackFileEntriesTest, EachKindOfItem) {
    FakeModrinth fake;
    wire(fake);
    ExportSelection selection;
    // The mapped value is left empty: having the key is enough to make the entry "optional".
    selection.optional["mods/opt.jar"] = {};
    selection.optional["mods/CASE.jar"] = {};
    // This file really exists, so the two cases that point at it are skipped for where it lies and
    // not because it is absent.
    test_kit::write_file(dir.path() / "outside.jar", "secret");
    // "removed" is deliberately not in this list, so its case finds no file. The five bytes
    // written here are the fileSize of 5 expected below.
    for (const char* name :
         {"plain", "opt", "case", "nosha", "gone404", "capital", "noversion", "cf"})
        test_kit::write_file(game() / "mods" / (std::string(name) + ".jar"), "12345");
    // The path exists but is no regular file; opening a FIFO to read would normally block until a
    // writer comes.
    ASSERT_EQ(::mkfifo((game() / "mods" / "pipe.jar").c_str(), 0644), 0);

    // Builds the complete expected object, so an extra or absent key fails the comparison; the
    // order of keys does not matter.
    auto entry = [](const std::string& path, const std::string& id, const char* env) {
        return json{{"downloads", {"https://cdn.example/" + id + ".jar"}},
                    {"env", {{"client", env}, {"server", env}}},
                    {"fileSize", 5},
                    {"hashes", {{"sha1", "sha1-" + id}, {"sha512", "sha512-" + id}}},
                    {"path", path}};
    };
    // entry is looked at first, and carried matters only when entry is empty.
    struct Case {
        const char* what;
        InstalledContent item;
        std::optional<json> entry;  // an IndexEntry with exactly this object
        bool carried = false;       // else Skipped
    };
    const std::vector<Case> cases = {
        {"Modrinth's hashes, the local length", item("mods/plain.jar", "modrinth", "a1"),
         entry("mods/plain.jar", "a1", "required")},
        {"optional by exact path", item("mods/opt.jar", "modrinth", "a2"),
         entry("mods/opt.jar", "a2", "optional")},
        {"optional key differing in case", item("mods/case.jar", "modrinth", "a3"),
         entry("mods/case.jar", "a3", "required")},
        {"no SHA-512", item("mods/nosha.jar", "modrinth", "nosha512-a4"), std::nullopt, true},
        {"version not found", item("mods/gone404.jar", "modrinth", "missing-a5"), std::nullopt,
         true},
        {"source 'Modrinth'", item("mods/capital.jar", "Modrinth", "a6"), std::nullopt, true},
        {"no version id", item("mods/noversion.jar", "modrinth", std::nullopt), std::nullopt, true},
        {"CurseForge item", item("mods/cf.jar", "curseforge", "123"), std::nullopt, true},
        {"file removed", item("mods/removed.jar", "modrinth", "a7"), std::nullopt, false},
        {"path climbing out", item("../outside.jar", "modrinth", "a8"), std::nullopt, false},
        {"absolute path", item((dir.path() / "outside.jar").string(), "local", std::nullopt),
         std::nullopt, false},
        {"a FIFO, not a file", item("mods/pipe.jar", "local", std::nullopt), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MrpackFileResult result = resolve_pack_file(c.item, game(), client(), selection);
        if (c.entry) {
            const auto* got = std::get_if<MrpackFileResult::IndexEntry>(&result.value);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->entry, *c.entry);
        } else if (c.carried) {
            const auto* got = std::get_if<MrpackFileResult::Override>(&result.value);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->file.rel_path, c.item.path);
            EXPECT_EQ(got->file.file, game() / c.item.path);
        } else {
            EXPECT_TRUE(std::holds_alternative<MrpackFileResult::Skipped>(result.value));
        }
    }
    // Only the five lookups of readable "modrinth" items with a version id went out.
    EXPECT_EQ(fake.request_count(), 5);
}

}  // namespace
}  // namespace vexora
