/*
 * Sends one real request from build_http_client to a local server and checks the User-Agent that
 * arrived, along with the client's limits and concurrency. The handler notes the header while it
 * serves the request, and the test compares it after the server has stopped.
 */
#include "modplatform/client/http_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "test_kit/local_server.hpp"
#include "vexora/build_config.hpp"

namespace modplatform {
namespace {

TEST(BuildHttpClient, EveryRequestCarriesThePackLibrarysUserAgent) {
    // The handler runs on a thread of the server, so the noted header is shared between threads
    // and needs the lock on both sides.
    std::mutex mutex;
    std::string agent;
    test_kit::LocalServer server;
    server.http.Get("/file.jar", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        agent = request.get_header_value("User-Agent");
        response.set_content("jar", "application/java-archive");
    });
    ASSERT_TRUE(server.start());

    // An optional lets the client be destroyed before the server is stopped, ahead of the end of
    // the scope.
    auto built = std::make_optional(build_http_client());
    EXPECT_EQ(built->concurrency, 16u);
    EXPECT_EQ(built->client.options().total_timeout, std::chrono::seconds(120));
    EXPECT_EQ(built->client.options().connect_timeout.count(), 0);
    platform::HttpRequest request;
    request.url = server.url("/file.jar");
    const auto response = built->client.send(request);
    // Dropping the client closes its kept-alive connection, so the server stops at once.
    built.reset();
    server.stop();

    // Asserted, since a failed response has no body to compare below.
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->body, "jar");
    std::lock_guard lock(mutex);
    EXPECT_EQ(agent, "VexoraLauncher/0.1 (+" + std::string(vexora::build::kProjectUrl) + ")");
}

}  // namespace
}  // namespace modplatform
