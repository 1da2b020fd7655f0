// The whole ping against fake game servers and a fake DNS-over-HTTPS resolver on loopback.
#include "vexora-core/server_ping/server_ping.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/tcp_connection.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/server_ping/tests/fake_game_server.hpp"
#include "vexora-core/server_ping/tests/print_status.hpp"

namespace vexora {
namespace {

using testing::FakeGameServer;
using testing::status_packet;
using testing::varint;

// The bytes a client sends for host and port: the handshake (id 00, protocol -1, the host, the
// port big-endian, next state 1), then the status request 01 00.
std::string expected_hello(std::string_view host, std::uint16_t port) {
    // The length is needed because the first byte is zero. After the id come five VarInt bytes:
    // four carry 28 bits of the protocol number and 0F the last four.
    std::string body("\x00\xFF\xFF\xFF\xFF\x0F", 6);
    body += static_cast<char>(host.size());
    body += host;
    body += static_cast<char>(port >> 8);
    body += static_cast<char>(port & 0xFF);
    body += '\x01';
    return static_cast<char>(body.size()) + body + std::string("\x01\x00", 2);
}

// Compared as a whole with the ping's result, so a failure must also leave the other fields,
// `ping_ms` included, at their defaults.
ServerStatus offline(std::string error) {
    ServerStatus status;
    status.error = std::move(error);
    return status;
}

// What the resolver saw of one request, with the parameters already percent-decoded.
struct Query {
    std::string name;
    std::string type;
    std::string accept;
};

// A resolver that answers every query with one body (and a status the ping does not examine).
class FakeResolver {
public:
    explicit FakeResolver(std::string body, int status = 200) {
        // The handler is registered before the server starts. It runs on a server thread, so the
        // list is shared with the test under the mutex.
        server_.http.Get("/dns-query", [this, body, status](const httplib::Request& req,
                                                            httplib::Response& res) {
            std::lock_guard lock(mutex_);
            queries_.push_back({req.get_param_value("name"), req.get_param_value("type"),
                                req.get_header_value("accept")});
            res.status = status;
            res.set_content(body, "application/dns-json");
        });
        started_ = server_.start();
    }
    // Stopped before the members its handlers use go away.
    ~FakeResolver() { server_.stop(); }
    bool started() const { return started_; }
    std::string base() const { return server_.base(); }
    std::vector<Query> queries() {
        // Returns a copy made under the lock, so the test can look at it while the server still
        // runs.
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    // Declared first and so destroyed last, after the mutex and the list. Without the stop in the
    // destructor a late handler could still touch them.
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::vector<Query> queries_;
    bool started_ = false;
};

constexpr std::string_view kStatus =
    R"({"version":{"name":"§aPaper 1.21","protocol":767},"players":{"max":20,"online":3},)"
    R"("description":{"text":"A","color":"gold","bold":true,"extra":[{"text":"B","bold":false}]},)"
    R"("favicon":"data:image/png;base64,iVBORw0KGgo="})";

TEST(ServerPing, AsksAServerWithAPortDirectlyAndReportsItsStatus) {
    FakeResolver resolver(R"({"Answer":[]})");
    // The answer's packet id is not looked at.
    FakeGameServer game(status_packet(kStatus, '\x07'));
    ASSERT_TRUE(resolver.started() && game.start());

    // The blanks on both sides check that the address is trimmed before its port is read.
    const ServerStatus status =
        ping_game_server(" 127.0.0.1:" + std::to_string(game.port()) + " ", resolver.base());
    EXPECT_EQ(status.error, std::nullopt);
    EXPECT_TRUE(status.online);
    EXPECT_EQ(status.motd, "§r§6§lA§r§6B");
    EXPECT_EQ(status.version, "Paper 1.21");
    EXPECT_EQ(status.players_online, 3);
    EXPECT_EQ(status.players_max, 20);
    EXPECT_EQ(status.favicon, "data:image/png;base64,iVBORw0KGgo=");
    // Only an upper bound, since the time varies and may well be 0 on loopback.
    EXPECT_LT(status.ping_ms, 5000u);
    // received() joins the server's thread, so it is called after the ping, when the connection is
    // over.
    EXPECT_EQ(game.received(), expected_hello("127.0.0.1", game.port()));
    EXPECT_TRUE(resolver.queries().empty());
}

TEST(ServerPing, ABracketedIpv6AddressConnectsWithoutAnSrvLookup) {
    FakeResolver resolver(R"({"Answer":[]})");
    FakeGameServer game(status_packet(R"({"description":"v6"})"));
    ASSERT_TRUE(resolver.started());
    // A machine without IPv6 loopback skips the test rather than failing it.
    if (!game.start(AF_INET6)) GTEST_SKIP() << "no ::1 on this machine";

    const ServerStatus status =
        ping_game_server("[::1]:" + std::to_string(game.port()), resolver.base());
    EXPECT_EQ(status.error, std::nullopt);
    EXPECT_EQ(status.motd, "v6");
    EXPECT_EQ(game.received(), expected_hello("::1", game.port()));
    EXPECT_TRUE(resolver.queries().empty());
}

TEST(ServerPing, AHostWithoutAPortGoesWhereItsSrvRecordPoints) {
    // The game server starts before the resolver is built, because its port goes into the SRV
    // record the resolver answers with.
    FakeGameServer game(status_packet(R"({"description":"via srv"})"));
    ASSERT_TRUE(game.start());
    // The status code is not examined; the first record is not SRV.
    FakeResolver resolver(R"({"Status":0,"Answer":[{"type":5,"data":"alias.example.org."},)"
                          R"({"type":33,"data":"0 5 )" +
                              std::to_string(game.port()) + R"( 127.0.0.1."}]})",
                          503);
    ASSERT_TRUE(resolver.started());

    const ServerStatus status = ping_game_server("mc.example.org", resolver.base());
    EXPECT_EQ(status.error, std::nullopt);
    EXPECT_EQ(status.motd, "via srv");
    // The handshake names the SRV target and port.
    EXPECT_EQ(game.received(), expected_hello("127.0.0.1", game.port()));
    const auto queries = resolver.queries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].name, "_minecraft._tcp.mc.example.org");
    EXPECT_EQ(queries[0].type, "SRV");
    EXPECT_EQ(queries[0].accept, "application/dns-json");
}

// 99999 is above 65535, so the colon and digits stay in the host. The result counts as a name
// without a port and is looked up once; the reply has no "Answer" array, and resolving the host
// itself then fails.
TEST(ServerPing, APortThatDoesNotReadIsPartOfTheHostWhichThenDoesNotResolve) {
    FakeResolver resolver(R"({"Status":3})");
    ASSERT_TRUE(resolver.started());

    const ServerStatus status = ping_game_server("nowhere.invalid:99999", resolver.base());
    EXPECT_FALSE(status.online);
    EXPECT_TRUE(status.error && !status.error->empty());
    const auto queries = resolver.queries();
    ASSERT_EQ(queries.size(), 1u);
    // The colon is sent as "%3A" and arrives decoded.
    EXPECT_EQ(queries[0].name, "_minecraft._tcp.nowhere.invalid:99999");
}

// `reply` is the raw bytes sent before the server closes, not necessarily a whole packet.
struct BadAnswer {
    std::string name;
    std::string reply;
    std::string error;
};

TEST(ServerPing, AnAnswerThatDoesNotReadGivesTheOfflineStatusWithItsReason) {
    // With its two quotes the text is exactly 0x200000 = 2097152 bytes; the second row below
    // announces one byte more.
    const std::string max_text = "\"" + std::string(0x200000 - 2, 'a') + "\"";
    // The leading 05 00 or 14 00 stand in the skipped length and id. The overlong strings are
    // announced but not sent, so their error must come from the length alone. The cut one promises
    // 16 bytes and delivers 6. In the UTF-8 row 16 bytes precede C3, hence index 16, and in the
    // last row "}" is the twelfth character.
    const BadAnswer cases[] = {
        {"varint past five bytes", "\xFF\xFF\xFF\xFF\xFF", "varint too long"},
        {"string longer than allowed", std::string("\x05\x00", 2) + varint(0x200001),
         "bad string length"},
        {"negative string length", std::string("\x05\x00", 2) + varint(0xFFFFFFFF),
         "bad string length"},
        {"closed in the middle", std::string("\x14\x00", 2) + varint(16) + "{\"desc",
         "failed to fill whole buffer"},
        {"closed before answering", "", "failed to fill whole buffer"},
        {"not UTF-8", status_packet("{\"description\":\"\xC3\x28\"}"),
         "invalid utf-8 sequence of 1 bytes from index 16"},
        {"not JSON", status_packet("{\"players\":}"), "expected value at line 1 column 12"},
    };
    for (const auto& c : cases) {
        FakeGameServer game(c.reply);
        ASSERT_TRUE(game.start());
        // The address has a port, so the resolver base plays no part.
        const ServerStatus status =
            ping_game_server("127.0.0.1:" + std::to_string(game.port()), "");
        EXPECT_EQ(status, offline(c.error)) << c.name;
        // The request must have gone out complete even though the answer is bad.
        EXPECT_EQ(game.received(), expected_hello("127.0.0.1", game.port())) << c.name;
    }
    // The longest text accepted.
    FakeGameServer game(status_packet(max_text));
    ASSERT_TRUE(game.start());
    EXPECT_TRUE(ping_game_server("127.0.0.1:" + std::to_string(game.port()), "").online);
}

// Takes about five seconds, the ping's own read limit. The fake server waits up to ten, so the
// client is the one that gives up first.
TEST(ServerPing, AServerThatNeverAnswersTimesOutWithTheSystemsMessage) {
    FakeGameServer game("", FakeGameServer::Mode::Silent);
    ASSERT_TRUE(game.start());
    const ServerStatus status = ping_game_server("127.0.0.1:" + std::to_string(game.port()), "");
    // EAGAIN is what a blocking socket reports when its receive time-out runs out.
    EXPECT_EQ(status, offline(platform::os_error_text(EAGAIN)));
}

}  // namespace
}  // namespace vexora
