// The ping_server command: its argument, the resolver from the data folder's endpoints, the
// status as compact JSON.
#include "app/commands/servers.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

#include "app/testing/scratch_home.hpp"
#include "app/testing/test_doubles.hpp"
#include "platform/unique_fd.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"

namespace app {
namespace {

// As with other commands that do slow work, the handler returns a callable: "refused" means that
// the arguments were rejected, "err" that the work failed.
class PingServerCommand : public testing::ScratchHome {
protected:
    std::string call(const std::string& args) {
        auto value = json::parse_value(args);
        EXPECT_TRUE(value) << args;
        Args a("ping_server", *value, false);
        Services services{state_, events_, main_, workers_};
        auto work = ping_server_command(a, services);
        if (!work) return "refused " + work.error();
        auto r = (*work)();
        return r ? "ok " + *r : "err " + r.error();
    }

    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    Workers workers_;
};

TEST_F(PingServerCommand, LooksUpTheSrvRecordAtTheDohEndpointAndAnswersTheStatus) {
    // Bound but not listening: a connection to it is refused.
    platform::UniqueFd closed(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system pick a free port, and `getsockname` reads back which. The socket
    // stays open to the end of the test, so no other program can take the port.
    ASSERT_EQ(::bind(closed.get(), reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(closed.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    test_kit::LocalServer resolver;
    std::atomic<int> queries = 0;
    // Each query gets the same answer, but only one for the server's SRV name is counted. The
    // handler runs on the resolver's thread, hence the atomic. The record's data reads priority 0,
    // weight 5, the port and the target.
    resolver.http.Get("/dns-query", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("name") == "_minecraft._tcp.mc.example.org") ++queries;
        res.set_content(
            R"({"Answer":[{"type":33,"data":"0 5 )" + std::to_string(port) + R"( 127.0.0.1."}]})",
            "application/dns-json");
    });
    ASSERT_TRUE(resolver.start());
    std::filesystem::create_directories(data_);
    // Written after the start, because the resolver's address includes the port it was given.
    test_kit::write_file(data_ / "endpoints.json", R"({"doh": ")" + resolver.base() + R"("})");

    // A server that cannot be reached is still a successful command: the failure stands in the
    // status's "error", with the system's text and number. The refusal also shows that the port
    // from the SRV record was used.
    EXPECT_EQ(call(R"({"address":"mc.example.org"})"),
              "ok "
              R"({"online":false,"motd":"","version":null,"players_online":0,"players_max":0,)"
              R"("favicon":null,"ping_ms":0,"error":")" +
                  std::string(std::strerror(ECONNREFUSED)) + " (os error " +
                  std::to_string(ECONNREFUSED) + ")\"}");
    EXPECT_EQ(queries.load(), 1);
    // A number is not accepted as an address, even if it looks like a port.
    EXPECT_TRUE(call(R"({"address":25565})").starts_with("refused invalid args `address`"));
    EXPECT_TRUE(call(R"({})").starts_with("refused invalid args `address`"));
}

}  // namespace
}  // namespace app
