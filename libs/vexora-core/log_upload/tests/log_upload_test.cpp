/*
 * Runs upload_latest_log against a local HTTP server and checks both what the service receives and
 * what the caller gets back. Most tests call serve, which registers one reply, starts the server
 * and writes its address to endpoints.json, then write a log at log_path and call upload, which
 * loads the endpoints afresh each time. The handler records every request under a mutex, because
 * it runs on the server's threads while the test runs on its own. Tests that need changing replies
 * or a stopped server do serve's steps themselves.
 */
#include "vexora-core/log_upload/log_upload.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "json/codec.hpp"
#include "platform/browser_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/game_log.hpp"
#include "vexora/build_config.hpp"

namespace vexora {
namespace {

// The body keeps the form encoding as it arrived, while content and fields come from the server's
// parsing, so the encoding and its meaning can be checked apart.
struct Received {
    std::string method;
    std::string path;
    std::string content_type;
    std::string user_agent;
    std::string body;
    std::string content;  // the form field, decoded by the server
    std::size_t fields = 0;
};

// A log-paste service that answers every upload with one fixed reply.
class LogUpload : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~LogUpload() { server_.stop(); }
    // The reply is captured by value because the handler outlives this call. A failed ASSERT_TRUE
    // returns from serve only, not from the test that called it.
    void serve(int status, std::string body, std::string type = "application/json") {
        server_.http.Post("/1/log", [this, status, body, type](const httplib::Request& req,
                                                               httplib::Response& res) {
            std::lock_guard lock(mutex_);
            received_.push_back({req.method, req.path, req.get_header_value("Content-Type"),
                                 req.get_header_value("User-Agent"), req.body,
                                 req.get_param_value("content"), req.params.size()});
            res.status = status;
            res.set_content(body, type);
        });
        ASSERT_TRUE(server_.start());
        test_kit::write_file(dir_.path() / "endpoints.json",
                             R"({"logpaste_api": ")" + server_.base() + R"("})");
    }

    // The result of game_dir is dereferenced unchecked, so the id has to be one it accepts.
    std::filesystem::path log_path(std::string_view id = "pack") const {
        return *game_dir(dir_.path(), id) / "logs" / "latest.log";
    }

    CoreResult<LogUploadResult> upload(std::string_view id = "pack") {
        return upload_latest_log(CoreContext{.data_dir = dir_.path()},
                                 platform::load_endpoints(dir_.path()), id);
    }

    // Returns a copy made under the lock, so the test can go through it while the server is still
    // running.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    test_kit::TempDir dir_;
    // Declared before the mutex and the list, so it is destroyed after them; that is why the
    // destructor has to stop it explicitly.
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::vector<Received> received_;
};

TEST_F(LogUpload, SendsTheLogAsTheOneFormFieldAndAnswersThePaste) {
    // The reply has an error text next to success true, and an unknown key; neither may change the
    // result.
    serve(
        200,
        R"({"success":true,"id":"Ab3","url":"https://paste.example/Ab3","raw":"https://raw.example/Ab3","error":"ignored","extra":1})");
    // The literal is split because a hex escape takes in every hex digit after it: the e would
    // otherwise become part of \x9f.
    const std::string text =
        "[12:00] Done (1.5s)! a=b&c+d\r\nStra\xc3\x9f"
        "e \xe2\x9c\x93\n";
    test_kit::write_file(log_path(), text);

    auto result = upload();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result,
              (LogUploadResult{"Ab3", "https://paste.example/Ab3", "https://raw.example/Ab3"}));
    // With the whole log sent there is no start, and the key is left out rather than written as
    // null.
    EXPECT_EQ(json::to_text(*result, json::Layout::Compact),
              R"({"id":"Ab3","url":"https://paste.example/Ab3","raw":"https://raw.example/Ab3"})");

    const auto sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/1/log");
    EXPECT_EQ(sent[0].content_type, "application/x-www-form-urlencoded");
    EXPECT_EQ(sent[0].user_agent, platform::kBrowserUserAgent);
    // The text's own =, & and + must arrive as %3D, %26 and %2B; left bare, the & would split the
    // field in two and the + would be decoded as a space.
    EXPECT_EQ(
        sent[0].body,
        "content=%5B12%3A00%5D+Done+%281.5s%29%21+a%3Db%26c%2Bd%0D%0AStra%C3%9Fe+%E2%9C%93%0A");
    EXPECT_EQ(sent[0].fields, 1u);
    EXPECT_EQ(sent[0].content, text);
}

TEST_F(LogUpload, AnEmptyLogIsSentAsAnEmptyField) {
    // Only success is required in a reply, so the missing url and raw come out as empty strings.
    serve(200, R"({"success":true,"id":"e"})");
    test_kit::write_file(log_path(), "");
    auto result = upload();
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, (LogUploadResult{"e", "", ""}));
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].body, "content=");
}

TEST_F(LogUpload, ALongLogGoesUpAsTheWindowOfAReadAndTheAnswerSaysWhereItStarts) {
    serve(200, R"({"success":true,"id":"w","url":"u","raw":"r"})");
    // A first line longer than the window leaves out; the game is still writing a character.
    const std::string rest =
        "[12:00:01] [main/INFO]: Stra\xc3\x9f"
        "e\n";
    // As long as the whole window, so with the text after it this line cannot fit and has to be
    // dropped whole.
    const std::string first(kLogWindow, '=');
    // The last two bytes begin a three-byte character that never ends; they must not be sent.
    test_kit::write_file(log_path(), first + "\n" + rest + "\xe2\x9c");
    auto result = upload();
    ASSERT_TRUE(result) << result.error().message();
    // The first line takes 8388608 bytes and its newline one more, so the text sent starts at
    // offset 8388609.
    EXPECT_EQ(*result, (LogUploadResult{"w", "u", "r", kLogWindow + 1}));
    EXPECT_EQ(json::to_text(*result, json::Layout::Compact),
              R"({"id":"w","url":"u","raw":"r","start":8388609})");
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].content, rest);
}

TEST_F(LogUpload, TheServiceReplyDecidesTheFailureWhateverTheStatus) {
    const std::string host(vexora::build::kLogPasteHost);
    const std::string decode = "remote request failed: decode " + host + ": ";
    struct Case {
        int status;
        std::string body;
        std::string expected;  // the whole message, or its beginning for decode failures
    };
    // An empty error text still counts as given and leaves the message bare after its prefix,
    // while a missing or null one falls back to the host's own text. A missing, repeated or
    // mistyped success and a numeric id all fail as decode errors.
    const std::vector<Case> cases = {
        {400, R"({"success":false,"error":"Required POST argument 'content' is empty."})",
         "remote request failed: Required POST argument 'content' is empty."},
        {500, R"({"success":false,"error":"Server error"})", "remote request failed: Server error"},
        {200, R"({"success":false,"error":""})", "remote request failed: "},
        {200, R"({"success":false})", "remote request failed: " + host + " upload failed"},
        {200, R"({"success":false,"error":null})",
         "remote request failed: " + host + " upload failed"},
        {200, "<html><body>Bad gateway</body></html>", decode},
        {502, "<html><body>Bad gateway</body></html>", decode},
        {200, R"({"id":"x","url":"u","raw":"r"})", decode},
        {200, R"({"success":true,"success":true,"id":"x"})", decode},
        {200, R"({"success":"yes"})", decode},
        {200, R"({"success":true,"id":7})", decode},
    };
    std::size_t next = 0;
    // The handler reads next by reference, so the loop below picks the reply. That works because
    // upload blocks until its answer is in, and next moves on only afterwards.
    server_.http.Post("/1/log", [&](const httplib::Request&, httplib::Response& res) {
        res.status = cases[next].status;
        res.set_content(cases[next].body, "application/json");
    });
    ASSERT_TRUE(server_.start());
    test_kit::write_file(dir_.path() / "endpoints.json",
                         R"({"logpaste_api": ")" + server_.base() + R"("})");
    test_kit::write_file(log_path(), "log\n");
    for (next = 0; next < cases.size(); ++next) {
        const Case& c = cases[next];
        SCOPED_TRACE(c.body);
        auto result = upload();
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().is(CoreError::Kind::Remote));
        // What follows the prefix is the reader's own wording, so only the beginning is compared,
        // and the size check makes sure that some reason is given.
        if (c.expected == decode) {
            EXPECT_TRUE(result.error().message().starts_with(decode)) << result.error().message();
            EXPECT_GT(result.error().message().size(), decode.size());
        } else {
            EXPECT_EQ(result.error().message(), c.expected);
        }
    }
}

TEST_F(LogUpload, AnUnreadableLogFailsWithItsPathAndSendsNothing) {
    serve(200, R"({"success":true,"id":"never"})");
    std::filesystem::create_directories(*game_dir(dir_.path(), "fresh"));  // never started: no logs
    // These last two bytes can never occur in UTF-8, so the file exists but cannot be read as
    // text.
    test_kit::write_file(log_path("binary"), std::string("ok\xff\xfe", 4));
    for (const std::string id : {"missing", "fresh", "binary"}) {
        SCOPED_TRACE(id);
        auto result = upload(id);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().is(CoreError::Kind::Io));
        EXPECT_TRUE(
            result.error().message().starts_with("i/o error on " + log_path(id).string() + ": "))
            << result.error().message();
    }
    // The server was up and ready to accept, so an empty list shows that the log is read before
    // any request is made.
    EXPECT_TRUE(received().empty());
}

TEST_F(LogUpload, AServiceThatCannotBeReachedIsARemoteFailure) {
    ASSERT_TRUE(server_.start());
    // Taken while the server runs; once it has stopped, the address is well formed but nothing
    // answers there.
    const std::string base = server_.base();
    server_.stop();
    test_kit::write_file(dir_.path() / "endpoints.json", R"({"logpaste_api": ")" + base + R"("})");
    test_kit::write_file(log_path(), "log\n");
    auto result = upload();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(CoreError::Kind::Remote));
    EXPECT_TRUE(result.error().message().starts_with("remote request failed: "))
        << result.error().message();
}

}  // namespace
}  // namespace vexora
