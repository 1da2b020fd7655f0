/*
 * Sends one request to a local server and checks what arrived there, then the client's settings:
 * exactly one User-Agent header, the browser's, and a total limit of 15 seconds.
 */
#include "platform/browser_client.hpp"

#include <gtest/gtest.h>

#include "test_kit/local_server.hpp"

namespace platform {
namespace {

TEST(BrowserClient, SendsOnlyTheBrowsersAgentWithinItsLimit) {
    test_kit::LocalServer server;
    std::string agents;
    server.http.Get("/page", [&](const httplib::Request& req, httplib::Response& res) {
        // Collects every User-Agent header, each closed by "|", so a second one sent beside the
        // browser's would show up in the comparison.
        for (auto [it, end] = req.headers.equal_range("User-Agent"); it != end; ++it)
            agents += it->second + "|";
        res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.start());
    HttpClient client = browser_http_client();
    auto got =
        client.send({.method = "GET", .url = server.url("/page"), .headers = {}, .body = {}});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->body, "ok");
    EXPECT_EQ(agents, std::string(kBrowserUserAgent) + "|");
    EXPECT_EQ(client.options().total_timeout, std::chrono::seconds(15));
    // The agent is not kept among the default headers, where it could be sent a second time.
    EXPECT_TRUE(client.options().headers.empty());
}

}  // namespace
}  // namespace platform
