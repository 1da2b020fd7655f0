/*
 * Runs the download engine against servers on the loopback interface and checks what ends up on
 * disk, what the entries report and how many requests were made. A typical test sets up a
 * temporary home, a server and a batch or single entry, runs it and compares the server's counters
 * with the files. FileServer answers with code and can stall or trickle a body, while the scripted
 * server gives prepared answers. Handlers see the engine's reports as it runs, and some request
 * the stop from a report. Other tests need no server and check helpers for digests, cache paths
 * and error text.
 */
#include "mossbell/download/engine.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "mossbell/download/cache_meta.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::write_file;

// Files on 127.0.0.1, each request counted by its path before it is answered.
class FileServer {
public:
    FileServer() {
        // Enough workers that every connection the engine keeps open is served at once.
        http_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        // Raised so far that the server does not end a connection between the requests of a test;
        // otherwise the engine would open new ones and connections() would count more than it
        // keeps open at a time.
        http_.set_keep_alive_max_count(100000);
        server_.start();
    }
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    // Stopped before the counters it writes go away.
    ~FileServer() { server_.stop(); }

    // Registers a GET handler behind the counting, so a handler that calls hits() already sees its
    // own request: the first call of /flaky reads 1. The lock is dropped before the handler runs,
    // because hits() takes the same mutex.
    void on(const std::string& pattern, httplib::Server::Handler handler) {
        http_.Get(pattern, [this, handler = std::move(handler)](const httplib::Request& request,
                                                                httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                ++hits_[request.path];
                ++total_;
                // Connections are told apart by the client's port, so one reused for many requests
                // counts once.
                ports_.insert(request.remote_port);
                if (request.has_header("User-Agent"))
                    user_agent_ = request.get_header_value("User-Agent");
            }
            handler(request, response);
        });
    }
    // Looks the path up instead of indexing the map, which would add an entry and is not possible
    // in a const method; a path that was not asked counts 0.
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int total() const {
        std::lock_guard lock(mutex_);
        return total_;
    }
    // Distinct client connections seen.
    std::size_t connections() const {
        std::lock_guard lock(mutex_);
        return ports_.size();
    }
    std::string user_agent() const {
        std::lock_guard lock(mutex_);
        return user_agent_;
    }
    std::string url(std::string_view path) const { return server_.url(path); }

private:
    test_kit::LocalServer server_;
    // Refers into server_, so it has to be declared after it.
    httplib::Server& http_ = server_.http;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
    int total_ = 0;
    std::set<int> ports_;
    std::string user_agent_;
};

// Requests its stop once `stop_when` holds, looked at after each report.
struct Recorder : DownloadHandler {
    std::vector<DownloadProgress> events;
    std::function<bool(const Recorder&)> stop_when;
    // Takes effect just where the test passes this source's token to the batch; without that a
    // request to stop is not seen.
    runtime::StopSource stop;
    void on_progress(const DownloadProgress& p) override {
        events.push_back(p);
        check();
    }
    // Looked at for bytes as well, so a stop can come in the middle of a body and not just when an
    // entry ends.
    void on_bytes(std::size_t, std::uint64_t, std::uint64_t) override { check(); }
    void check() {
        if (stop_when && stop_when(*this)) stop.request_stop();
    }
};

// Computes the digest in one call over the whole text, independent of the piecewise hashing done
// while a body is written.
json::Sha1 sha1_of(std::string_view text) {
    json::Sha1 out;
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), out.bytes.data(), &len, EVP_sha1(), nullptr);
    return out;
}

std::string read_all(std::FILE* f) {
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return out;
}

std::vector<fs::path> part_files(const fs::path& root) {
    std::vector<fs::path> out;
    // The folder may not exist when no entry got as far as writing; the iterator would throw on
    // it.
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().find(".part.") != std::string::npos)
            out.push_back(e.path());
    return out;
}

// File i of the generated set; file 0 is empty.
std::string generated(int i) {
    // Has i % 17 lines, so sizes vary from entry to entry: file 7 has seven lines, file 16
    // sixteen, and file 17 is empty again.
    std::string out;
    for (int k = 0; k < i % 17; ++k) out += fmt::format("file {} line {}\n", i, k);
    return out;
}

void serve_generated(FileServer& server) {
    server.on(R"(/f/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(generated(std::stoi(request.matches[1])), "application/octet-stream");
    });
}

// Adds file i with a mix of known facts: the size is left out when i is a multiple of 5 and the
// digest when it is a multiple of 3. File 7 has both, 5 just a digest, 3 just a size, and 15
// neither, so that one can be checked for its presence alone. The folders d0 to d6 with sub0 to
// sub2 make 21 places to create. The returned reference lasts until the next push.
DownloadEntry& push_generated(DownloadBatch& batch, const FileServer& server, const fs::path& dir,
                              int i) {
    auto& entry = batch_push(
        batch, server.url(fmt::format("/f/{}", i)),
        dir / fmt::format("d{}", i % 7) / fmt::format("sub{}", i % 3) / fmt::format("{}.bin", i));
    const std::string body = generated(i);
    if (i % 5 != 0) entry.size = static_cast<std::uint32_t>(body.size());
    if (i % 3 != 0) entry.sha1 = sha1_of(body);
    return entry;
}

// The engine's client with its stall time lowered, so that a stalled body fails within seconds.
platform::HttpClient quick_stall_client() {
    // Starts from the engine's own options, so apart from the stall time these tests run with the
    // same settings.
    platform::HttpClientOptions options = mossbell_http_client().options();
    options.stall_timeout = std::chrono::seconds(1);
    return platform::HttpClient(std::move(options));
}

// Waits while the client is still there, for at most a few minutes should it never go.
void wait_while_connected(httplib::DataSink& sink, std::chrono::milliseconds at_most) {
    // A steady clock is used so that a change of the system time cannot stretch or cut the wait.
    const auto until = std::chrono::steady_clock::now() + at_most;
    while (sink.is_writable() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Announces the whole body, sends its first quarter, then nothing until the client goes.
httplib::Server::Handler stalls_after_a_quarter(std::string body) {
    // The body is shared and captured by value, because the provider is called after this handler
    // has returned.
    return [body = std::make_shared<const std::string>(std::move(body))](
               const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The first call sends a quarter, 13 of 54 bytes for the body in the faults test.
                // The next call starts at that offset and holds the connection open without
                // sending; returning false then ends the response.
                if (offset == 0) return sink.write(body->data(), body->size() / 4);
                wait_while_connected(sink, std::chrono::minutes(5));
                return false;
            });
    };
}

// Announces the whole body and sends it `step` bytes every `every`.
httplib::Server::Handler trickles(std::string body, std::size_t step = 1,
                                  std::chrono::milliseconds every = std::chrono::seconds(1)) {
    return [body = std::make_shared<const std::string>(std::move(body)), step, every](
               const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [body, step, every](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Waits before each step, the first included, so a body of 54 bytes at one byte a
                // second takes about 54 seconds without being silent for much longer than one.
                wait_while_connected(sink, every);
                // The offset is what has been sent so far; the last step is cut to what is left,
                // so it does not read past the body.
                return sink.is_writable() &&
                       sink.write(body->data() + offset, std::min(step, body->size() - offset));
            });
    };
}

TEST(DownloadEngine, BatchFetchesOnceAndKeepsWhatIsOnDisk) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    serve_generated(server);
    const fs::path dir = home.root() / "files";
    const int n = 300;
    DownloadBatch batch;
    std::uint64_t known = 0;
    // Adds up the sizes the entries announce; those without one add 0, and the progress totals
    // below are expected to leave them out as well.
    for (int i = 0; i < n; ++i) known += push_generated(batch, server, dir, i).size.value_or(0);
    const auto client = mossbell_http_client();

    Recorder first;
    auto r = sync_download_batch(batch, client, 40, first);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors, 0u) << r->debug();
    EXPECT_FALSE(r->cancelled);
    ASSERT_EQ(r->entries.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(r->entries[i]);
        EXPECT_EQ(r->entries[i]->file, batch.entries[i].file);
        EXPECT_EQ(contents(batch.entries[i].file), generated(i)) << i;
    }
    EXPECT_EQ(server.total(), n);
    // Connections are reused, and never more than the limit are open.
    EXPECT_LE(server.connections(), 40u);
    EXPECT_EQ(server.user_agent(), "mossbell/0.9.2");
    // None done is announced before anything is, then one step per entry.
    ASSERT_EQ(first.events.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(first.events.front().count, 0u);
    EXPECT_EQ(first.events.front().total_count, static_cast<std::uint32_t>(n));
    EXPECT_EQ(first.events.front().size, 0u);
    EXPECT_EQ(first.events.front().total_size, known);
    // The counts run 0, 1, 2 up to 300 without a gap or repeat, though the transfers may end in
    // any order.
    for (std::size_t i = 0; i < first.events.size(); ++i)
        ASSERT_EQ(first.events[i].count, static_cast<std::uint32_t>(i));
    const DownloadProgress& last = first.events.back();
    EXPECT_EQ(last.count, static_cast<std::uint32_t>(n));
    EXPECT_EQ(last.total_count, static_cast<std::uint32_t>(n));
    EXPECT_EQ(last.size, known);
    EXPECT_EQ(last.total_size, known);
    EXPECT_TRUE(part_files(dir).empty());

    // Everything on disk passes its checks: not one request.
    Recorder second;
    r = sync_download_batch(batch, client, 40, second);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors, 0u) << r->debug();
    EXPECT_EQ(server.total(), n);
    // Files kept from disk are reported as done too, so the progress has as many steps as for a
    // fetched batch.
    EXPECT_EQ(second.events.size(), static_cast<std::size_t>(n) + 1);

    // A file with the right length but other bytes, and one cut short: only those two go again.
    const int same_length = 7, cut = 8;  // 7 has a digest, 8 a size
    ASSERT_TRUE(batch.entries[same_length].sha1 && batch.entries[cut].size);
    std::string changed = generated(same_length);
    // Turns the first f into a g: the length stays, so the digest alone can tell.
    changed[0] ^= 1;
    write_file(batch.entries[same_length].file, changed);
    // Drops the first three bytes, which the known size already shows.
    write_file(batch.entries[cut].file, generated(cut).substr(3));
    Recorder third;
    r = sync_download_batch(batch, client, 40, third);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors, 0u) << r->debug();
    EXPECT_EQ(server.total(), n + 2);
    EXPECT_EQ(server.hits("/f/7"), 2);
    EXPECT_EQ(server.hits("/f/8"), 2);
    EXPECT_EQ(contents(batch.entries[same_length].file), generated(same_length));
    EXPECT_EQ(contents(batch.entries[cut].file), generated(cut));
}

// Thousands of small files, as an asset index holds: their transfers often all end in one
// round. A freed slot is filled before the batch waits on its sockets, so it never waits with a
// slot free and an entry still to start, which would sit out the whole poll round after round
// with nothing in flight.
TEST(DownloadEngine, FreedSlotsAreFilledBeforeTheBatchWaits) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    serve_generated(server);
    const fs::path dir = home.root() / "files";
    const int n = 2000;
    DownloadBatch batch;
    for (int i = 0; i < n; ++i) push_generated(batch, server, dir, i);

    // Records every wait that has fewer than 40 transfers running while entries are still to
    // start. With 40 running, or with the last few running and none left to start, a wait is fine.
    struct Waits : DownloadHandler {
        int waits = 0;
        std::vector<std::pair<std::size_t, std::size_t>> with_free_slot;
        void on_wait(std::size_t running, std::size_t not_started) override {
            ++waits;
            if (running < 40 && not_started > 0) with_free_slot.emplace_back(running, not_started);
        }
    } handler;
    auto r = sync_download_batch(batch, mossbell_http_client(), 40, handler);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors, 0u) << r->debug();
    EXPECT_EQ(server.total(), n);
    // Guards against passing for nothing: were on_wait not called at all, the list below would be
    // empty too.
    EXPECT_GT(handler.waits, 0);
    ASSERT_TRUE(handler.with_free_slot.empty())
        << handler.with_free_slot.size() << " waits, the first with "
        << handler.with_free_slot.front().first << " running and "
        << handler.with_free_slot.front().second << " to start";
    // A sample of 21 files, from 0 to 1940 in steps of 97, keeps the reading short.
    for (int i = 0; i < n; i += 97) EXPECT_EQ(contents(batch.entries[i].file), generated(i)) << i;
}

// Bodies that arrive faster than the writers hash and write them: a transfer whose request is
// done while its last pieces still wait for the writers keeps its slot until they are written,
// so the requests the batch has out (asked at the server, not yet concluded) never pass the
// limit, and what waits for the writers stays bounded by it.
TEST(DownloadEngine, TransfersWaitingForTheWritersKeepTheirSlots) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    const std::string body(std::size_t{2} << 20, 'w');
    std::atomic<int> asked{0}, concluded{0}, most{0};
    server.on(R"(/big/\d+)", [&](const httplib::Request&, httplib::Response& response) {
        // Requests that have arrived less entries reported as done. The server's threads run this
        // at the same time as the batch, hence the atomics.
        const int out = ++asked - concluded.load();
        // Raises most to out without losing a higher value set by another thread: a failed
        // exchange reloads seen, and the loop ends once seen is at least out.
        for (int seen = most.load(); out > seen && !most.compare_exchange_weak(seen, out);) {
        }
        response.set_content(body, "application/octet-stream");
    });
    DownloadBatch batch;
    const int n = 32;
    for (int i = 0; i < n; ++i) {
        auto& entry = batch_push(batch, server.url(fmt::format("/big/{}", i)),
                                 home.root() / "big" / fmt::format("{}.bin", i));
        entry.size = static_cast<std::uint32_t>(body.size());
        // Two more digests for the writers to compute: they fall behind the loopback's bytes.
        entry.reported = {DigestKind::Sha256, DigestKind::Sha512};
    }
    struct Concluded : DownloadHandler {
        // Counted in the batch's report of the entry, which has to come before its slot sends the
        // next request; with three slots, a fourth unconcluded request would raise most to 4.
        std::atomic<int>* count = nullptr;
        void on_entry_done(std::size_t, const EntryResult&) override { ++*count; }
    } handler;
    handler.count = &concluded;
    const std::size_t limit = 3;
    auto r = sync_download_batch(batch, mossbell_http_client(), limit, handler);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors, 0u) << r->debug();
    EXPECT_EQ(server.total(), n);
    EXPECT_LE(most.load(), static_cast<int>(limit));
    EXPECT_EQ(contents(batch.entries[n - 1].file), body);
}

TEST(DownloadEngine, FaultsLeaveTheOldFileAndNoPartFiles) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    serve_generated(server);
    const std::string good = "the new file's content, long enough to be cut in half\n";
    // 18 bytes against the 54 announced, so the file on disk does not match and is fetched anew;
    // after a failure it must still be there unchanged.
    const std::string old = "an older good file";
    const auto whole = [good](const httplib::Request&, httplib::Response& response) {
        response.set_content(good, "application/octet-stream");
    };
    server.on("/ok", whole);
    server.on("/target", whole);
    // Announces 54 bytes, sends 27 and drops the connection, so the transfer itself fails before
    // size or digest can decide.
    server.on("/reset", [good](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(good.size(), "application/octet-stream",
                                      [good](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write(good.data(), good.size() / 2);
                                          return false;  // the connection drops mid-body
                                      });
    });
    server.on("/other-bytes", [good](const httplib::Request&, httplib::Response& response) {
        std::string other = good;
        // Replaces the final line break, so the length is right and the digest is not.
        other.back() = '!';
        response.set_content(other, "application/octet-stream");
    });
    server.on("/short", [good](const httplib::Request&, httplib::Response& response) {
        // A complete response of 53 bytes: the transfer succeeds, and the size given in the entry
        // shows the difference.
        response.set_content(good.substr(0, good.size() - 1), "application/octet-stream");
    });
    server.on("/long", [good](const httplib::Request&, httplib::Response& response) {
        response.set_content(good + "more", "application/octet-stream");
    });
    server.on("/flaky", [&server, good](const httplib::Request&, httplib::Response& response) {
        // The request is counted before this runs, so 1 means the first try; the second one gets
        // the file.
        if (server.hits("/flaky") == 1) {
            response.status = 500;
            return;
        }
        response.set_content(good, "application/octet-stream");
    });
    server.on("/busy",
              [](const httplib::Request&, httplib::Response& response) { response.status = 429; });
    server.on("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not here", "text/plain");
    });
    server.on("/moved", [&server](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(server.url("/target"));
    });
    server.on("/stalled", stalls_after_a_quarter(good));
    server.on("/trickle", trickles(good));
    // About 20 bytes a second: whole within three seconds, were only silence a stall.
    server.on("/trickle-20", trickles(good, 2, std::chrono::milliseconds(100)));
    server.on("/endless", [](const httplib::Request&, httplib::Response& response) {
        // Pieces of 65536 bytes, so the limit of 16777216 is reached after 256 of them and passed
        // by the next.
        const auto chunk = std::make_shared<const std::string>(64 * 1024, 'e');
        response.set_content_provider("application/json",
                                      [chunk](std::size_t, httplib::DataSink& sink) {
                                          return sink.write(chunk->data(), chunk->size());
                                      });
    });

    struct Case {
        const char* path;
        std::optional<EntryErrorKind> kind;  // none: the download succeeds
        long status;
        // Requests expected at the case's own path: 3 where the failure is tried again until the
        // attempts run out, 1 where the first answer settles it, and 2 for the one that recovers.
        // For /moved the followed request goes to /target and is not counted here.
        int requests;
        const char* text = "";  // part of the error's message
        bool document = false;  // a cached document without size or digest, not a sized file
    };
    // The order matters: results are compared by index with the entries pushed from this table.
    const Case cases[] = {
        {"/ok", std::nullopt, 0, 1},
        {"/reset", EntryErrorKind::Transport, 0, 3},
        {"/other-bytes", EntryErrorKind::Sha1, 0, 3},
        {"/short", EntryErrorKind::Size, 0, 3},
        {"/long", EntryErrorKind::Size, 0, 3},
        {"/flaky", std::nullopt, 0, 2},
        {"/busy", EntryErrorKind::InvalidStatus, 429, 3},
        {"/missing", EntryErrorKind::InvalidStatus, 404, 1},
        {"/moved", std::nullopt, 0, 1},
        // Stalls fail as transport failures and are asked again as such.
        {"/stalled", EntryErrorKind::Transport, 0, 3, "too slow"},
        {"/trickle", EntryErrorKind::Transport, 0, 3, "too slow"},
        {"/trickle-20", EntryErrorKind::Transport, 0, 3, "too slow"},
        // A document is held to the bound of every document, and nothing of it is kept.
        {"/endless", EntryErrorKind::Size, 0, 1, "the body exceeds the limit of 16777216 bytes",
         true},
    };
    const fs::path dir = home.root() / "faults";
    DownloadBatch batch;
    for (const Case& c : cases) {
        if (c.document) {
            // The cached entry has an old copy but no record, so no conditional request can keep
            // it and the body is fetched.
            write_file(batch_push_cached(batch, server.url(c.path)).file, old);
            continue;
        }
        auto& entry =
            batch_push(batch, server.url(c.path), dir / (std::string(c.path + 1) + ".jar"));
        entry.size = static_cast<std::uint32_t>(good.size());
        entry.sha1 = sha1_of(good);
        write_file(entry.file, old);
    }
    // A target whose folder cannot be made: the body has nowhere to go, and asking again
    // would not help.
    write_file(dir / "blocker", "a file where a folder should be");
    // The entry has no size or digest; the request is made, and the failure to create the folder
    // comes back as an Io error after that single request.
    batch_push(batch, server.url("/f/3"), dir / "blocker" / "x.bin");

    Recorder handler;
    // With four slots the stalled entries run beside the others, and the one-second stall time
    // keeps their three attempts short.
    auto r = sync_download_batch(batch, quick_stall_client(), 4, handler);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->entries.size(), std::size(cases) + 1);
    std::size_t failures = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const EntryResult& got = r->entries[i];
        EXPECT_EQ(server.hits(c.path), c.requests) << c.path;
        if (!c.kind) {
            EXPECT_TRUE(got) << c.path << ": " << got.error().debug();
            EXPECT_EQ(contents(batch.entries[i].file), good) << c.path;
            continue;
        }
        ++failures;
        ASSERT_FALSE(got) << c.path;
        EXPECT_EQ(got.error().kind, *c.kind) << c.path << ": " << got.error().debug();
        EXPECT_EQ(got.error().status, c.status) << c.path;
        EXPECT_EQ(got.error().url, batch.entries[i].url);
        // An empty text is found in any message, so cases without one pass here.
        EXPECT_NE(got.error().message.find(c.text), std::string::npos) << got.error().message;
        EXPECT_EQ(contents(batch.entries[i].file), old) << c.path;
    }
    const EntryResult& blocked = r->entries.back();
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().kind, EntryErrorKind::Io) << blocked.error().debug();
    EXPECT_EQ(server.hits("/f/3"), 1);
    EXPECT_EQ(r->errors, failures + 1);
    EXPECT_FALSE(r->cancelled);
    EXPECT_TRUE(part_files(dir).empty());
    // The cached document is written in the cache folder, outside dir, so that is searched as
    // well.
    EXPECT_TRUE(part_files(download_cache_dir()).empty());
}

// A cancel during a stall ends the batch at once, not when the stall's time is up.
TEST(DownloadEngine, CancelDuringAStallEndsAtOnce) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    const std::string body(4096, 's');
    server.on("/stalled", stalls_after_a_quarter(body));
    DownloadBatch batch;
    auto& entry = batch_push(batch, server.url("/stalled"), home.root() / "stall" / "client.jar");
    entry.size = static_cast<std::uint32_t>(body.size());
    entry.sha1 = sha1_of(body);

    // Stops a few socket waits after the quarter came, so that the batch is inside the stall.
    struct StopInTheStall : DownloadHandler {
        runtime::StopSource stop;
        std::uint64_t quarter = 0;
        std::uint64_t received = 0;
        int waits = 0;
        void on_bytes(std::size_t, std::uint64_t bytes, std::uint64_t) override {
            received = bytes;
        }
        void on_wait(std::size_t, std::size_t) override {
            // The count starts once the first 1024 of 4096 bytes are in; the third wait from then
            // on requests the stop.
            if (received == quarter && ++waits == 3) stop.request_stop();
        }
    } handler;
    handler.quarter = body.size() / 4;
    const auto started = std::chrono::steady_clock::now();
    // Uses the client with the normal stall time, so ending sooner than kStallTime shows that the
    // stop ended the transfer and not the stall.
    auto r =
        sync_download_batch(batch, mossbell_http_client(), 4, handler, handler.stop.get_token());
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->cancelled);
    ASSERT_FALSE(r->entries[0]);
    EXPECT_EQ(r->entries[0].error().kind, EntryErrorKind::Cancelled) << r->debug();
    EXPECT_LT(took, kStallTime);
    // A cancelled transfer is not asked again.
    EXPECT_EQ(server.hits("/stalled"), 1);
    EXPECT_FALSE(fs::exists(entry.file));
    EXPECT_TRUE(part_files(home.root() / "stall").empty());
}

TEST(DownloadEngine, CachedEntriesAskWithTheirRecord) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    std::mutex mutex;
    std::vector<std::string> asked;  // If-None-Match of each request, "-" when absent
    server.on("/tagged", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string tag = request.get_header_value("If-None-Match");
        {
            std::lock_guard lock(mutex);
            asked.push_back(tag.empty() ? "-" : tag);
        }
        if (tag == "\"v1\"") {
            // Answers without a body, so the content checked after the second run can come from
            // the cached copy alone.
            response.status = 304;
            return;
        }
        response.set_header("ETag", "\"v1\"");
        response.set_content("manifest v1", "application/json");
    });
    server.on("/untagged", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            asked.push_back(request.has_header("If-None-Match") ? "tag" : "-");
        }
        // Numbers the answers, so "body 2" on disk proves that the second run fetched and replaced
        // the file.
        response.set_content(fmt::format("body {}", server.hits("/untagged")), "text/plain");
    });
    const auto client = mossbell_http_client();
    Recorder handler;

    const DownloadEntry tagged = cache_file_for_url(server.url("/tagged"));
    EXPECT_TRUE(tagged.cached);
    // The name is the SHA-1 of the URL in hex, so the same address finds its copy again in a later
    // run.
    EXPECT_EQ(tagged.file, home.root() / "cache" / "VexoraLauncher" / "download-cache" /
                               sha1_of(server.url("/tagged")).to_hex());
    auto r = sync_download_single(client, tagged, handler);
    ASSERT_TRUE(r) << r.error().debug();
    EXPECT_EQ(contents(tagged.file), "manifest v1");
    auto meta = load_cache_meta(tagged.file);
    // Two things are asked: that loading met no error, and that a record is there.
    ASSERT_TRUE(meta && *meta);
    EXPECT_EQ((*meta)->etag, "\"v1\"");
    EXPECT_EQ((*meta)->url, tagged.url);

    r = sync_download_single(client, tagged, handler);
    ASSERT_TRUE(r) << r.error().debug();
    EXPECT_EQ(contents(tagged.file), "manifest v1");
    EXPECT_EQ(asked, (std::vector<std::string>{"-", "\"v1\""}));

    // Without validators there is no record, so the cached file is fetched again in full.
    asked.clear();
    DownloadBatch batch;
    batch_push_cached(batch, server.url("/untagged"));
    const fs::path untagged = batch.entries[0].file;
    for (int run = 0; run < 2; ++run) {
        auto b = sync_download_batch(batch, client, 40, handler);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->errors, 0u) << b->debug();
    }
    EXPECT_EQ(contents(untagged), "body 2");
    EXPECT_FALSE(fs::exists(cache_meta_path(untagged)));
    EXPECT_EQ(asked, (std::vector<std::string>{"-", "-"}));

    // The record keeps the validators of the answer that delivered the body, not those of a
    // redirect on the way.
    server.on("/moved", [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(server.url("/dated"));
        // The redirect carries an ETag and the final answer a date, so a record that mixed the two
        // would show the hop's tag.
        response.set_header("ETag", "\"hop\"");
    });
    server.on("/dated", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT");
        response.set_content("dated body", "text/plain");
    });
    const DownloadEntry moved = cache_file_for_url(server.url("/moved"));
    r = sync_download_single(client, moved, handler);
    ASSERT_TRUE(r) << r.error().debug();
    EXPECT_EQ(contents(moved.file), "dated body");
    meta = load_cache_meta(moved.file);
    ASSERT_TRUE(meta && *meta);
    EXPECT_EQ((*meta)->etag, std::nullopt);
    EXPECT_EQ((*meta)->last_modified, "Mon, 01 Jan 2024 00:00:00 GMT");
}

std::string sha512_of(std::string_view text) {
    unsigned char out[64];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), out, &len, EVP_sha512(), nullptr);
    std::string hex;
    // Two lower-case digits per byte, 128 in all, the form the engine reports.
    for (unsigned int i = 0; i < len; ++i) hex += fmt::format("{:02x}", out[i]);
    return hex;
}

TEST(DownloadEngine, CachedDocumentIsKeptOnlyOnceItReads) {
    test_kit::TempHome home{"mossbell-engine"};
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const std::string whole = R"({"versions":[{"id":"1.20.1","sha1":"abc"}]})";
    const auto tagged = [](test_kit::Answer a) {
        a.headers.emplace_back("ETag", "\"v1\"");
        return a;
    };
    // 21 of the 43 bytes, ending inside the id, so the text does not end with a brace and the
    // check refuses it.
    test_kit::Answer cut = test_kit::Answer::json(whole.substr(0, whole.size() / 2));
    cut.framing = test_kit::Answer::Framing::Closed;
    // The answers are used up in order, one per request: the first download takes one, the second
    // one, the third two and the fourth one. An extra or missing request would shift the rest.
    server.script(
        "/manifest.json",
        {tagged(cut), tagged(test_kit::Answer::json(whole)), test_kit::Answer::status_only(304),
         tagged(test_kit::Answer::json(whole)), test_kit::Answer::status_only(304)});

    DownloadEntry entry = cache_file_for_url(server.base() + "/manifest.json");
    // Reads the finished body and returns nothing when it is good or a message when it is not.
    // Here a closing brace at the end stands for a whole document.
    entry.check = [](std::FILE* f) -> std::optional<std::string> {
        const std::string text = read_all(f);
        if (text.ends_with("}")) return std::nullopt;
        return "EOF while parsing";
    };
    const auto client = mossbell_http_client();
    Recorder handler;

    // The close-delimited cut body looks whole to the transfer: only the check tells.
    auto first = sync_download_single(client, entry, handler);
    ASSERT_FALSE(first);
    // Content failures are not asked again, else this download would already have used the second
    // scripted answer and succeeded.
    EXPECT_EQ(first.error().kind, EntryErrorKind::Content) << first.error().debug();
    EXPECT_FALSE(fs::exists(entry.file));
    EXPECT_FALSE(fs::exists(cache_meta_path(entry.file)));

    auto second = sync_download_single(client, entry, handler);
    ASSERT_TRUE(second) << second.error().debug();
    EXPECT_EQ(contents(entry.file), whole);

    // A cut copy stored with its record by an earlier run: the 304 that vouches for it does
    // not keep it; it is fetched once more in full.
    write_file(entry.file, cut.body);
    // The record matches the cut copy in size and digest, so the engine finds it usable and sends
    // its tag; it takes the check to turn the copy down.
    ASSERT_TRUE(store_cache_meta(entry.file,
                                 CacheMeta{entry.url, static_cast<std::uint32_t>(cut.body.size()),
                                           sha1_of(cut.body), "\"v1\"", std::nullopt}));
    auto third = sync_download_single(client, entry, handler);
    ASSERT_TRUE(third) << third.error().debug();
    EXPECT_EQ(contents(entry.file), whole);
    auto meta = load_cache_meta(entry.file);
    ASSERT_TRUE(meta && *meta);
    // The record now describes the new body; with the old one the fourth run would have no usable
    // record and send no tag.
    EXPECT_EQ((*meta)->sha1, sha1_of(whole));

    auto fourth = sync_download_single(client, entry, handler);  // a good copy: the 304 keeps it
    ASSERT_TRUE(fourth) << fourth.error().debug();
    EXPECT_FALSE(fourth->fetched);
    EXPECT_EQ(contents(entry.file), whole);

    std::vector<std::string> asked;
    for (const auto& seen : server.requests_to("/manifest.json"))
        asked.push_back(seen.header("If-None-Match").value_or("-"));
    // The first two runs have nothing stored, the third sends the tag and then asks again without
    // it, and the fourth sends the tag and stops there.
    EXPECT_EQ(asked, (std::vector<std::string>{"-", "-", "\"v1\"", "-", "\"v1\""}));
}

TEST(DownloadEngine, MemoryLimitsAndDigests) {
    test_kit::TempHome home{"mossbell-engine"};
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const std::string body = "a pack file's bytes\n";
    server.answer("/file", test_kit::Answer::json(body));
    test_kit::Answer endless;
    endless.framing = test_kit::Answer::Framing::Endless;
    server.answer("/endless", endless);
    const fs::path dir = home.root() / "limits";
    const std::string good512 = sha512_of(body);
    std::string bad512 = good512;
    // Changes the first digit to one it surely is not, so the digest is wrong but well formed.
    bad512[0] = bad512[0] == '0' ? '1' : '0';

    struct Case {
        const char* name;
        const char* path;
        bool in_memory;
        std::optional<std::uint64_t> limit;
        std::vector<Digest> digests;
        std::optional<EntryErrorKind> kind;
        std::string text;  // part of the error's message
        int requests;
    };
    // The body is 20 bytes, so a limit of 20 passes and 19 fails. Going over the limit ends the
    // entry after one request, even for a body that has no end, while a wrong digest is tried
    // three times. An expected digest may be in upper case, yet the reported one is compared in
    // lower case.
    const std::vector<Case> cases = {
        {"memory", "/file", true, 1024, {{DigestKind::Sha512, good512}}, {}, "", 1},
        {"file", "/file", false, 1024, {{DigestKind::Sha512, good512}}, {}, "", 1},
        {"upper case digest",
         "/file",
         false,
         {},
         {{DigestKind::Sha512,
           [&] {
               std::string up = good512;
               for (char& c : up)
                   c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
               return up;
           }()}},
         {},
         "",
         1},
        {"exact limit", "/file", true, body.size(), {}, {}, "", 1},
        {"one byte over",
         "/file",
         true,
         body.size() - 1,
         {},
         EntryErrorKind::Size,
         fmt::format("the body exceeds the limit of {} bytes", body.size() - 1),
         1},
        {"wrong sha512",
         "/file",
         false,
         {},
         {{DigestKind::Sha512, bad512}},
         EntryErrorKind::Digest,
         "expected sha512 " + bad512 + ", received " + good512,
         3},
        {"endless in memory",
         "/endless",
         true,
         1 << 20,
         {},
         EntryErrorKind::Size,
         "the body exceeds the limit of 1048576 bytes",
         1},
        {"endless to a file",
         "/endless",
         false,
         1 << 20,
         {},
         EntryErrorKind::Size,
         "the body exceeds the limit of 1048576 bytes",
         1},
    };
    const auto client = mossbell_http_client();
    for (const Case& c : cases) {
        server.clear_log();
        DownloadEntry entry;
        entry.url = server.base() + c.path;
        // Named after the case, so no case finds a file an earlier one left.
        entry.file = dir / (std::string(c.name) + ".bin");
        entry.in_memory = c.in_memory;
        if (c.limit) entry.limit = *c.limit;
        entry.digests = c.digests;
        // Asked for in addition to the expected digests, so the cases that expect none still
        // report one; where both name SHA-512 the result lists it once.
        entry.reported = {DigestKind::Sha512};
        // Shortens the pause between tries, which the wrong digest goes through twice.
        entry.retry_pause = std::chrono::milliseconds(5);
        Recorder handler;
        auto got = sync_download_single(client, entry, handler);
        EXPECT_EQ(server.count(c.path), c.requests) << c.name;
        if (!c.kind) {
            ASSERT_TRUE(got) << c.name << ": " << got.error().debug();
            EXPECT_TRUE(got->fetched);
            ASSERT_EQ(got->digests.size(), 1u) << c.name;
            EXPECT_EQ(got->digests[0], (Digest{DigestKind::Sha512, good512})) << c.name;
            EXPECT_EQ(c.in_memory ? got->bytes : contents(entry.file), body) << c.name;
            EXPECT_EQ(fs::exists(entry.file), !c.in_memory) << c.name;
            continue;
        }
        ASSERT_FALSE(got) << c.name;
        EXPECT_EQ(got.error().kind, *c.kind) << c.name << ": " << got.error().debug();
        EXPECT_NE(got.error().message.find(c.text), std::string::npos) << got.error().message;
        EXPECT_FALSE(fs::exists(entry.file)) << c.name;
    }
    EXPECT_TRUE(part_files(dir).empty());

    // A file already there with the digest is kept without a request.
    server.clear_log();
    DownloadEntry present;
    present.url = server.base() + "/file";
    // Written by the case named "file" above, so this part depends on that case having run.
    present.file = dir / "file.bin";
    present.digests = {{DigestKind::Sha512, good512}};
    Recorder handler;
    auto kept = sync_download_single(client, present, handler);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->fetched);
    EXPECT_EQ(server.count("/file"), 0);
}

// The announced length of a body sent with a content encoding counts the encoded bytes; an
// entry that asks for none hears the length of the bytes it is handed.
TEST(DownloadEngine, IdentityEncodingAnnouncesTheBytesHandedOn) {
    FileServer server;
    std::string body;
    // Repetitive text compresses well, so its encoded and plain lengths differ clearly.
    for (int i = 0; i < 4000; ++i) body += fmt::format("line {} of a text\n", i % 10);
    server.on("/text", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "text/plain");
    });
    struct LastBytes : DownloadHandler {
        std::uint64_t received = 0;
        std::uint64_t total = 0;
        void on_bytes(std::size_t, std::uint64_t r, std::uint64_t t) override {
            received = r;
            total = t;
        }
    };
    for (const bool identity : {true, false}) {
        SCOPED_TRACE(identity ? "identity" : "any encoding");
        DownloadEntry entry;
        entry.url = server.url("/text");
        entry.in_memory = true;
        entry.identity_encoding = identity;
        LastBytes handler;
        auto got = sync_download_single(mossbell_http_client(), entry, handler);
        ASSERT_TRUE(got) << got.error().debug();
        EXPECT_EQ(got->bytes, body);
        EXPECT_EQ(handler.received, body.size());
        // Compares two truths: the announced total must equal the body's length with identity and
        // must differ from it without.
        EXPECT_EQ(handler.total == body.size(), identity) << handler.total;
    }
}

TEST(DownloadEngine, PartFilesOfEndedRunsGoWhenTheirFolderIsWrittenAgain) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    serve_generated(server);
    // The number of a process that has ended, so files named after it have no running writer.
    const int child = test_kit::ended_pid();
    const fs::path dir = home.root() / "objects" / "ab";
    const fs::path other = home.root() / "objects" / "cd";
    const fs::path dead = dir / fmt::format("abcdef.part.{}.3", child);
    const fs::path live = dir / fmt::format("abcd00.part.{}.7", ::getpid());
    const fs::path untouched = other / fmt::format("cdef.part.{}.1", child);
    // A user's own file whose name only looks like a dead run's part file: no entry names it.
    const fs::path users = dir / fmt::format("notes.part.{}.2", child);
    // All five are there before the batch starts, so what is missing afterwards was removed by it.
    for (const auto& f : {dead, live, untouched, users, dir / "notes.txt"})
        write_file(f, "left over");

    DownloadBatch batch;
    // The single entry of the batch: its target abcdef is the name the dead part file starts with,
    // and no other folder is written to.
    batch_push(batch, server.url("/f/4"), dir / "abcdef");
    Recorder handler;
    auto r = sync_download_batch(batch, mossbell_http_client(), 4, handler);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors, 0u) << r->debug();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));  // its writer still runs
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_TRUE(fs::exists(users));
    EXPECT_TRUE(fs::exists(untouched));  // nothing was written in that folder
}

TEST(DownloadEngine, ARedirectToPlainHttpElsewhereIsRefusedOnce) {
    test_kit::TempHome home{"mossbell-engine"};
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const std::string port = server.base().substr(server.base().rfind(':') + 1);
    test_kit::Answer moved = test_kit::Answer::status_only(302);
    // Points at the same server under a name that is not loopback.
    moved.headers.emplace_back("Location", "http://mirror.test:" + port + "/file");
    server.answer("/moved", moved);
    server.answer("/file", test_kit::Answer::json("bytes"));
    // The name resolves here, so only its name can refuse it and nothing leaves the machine.
    platform::HttpClientOptions options;
    // In curl's form host:port:address, so that no name lookup is made.
    options.resolve = {"mirror.test:" + port + ":127.0.0.1"};
    const platform::HttpClient client(options);

    const fs::path dir = home.root() / "redirect";
    struct Case {
        std::string url;
        int moved_requests;
    };
    // First the name is reached through a redirect, so /moved is asked once; then it is the
    // entry's own URL and nothing is asked.
    for (const Case& c :
         {Case{server.base() + "/moved", 1}, Case{"http://mirror.test:" + port + "/file", 0}}) {
        server.clear_log();
        DownloadEntry entry;
        entry.url = c.url;
        entry.file = dir / "file.bin";
        Recorder handler;
        auto got = sync_download_single(client, entry, handler);
        ASSERT_FALSE(got) << c.url;
        EXPECT_EQ(got.error().kind, EntryErrorKind::Transport) << got.error().debug();
        EXPECT_NE(got.error().message.find("plain http goes to loopback hosts only"),
                  std::string::npos)
            << got.error().message;
        // Transport failures in the faults test are tried three times, but this refusal would come
        // out the same again, so it is not repeated.
        EXPECT_EQ(server.count("/moved"), c.moved_requests) << c.url;
        EXPECT_EQ(server.count("/file"), 0) << c.url;
        EXPECT_FALSE(fs::exists(entry.file));
    }
}

TEST(DownloadEngine, CacheFolderFollowsXdg) {
    test_kit::TempHome home{"mossbell-engine"};
    EXPECT_EQ(download_cache_dir(), home.root() / "cache" / "VexoraLauncher" / "download-cache");
    // Without the variable the folder falls back to .cache in the home folder.
    home.unset("XDG_CACHE_HOME");
    EXPECT_EQ(download_cache_dir(), home.home() / ".cache" / "VexoraLauncher" / "download-cache");
    // Any text serves as the URL here; abc is handy because its SHA-1 is a well-known test value.
    EXPECT_EQ(cache_file_for_url("abc").file.filename(),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DownloadEngine, CancelStopsRunningTransfersAndMarksTheRest) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    serve_generated(server);
    // Shared with the server's threads, which may still send after the test is done with them.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto body = std::make_shared<const std::string>(64 * 1024, 'h');
    server.on("/hang", [release, body](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [release, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Sends 32768 of the 65536 bytes, so that the transfer has something to write,
                // then waits until the test lets go or the client leaves.
                if (offset == 0) return sink.write(body->data(), body->size() / 2);
                while (!*release && sink.is_writable())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return false;
            });
    });
    const fs::path dir = home.root() / "cancel";
    DownloadBatch batch;
    batch_push(batch, server.url("/hang"), dir / "hang.bin").size =
        static_cast<std::uint32_t>(body->size());
    // While /hang holds one of the four slots, these 40 pass through the other three.
    for (int i = 1; i <= 40; ++i) push_generated(batch, server, dir, i);
    // Taken once the batch has all its entries: pushing moves them.
    const DownloadEntry& hang = batch.entries.front();

    // Stops once some entries are done and the hanging one has begun its part file.
    Recorder handler;
    handler.stop_when = [&dir](const Recorder& self) {
        // Six reports are the opening one with count 0 and five finished entries, which is why at
        // least 5 are expected as done below.
        return self.events.size() >= 6 && !part_files(dir).empty();
    };
    auto r =
        sync_download_batch(batch, mossbell_http_client(), 4, handler, handler.stop.get_token());
    *release = true;
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->cancelled);
    ASSERT_EQ(r->entries.size(), batch.entries.size());
    ASSERT_FALSE(r->entries[0]);
    EXPECT_EQ(r->entries[0].error().kind, EntryErrorKind::Cancelled);
    std::size_t cancelled = 0, done = 0;
    for (const auto& e : r->entries) {
        if (e)
            ++done;
        else if (e.error().kind == EntryErrorKind::Cancelled)
            ++cancelled;
    }
    EXPECT_GE(done, 5u);
    // No entry may end in any other way: each is either done or cancelled, including those that
    // were not started.
    EXPECT_EQ(done + cancelled, r->entries.size());
    EXPECT_EQ(r->errors, cancelled);
    // Cancelled entries are counted as errors but not reported as progress.
    EXPECT_EQ(handler.events.size(), done + 1);
    EXPECT_TRUE(part_files(dir).empty());
    EXPECT_FALSE(fs::exists(hang.file));

    // Asked before the batch: nothing is requested. A server of its own, since a request the
    // cancelled batch had already sent may still reach the first one's counter.
    FileServer untouched;
    serve_generated(untouched);
    DownloadBatch second;
    for (int i = 1; i <= 8; ++i) push_generated(second, untouched, home.root() / "at-once", i);
    Recorder at_once;
    at_once.stop.request_stop();
    r = sync_download_batch(second, mossbell_http_client(), 4, at_once, at_once.stop.get_token());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->cancelled);
    EXPECT_EQ(r->errors, second.entries.size());
    EXPECT_EQ(untouched.total(), 0);
    // Not even the opening report with count 0 is made.
    EXPECT_TRUE(at_once.events.empty());
}

TEST(DownloadEngine, KeepOpenHandsBackTheFileFromItsStart) {
    test_kit::TempHome home{"mossbell-engine"};
    FileServer server;
    serve_generated(server);
    const auto client = mossbell_http_client();
    DownloadBatch batch;
    // File 16 has both size and digest, so the second run can keep it from disk after a full
    // check.
    auto& entry = push_generated(batch, server, home.root() / "open", 16);
    entry.keep_open = true;
    Recorder handler;
    // Fetched, then kept from disk: both hand the file back open.
    for (int run = 0; run < 2; ++run) {
        auto r = sync_download_single(client, entry, handler);
        ASSERT_TRUE(r) << r.error().debug();
        ASSERT_TRUE(r->open);
        // Reading the whole text shows that the stream starts at 0: after writing or hashing the
        // file, its position would otherwise be at the end.
        EXPECT_EQ(read_all(r->open.get()), generated(16)) << run;
    }
    EXPECT_EQ(server.total(), 1);
    entry.keep_open = false;
    auto r = sync_download_single(client, entry, handler);
    ASSERT_TRUE(r);
    // Success without the flag leaves the stream empty.
    EXPECT_FALSE(r->open);
}

TEST(DownloadEngine, FileMatches) {
    test_kit::TempHome home{"mossbell-engine"};
    const fs::path file = home.root() / "f.txt";
    write_file(file, "abc");
    const auto abc = sha1_of("abc");
    // A fact left out is not checked; with neither, an existing regular file is enough.
    EXPECT_EQ(file_matches(file, std::nullopt, std::nullopt), true);
    EXPECT_EQ(file_matches(file, 3, abc), true);
    EXPECT_EQ(file_matches(file, 4, abc), false);
    EXPECT_EQ(file_matches(file, 3, sha1_of("abd")), false);
    EXPECT_EQ(file_matches(file, std::nullopt, abc), true);
    EXPECT_EQ(file_matches(home.root() / "missing", std::nullopt, std::nullopt), false);
    // A path below a regular file is answered like a missing one, not as an error, and so is a
    // folder.
    EXPECT_EQ(file_matches(file / "below-a-file", 3, abc), false);
    EXPECT_EQ(file_matches(home.root(), std::nullopt, std::nullopt), false);
}

TEST(DownloadEngine, ParseSha1Hex) {
    const std::string hex = "a9993e364706816aba3e25717850c26c9cd0d89d";
    const auto abc = sha1_of("abc");
    EXPECT_EQ(parse_sha1_hex(hex), abc);
    std::string upper = hex;
    // The cast matters because toupper is undefined for negative values, which a plain char may
    // hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(parse_sha1_hex(upper), abc);
    // "+9" is the pair "09".
    std::string plus = hex;
    // Positions 10 and 11 form the sixth pair, so the sign stands in place of the pair's first
    // digit.
    plus[10] = '0';
    plus[11] = '9';
    auto want = parse_sha1_hex(plus);
    ASSERT_TRUE(want);
    plus[10] = '+';
    EXPECT_EQ(parse_sha1_hex(plus), want);
    // One digit short, one too many, a letter that is not hex, then a minus, a sign in second
    // place, two signs and a space. A plus is taken just as the first of a pair.
    for (std::string bad :
         {hex.substr(1), hex + "0", std::string(hex).replace(0, 1, "g"),
          std::string(hex).replace(0, 2, "-1"), std::string(hex).replace(0, 2, "9+"),
          std::string(hex).replace(0, 2, "++"), std::string(hex).replace(0, 2, " 9")})
        EXPECT_FALSE(parse_sha1_hex(bad)) << bad;
}

TEST(DownloadEngine, DebugRenderings) {
    // The quote in the URL has to come out escaped, and the path and message are left out for a
    // status error.
    EntryError missing{"https://x/a\"b", "/t/a", EntryErrorKind::InvalidStatus, 404, "status 404"};
    EXPECT_EQ(missing.debug(), R"(EntryError { url: "https://x/a\"b", kind: InvalidStatus(404) })");
    EntryError reset{"u", "/t/u", EntryErrorKind::Transport, 0, "Recv failure\n"};
    EXPECT_EQ(reset.debug(), R"(EntryError { url: "u", kind: Transport("Recv failure\n") })");

    BatchResult one = single_entry_batch_result(missing);
    EXPECT_EQ(one.errors, 1u);
    ASSERT_EQ(one.entries.size(), 1u);
    EXPECT_EQ(one.debug(),
              "BatchResult { errors: 1, cancelled: false, failed: [" + missing.debug() + "] }");

    BatchResult many;
    // A success is in the list but must not appear among the failures.
    many.entries.emplace_back(EntrySuccess{"/t/ok", nullptr, false, {}, {}});
    for (int i = 0; i < 7; ++i)
        many.entries.emplace_back(std::unexpected(
            EntryError{fmt::format("u{}", i), "/t", EntryErrorKind::Cancelled, 0, "cancelled"}));
    many.errors = 7;
    many.cancelled = true;
    std::string shown;
    // At most five failures are written out; the other two of the seven become the count at the
    // end.
    for (int i = 0; i < 5; ++i)
        shown += fmt::format("{}EntryError {{ url: \"u{}\", kind: Cancelled }}", i ? ", " : "", i);
    EXPECT_EQ(many.debug(),
              "BatchResult { errors: 7, cancelled: true, failed: [" + shown + ", +2 more] }");
}

}  // namespace
}  // namespace mossbell
