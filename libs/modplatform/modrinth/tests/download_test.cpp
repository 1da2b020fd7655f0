/*
 * Exercises download_bytes_with_retry against a scripted local server, and verify_download_hash on
 * bytes in memory. A download test sets the answers for /file.jar, builds a Download on the fake,
 * runs it, and then looks at the result, the server's request count, the recorded waits or the
 * progress calls. Answers and stop hooks have to be in place before run(), which returns only when
 * the download has ended. The pauses are recorded instead of slept, so the 3 s of a fully retried
 * download (500 + 1000 + 1500 ms) cost no time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "fake_modrinth.hpp"
#include "modplatform/client/hash_hex.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;
using ::testing::ElementsAre;
using testing::FakeModrinth;
using ::testing::IsEmpty;
using ::testing::StartsWith;

struct ProgressCall {
    std::uint64_t downloaded;
    std::uint64_t total;
};

// A download of `path` on the fake, recording its progress calls.
struct Download {
    explicit Download(FakeModrinth& f) : fake(f) {}

    // Held by reference, so the fake has to outlive the download; the tests declare it first.
    FakeModrinth& fake;
    std::string path = "/file.jar";
    // run() takes its token from this source, so a stop requested before run() is already visible
    // to the first attempt.
    runtime::StopSource stop;
    std::vector<ProgressCall> progress;
    // Called after the progress call is recorded, so a hook that stops the download still leaves
    // that call in the list.
    std::function<void()> after_progress;

    PackResult<std::string> run() {
        return download_bytes_with_retry(fake.client, fake.server.base() + path, stop.get_token(),
                                         [this](const runtime::Progress& p) {
                                             progress.push_back({p.current, p.total});
                                             if (after_progress) after_progress();
                                         });
    }
};

// The letters depend on the position, so lost or swapped blocks change the text. 65536 % 26 is 16,
// so a second block of 64 KiB starts with 'q' and not with 'a'.
std::string bytes(std::size_t n) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>('a' + i % 26);
    return out;
}

// The framing decides how the server marks the end of the body: with a length, in chunks, or with
// a close before the announced length is reached.
Answer body_answer(std::string body, Answer::Framing framing = Answer::Framing::Length) {
    Answer a = Answer::json(std::move(body));
    a.framing = framing;
    return a;
}

TEST(Download, ANotFoundEndsAfterOneRequestWithoutPause) {
    FakeModrinth fake;
    Answer page = Answer::status_only(404);
    // The body is there to be ignored: had it been read as the file, a progress call would show
    // it.
    page.body = "<html>not here</html>";
    fake.server.answer("/file.jar", page);
    Download d(fake);
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), PackwizError::Kind::Network);
    EXPECT_EQ(result.error().text(), "download -> 404 Not Found");
    EXPECT_EQ(result.error().message(), "network error: download -> 404 Not Found");
    EXPECT_EQ(fake.server.count("/file.jar"), 1);
    EXPECT_THAT(fake.waits(), IsEmpty());
    // The error page is not read as the file.
    EXPECT_THAT(d.progress, IsEmpty());
}

TEST(Download, BusyAnswersAreRetriedWithGrowingPauses) {
    FakeModrinth fake;
    // Three busy answers are the most a download can survive; the fourth and last attempt gets the
    // body.
    fake.server.script("/file.jar", {Answer::status_only(503), Answer::status_only(503),
                                     Answer::status_only(503), body_answer("the body")});
    Download d(fake);
    auto result = d.run();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, "the body");
    EXPECT_EQ(fake.server.count("/file.jar"), 4);
    EXPECT_THAT(fake.waits(), ElementsAre(500, 1000, 1500));
}

TEST(Download, FourTooManyRequestsGiveTheLastStatus) {
    FakeModrinth fake;
    // The same answer is served to every request. Four requests have three pauses between them,
    // and none comes after the last.
    fake.server.answer("/file.jar", Answer::status_only(429));
    Download d(fake);
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "download -> 429 Too Many Requests");
    EXPECT_EQ(fake.server.count("/file.jar"), 4);
    EXPECT_THAT(fake.waits(), ElementsAre(500, 1000, 1500));
}

TEST(Download, ABodyCutShortIsTheClientsReadErrorAfterFourAttempts) {
    FakeModrinth fake;
    Answer cut = body_answer(bytes(600), Answer::Framing::CutShort);
    // 600 bytes are sent under an announced length of 1000, so the close comes 400 bytes too early
    // and must not pass for the end of the file.
    cut.announced = 1000;
    fake.server.answer("/file.jar", cut);
    Download d(fake);
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), PackwizError::Kind::Network);
    // The client reports the early close as a failed transfer, in its own words.
    EXPECT_THAT(result.error().text(), StartsWith("GET " + fake.server.base() + "/file.jar: "));
    EXPECT_EQ(fake.server.count("/file.jar"), 4);
    EXPECT_THAT(fake.waits(), ElementsAre(500, 1000, 1500));
}

TEST(Download, ABodyWithoutLengthReportsTotalZeroAndIsAccepted) {
    FakeModrinth fake;
    const std::string body = bytes(10'000);
    fake.server.answer("/file.jar", body_answer(body, Answer::Framing::Chunked));
    Download d(fake);
    auto result = d.run();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, body);
    ASSERT_FALSE(d.progress.empty());
    // Chunked framing announces no length, and zero is how the progress says that the total is
    // unknown. It must not be held against the received size.
    for (const auto& call : d.progress) EXPECT_EQ(call.total, 0u);
    EXPECT_EQ(d.progress.back().downloaded, body.size());
}

// The status is a success here, but a file of zero bytes is treated as a failed attempt and uses
// up the four tries like a busy answer.
TEST(Download, AnEmptyBodyIsRetriedAndNeverASuccess) {
    FakeModrinth fake;
    fake.server.answer("/file.jar", body_answer(""));
    Download d(fake);
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "download -> empty response body");
    EXPECT_EQ(fake.server.count("/file.jar"), 4);
    EXPECT_THAT(d.progress, IsEmpty());
}

TEST(Download, ProgressRisesToTheAnnouncedLength) {
    FakeModrinth fake;
    const std::string body = bytes(150'000);
    fake.server.answer("/file.jar", body_answer(body));
    Download d(fake);
    auto result = d.run();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, body);
    // 150000 bytes at no more than 65536 a read need at least three reads: 65536 + 65536 + 18928.
    ASSERT_GE(d.progress.size(), 3u);  // reads of at most 64 KiB
    std::uint64_t before = 0;
    for (const auto& call : d.progress) {
        EXPECT_EQ(call.total, 150'000u);
        // Strictly greater, so a read that brought nothing must not be reported, and the count
        // must not start again from zero.
        EXPECT_GT(call.downloaded, before);
        EXPECT_LE(call.downloaded - before, 64u * 1024u);
        before = call.downloaded;
    }
    EXPECT_EQ(d.progress.back().downloaded, 150'000u);
}

TEST(Download, ACancelDuringAPauseEndsBeforeTheNextRequest) {
    FakeModrinth fake;
    fake.server.answer("/file.jar", Answer::status_only(503));
    Download d(fake);
    fake.during_pause = [&] {
        // The wait is recorded before the hook runs, so a size of 2 means the second pause, the
        // one of 1000 ms, is under way.
        if (fake.waits().size() == 2) d.stop.request_stop();
    };
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is_cancelled());
    EXPECT_EQ(result.error().message(), "the operation was cancelled");
    // The pause ran to its end; the third attempt sent nothing.
    EXPECT_EQ(fake.server.count("/file.jar"), 2);
    EXPECT_THAT(fake.waits(), ElementsAre(500, 1000));
}

TEST(Download, ACancelBetweenReadsDropsThePartialBodyAndIsNotRetried) {
    FakeModrinth fake;
    fake.server.answer("/file.jar", body_answer(bytes(150'000)));
    Download d(fake);
    // The stop arrives inside the first progress call, when at most 64 KiB of the 150000 bytes
    // have been read, so there is more to read when it is noticed.
    d.after_progress = [&] { d.stop.request_stop(); };
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is_cancelled());
    // A second progress call would mean that reading went on after the stop; a second request or a
    // wait would mean that the cancel was taken for a retryable failure.
    EXPECT_EQ(d.progress.size(), 1u);
    EXPECT_EQ(fake.server.count("/file.jar"), 1);
    EXPECT_THAT(fake.waits(), IsEmpty());
}

TEST(Download, ACancelBeforeTheFirstAttemptSendsNothing) {
    FakeModrinth fake;
    fake.server.answer("/file.jar", body_answer("x"));
    Download d(fake);
    // The token is checked before the first request as well, not just between attempts, so the
    // server sees no request.
    d.stop.request_stop();
    auto result = d.run();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is_cancelled());
    EXPECT_THAT(fake.server.requests(), IsEmpty());
}

std::string upper(std::string text) {
    // toupper is undefined for negative values other than EOF, so the lambda takes the character
    // as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

TEST(VerifyDownloadHash, ComparesOneAlgorithmIgnoringCase) {
    const std::string bytes = "the downloaded bytes";
    const std::string sha512 = hash_hex("sha512", bytes);
    const std::string sha1 = hash_hex("sha1", bytes);
    const std::string wrong512 = hash_hex("sha512", "other bytes");
    struct Case {
        const char* name;
        std::optional<std::string> sha512;
        std::optional<std::string> sha1;
        bool accepted;
    };
    // A sha512 that is not empty decides alone, so a right sha1 cannot rescue a wrong one. The
    // sha1 counts only when the sha512 is absent or empty, and with neither hash the download is
    // accepted. The comparison covers the whole text: a prefix of 20 digits fails, and so does one
    // digit too many.
    const std::vector<Case> cases = {
        {"upper-case sha512 that matches", upper(sha512), std::nullopt, true},
        {"wrong sha512, right sha1", wrong512, sha1, false},
        {"empty sha512, right sha1", "", sha1, true},
        {"empty sha512, upper-case sha1", "", upper(sha1), true},
        {"only a wrong sha1", std::nullopt, hash_hex("sha1", "other"), false},
        {"neither hash", std::nullopt, std::nullopt, true},
        {"both empty", "", "", true},
        {"sha512 of the wrong length", sha512.substr(0, 20), sha1, false},
        {"sha512 with a trailing byte", sha512 + "0", std::nullopt, false},
    };
    for (const auto& c : cases) {
        ResolvedVersion version;
        version.sha512 = c.sha512;
        version.sha1 = c.sha1;
        const auto result = verify_download_hash(version, bytes);
        EXPECT_EQ(result.has_value(), c.accepted) << c.name;
        if (!result) {
            EXPECT_EQ(result.error(), "hash mismatch (corrupt download)") << c.name;
        }
    }
}

}  // namespace
}  // namespace modplatform
