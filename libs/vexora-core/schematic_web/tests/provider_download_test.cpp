// Downloads through the cache service against a fake service on 127.0.0.1 under a path prefix.
#include "vexora-core/schematic_web/provider_download.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

// Fails the build, not a test, if the function's signature stops fitting the slot that
// SchematicSources keeps for it.
static_assert(
    std::is_assignable_v<SchematicSources::Download&, decltype(&download_provider_schematic)>);

// A gzip stream of `size` zero bytes, made without holding them all.
std::string gzipped_zeros(std::size_t size) {
    z_stream z{};
    // A window of 15 bits plus 16 tells zlib to write a gzip header and trailer instead of its
    // own. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(std::size_t{1} << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    // Feeds one piece of input and drains the output. A completely filled buffer may mean more is
    // pending, so deflate is called again until it leaves room.
    auto pump = [&](std::size_t count, int flush) {
        // zlib's next_in may be declared without const; deflate only reads the input, so the
        // shared block of zeros stays intact and can be fed repeatedly.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(count);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    };
    // The strict comparison leaves between 1 byte and 1 MiB for the last call whenever size is not
    // zero. For 256 MiB + 1 this makes 256 full blocks, then one byte.
    for (; size > zeros.size(); size -= zeros.size()) pump(zeros.size(), Z_NO_FLUSH);
    // Z_FINISH must come once and last: it flushes what is pending and writes the gzip trailer.
    pump(size, Z_FINISH);
    deflateEnd(&z);
    return out;
}

// One progress call as it was received. The phase is an owned string because the callback gets a
// string_view that need not outlive the call.
struct Report {
    std::string phase;
    std::uint64_t current;
    std::uint64_t total;
};

// A test sets answer_ first, calls download(), then looks at the result, targets_ and reports_. A
// request that arrives while answer_ is empty would make the handler throw std::bad_function_call.
class ProviderDownload : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~ProviderDownload() { server_.stop(); }
    void SetUp() override {
        // Keeps values from the developer's own environment out of the tests.
        env_.unset("SCHEMATICS_CACHE_BASE");
        env_.unset("CREATEMOD_CACHE_BASE");
        // The server decodes "%2F" before matching, so one route takes every provider path.
        server_.http.Get(R"(/svc/providers/.*)",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             {
                                 // The lock covers only the push and is released before answer_
                                 // runs, so an answer that waits does not block targets().
                                 std::lock_guard lock(mutex_);
                                 // Records the target as sent, with escapes and query, so tests
                                 // can check the encoding that the decoded path would hide.
                                 targets_.push_back(req.target);
                             }
                             answer_(req, res);
                         });
        ASSERT_TRUE(server_.start());
        // The base address has a path of its own, so a request that dropped /svc would miss the
        // route.
        endpoints_.schematic_cache = server_.url("/svc");
    }

    // A 200 answer with the body and content type given.
    void answer_with(std::string body, std::string type = "application/octet-stream") {
        // The lambda owns the body and type, as it runs long after this function has returned.
        answer_ = [body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                   httplib::Response& res) {
            res.set_content(body, type);
        };
    }

    // The defaults name a combination the code accepts, so a test passes arguments only when they
    // matter to it.
    CoreResult<SchematicDownload> download(const std::string& provider = "createmod",
                                           const std::string& name = "castle",
                                           const std::string& format = "nbt") {
        return download_provider_schematic(
            endpoints_, provider, name, format, cancel_.get_token(),
            [this](std::string_view phase, std::uint64_t current, std::uint64_t total) {
                reports_.push_back({std::string(phase), current, total});
                // Requests the stop from inside the progress callback, which places the cancel
                // after the first block has been counted.
                if (cancel_after_first_) cancel_.request_stop();
            });
    }

    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

    // Gives "name | bytes" on success and the message on failure, so one comparison covers both.
    static std::string text_of(const CoreResult<SchematicDownload>& result) {
        if (!result) return result.error().message();
        return result->file_name + " | " + result->bytes;
    }

    test_kit::ScopedEnv env_;
    test_kit::LocalServer server_;
    platform::Endpoints endpoints_;
    std::function<void(const httplib::Request&, httplib::Response&)> answer_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    runtime::StopSource cancel_;
    bool cancel_after_first_ = false;
    std::vector<Report> reports_;
};

TEST_F(ProviderDownload, RefusalsSendNothing) {
    answer_with("NBT");
    struct Case {
        std::string provider, name, format, expected;
    };
    // Formats are matched per provider and by exact case, so "NBT" is refused where "nbt" is
    // accepted. An unknown provider gets the same wording as an unsupported format. The name ".."
    // is refused because it would act as a step up in the request path.
    const std::vector<Case> cases = {
        {"minecraft-schematics", "castle", "schem",
         "modpack error: Minecraft Schematics requires an account; use the browser download flow"},
        {"createmod", "castle", "schem", "modpack error: createmod does not provide .schem files"},
        {"createmod", "castle", "NBT", "modpack error: createmod does not provide .NBT files"},
        {"abfielder", "castle", "nbt", "modpack error: abfielder does not provide .nbt files"},
        {"other", "castle", "nbt", "modpack error: other does not provide .nbt files"},
        {"createmod", "..", "nbt", "remote request failed: invalid path segment '..'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider + "/" + c.name + "." + c.format);
        EXPECT_EQ(text_of(download(c.provider, c.name, c.format)), c.expected);
    }
    // The server would have answered, so empty lists show that the refusals happen before a
    // request goes out.
    EXPECT_TRUE(targets().empty());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ProviderDownload, AsksTheProviderAddressWithTheFormat) {
    answer_with("\x1f\x8b\x08 gzip bytes");
    // The slash in the name is sent as %2F, which keeps it a single path segment, while the file
    // name made from provider, name and format keeps it as written. The gzip bytes come back
    // unchanged, since no Content-Encoding was announced.
    EXPECT_EQ(text_of(download("abfielder", "big/house", "litematic")),
              "abfielder-big/house.litematic | \x1f\x8b\x08 gzip bytes");
    EXPECT_EQ(targets(),
              (std::vector<std::string>{"/svc/providers/abfielder/schematics/big%2Fhouse/download"
                                        "?format=litematic"}));
}

TEST_F(ProviderDownload, ErrorPages) {
    struct Case {
        std::string type, body;
        bool accepted;
    };
    // A JSON or HTML type is refused whatever the body holds, in any letter case and with
    // parameters. For other types an empty body is refused, as is one whose first byte after
    // spaces is <, { or [.
    const std::vector<Case> cases = {
        {"application/json", "NBT bytes", false},
        {"Text/HTML; charset=utf-8", "NBT bytes", false},
        {"application/octet-stream", "", false},
        {"application/octet-stream", " \t\r\n\f<html>", false},
        {"application/octet-stream", "\n{\"error\":1}", false},
        {"application/octet-stream", "[1]", false},
        {"application/octet-stream", "\x1f\x8b\x08\x00", true},
        // Only the five ASCII spaces are skipped before the first byte is judged.
        {"application/octet-stream", "\v<", true},
        {"text/plain", "plain bytes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + c.body);
        answer_with(c.body, c.type);
        const auto result = download();
        if (c.accepted) {
            ASSERT_TRUE(result) << result.error().message();
            EXPECT_EQ(result->bytes, c.body);
        } else {
            EXPECT_EQ(text_of(result),
                      "remote request failed: createmod returned an error page instead of a .nbt");
        }
    }
}

TEST_F(ProviderDownload, FileNameFromContentDisposition) {
    struct Case {
        std::string disposition, expected;
    };
    // The value runs from "filename=" to the next "filename=" or the end, is trimmed, and loses
    // quotes only at its two ends. So "a.nbt"; followed by a second filename gives a.nbt"; because
    // the semicolon shields the closing quote. An empty quoted name stays empty and directories
    // are kept. An upper-case FILENAME or a non-ASCII value gives the provider-name.format
    // fallback.
    const std::vector<Case> cases = {
        {"attachment; filename=\"Castle.NBT\"", "Castle.NBT"},
        {"attachment;filename=\t\"tabbed.nbt\"", "tabbed.nbt"},
        {"attachment; filename=plain.nbt", "plain.nbt"},
        {"attachment; filename=\"a.nbt\"; filename=\"b.nbt\"", "a.nbt\";"},
        {"attachment; filename=\"\"", ""},
        {"attachment; filename=\"dir/../x.nbt\"", "dir/../x.nbt"},
        {"attachment", "createmod-castle.nbt"},
        {"attachment; FILENAME=upper.nbt", "createmod-castle.nbt"},
        {"attachment; filename=\"Zo\xc3\xab.nbt\"", "createmod-castle.nbt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disposition);
        // Capturing c by reference works because the only request using this handler finishes
        // within the same iteration.
        answer_ = [&](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Disposition", c.disposition);
            res.set_content("NBT", "application/octet-stream");
        };
        const auto result = download();
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(result->file_name, c.expected);
    }
}

TEST_F(ProviderDownload, StatusAndConnectionFailures) {
    // 599 has no standard reason phrase, so the message carries the HTTP library's placeholder
    // text.
    for (const auto& [status, text] :
         std::vector<std::pair<int, std::string>>{{404, "404 Not Found"},
                                                  {500, "500 Internal Server Error"},
                                                  {599, "599 <unknown status code>"}}) {
        answer_ = [status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            // The body would be accepted with status 200, so the status alone causes the failure.
            res.set_content("NBT", "application/octet-stream");
        };
        EXPECT_EQ(text_of(download()),
                  "remote request failed: download createmod/castle -> " + text);
    }
    EXPECT_TRUE(reports_.empty());

    // With the server stopped there is no status to report. The error is still of kind Remote and
    // has to contain the address that was asked.
    server_.stop();
    const auto refused = download();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().is(CoreError::Kind::Remote));
    EXPECT_NE(refused.error().message().find(server_.url("/svc/providers/createmod/")),
              std::string::npos)
        << refused.error().message();
}

TEST_F(ProviderDownload, ReportsEachBlockAgainstTheAnnouncedLength) {
    std::string body(200'000, 'x');
    answer_with(body);
    const auto result = download();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->bytes, body);
    // Blocks hold at most 65,536 bytes, so three cover 196,608 of the 200,000 and a fourth is
    // needed. There may be more, as the network can deliver smaller pieces.
    ASSERT_GE(reports_.size(), 4u);
    std::uint64_t before = 0;
    for (const auto& report : reports_) {
        EXPECT_EQ(report.phase, "downloading");
        EXPECT_EQ(report.total, body.size());
        // current is a running total, so it must grow with each report, and the difference from
        // the previous one is the size of the block.
        EXPECT_GT(report.current, before);
        EXPECT_LE(report.current - before, 65'536u);
        before = report.current;
    }
    EXPECT_EQ(before, body.size());
}

TEST_F(ProviderDownload, NoAnnouncedLengthGivesATotalOfZero) {
    answer_ = [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [](std::size_t offset, httplib::DataSink& sink) {
                                             // The offset counts the bytes written so far: 1000
                                             // bytes go out at 0, 1000 and 2000, and at 3000
                                             // done() ends the chunked answer.
                                             if (offset >= 3000) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return sink.write(std::string(1000, 'n').data(), 1000);
                                         });
    };
    const auto result = download();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->bytes.size(), 3000u);
    ASSERT_FALSE(reports_.empty());
    for (const auto& report : reports_) EXPECT_EQ(report.total, 0u);
    // Only the final sum is checked, because chunks need not arrive as separate blocks.
    EXPECT_EQ(reports_.back().current, 3000u);
}

TEST_F(ProviderDownload, CancelWhileTheBodyArrives) {
    // The second block is held back until the first report has set the flag.
    answer_ = [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                // These five bytes trigger the first report, whose callback requests the stop.
                if (offset == 0) return sink.write("first", 5);
                // Polls in steps of 1 ms up to 10,000 times, so if the stop is never requested the
                // handler ends after ten seconds or a little more instead of hanging.
                for (int i = 0; i < 10'000 && !cancel_.stop_requested(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // The result is ignored because the client may already have closed the connection.
                sink.write("second", 6);
                sink.done();
                return true;
            });
    };
    cancel_after_first_ = true;
    const auto result = download();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(CoreError::Kind::Cancelled));
    EXPECT_EQ(result.error().message(), "the operation was cancelled");
    // The second block must not be reported: the cancel is noticed before its bytes are counted.
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].current, 5u);
}

TEST_F(ProviderDownload, CancelledBeforeStartStillAsks) {
    answer_with("NBT");
    // The stop is requested before the call, yet one request still reaches the server. The cancel
    // takes effect once the answer arrives, ahead of the first report.
    cancel_.request_stop();
    const auto result = download();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(CoreError::Kind::Cancelled));
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ProviderDownload, AnnouncedLengthPastTheCapIsRefused) {
    // Announces one byte more than the cap; the answer is refused at its head, so only a few
    // bytes are ever sent.
    answer_ = [](const httplib::Request&, httplib::Response& res) {
        // Giving a length makes the server send it as Content-Length, which is all the client
        // needs to refuse.
        res.set_content_provider(kDownloadCap + 1, "application/octet-stream",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // Returning false ends the transfer, so the handler does not
                                     // have to supply the rest of the announced bytes.
                                     if (offset > 0) return false;
                                     return sink.write("NBT", 3);
                                 });
    };
    EXPECT_EQ(text_of(download()),
              "remote request failed: download createmod/castle: larger than 256 MiB");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ProviderDownload, BodyPastTheCapIsRefusedAsItArrives) {
    // A compressed answer announces no length of its decoded body: the bytes are counted.
    const std::string bomb = gzipped_zeros(kDownloadCap + 1);
    answer_ = [&](const httplib::Request&, httplib::Response& res) {
        // The body is already compressed; the header makes the client decode it while receiving.
        res.set_header("Content-Encoding", "gzip");
        res.set_content(bomb, "application/octet-stream");
    };
    EXPECT_EQ(text_of(download()),
              "remote request failed: download createmod/castle: larger than 256 MiB");
    ASSERT_FALSE(reports_.empty());
    // The block that would cross the cap is refused before it is reported, so progress never shows
    // more than kDownloadCap.
    EXPECT_LE(reports_.back().current, kDownloadCap);
    // The Content-Length here describes the compressed bytes, so it is not passed on as the total.
    EXPECT_EQ(reports_.back().total, 0u);
}

}  // namespace
}  // namespace vexora
