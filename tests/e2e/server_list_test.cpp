// The server list and status commands through `vexora-harness dispatch`: list_servers on a
// servers.dat assembled byte by byte as the game writes it, server_icon for its rows,
// save_servers and the list read back, the featured instance that set-up seeds, a row that does
// not read, and ping_server's answer for an address where nothing listens.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

// NBT pieces, big-endian with 16-bit string lengths.
std::string u16(std::size_t n) { return {static_cast<char>(n >> 8), static_cast<char>(n & 0xff)}; }
std::string text_tag(const std::string& key, const std::string& value) {
    return "\x08" + u16(key.size()) + key + u16(value.size()) + value;
}
std::string byte_tag(const std::string& key, std::int8_t value) {
    return "\x01" + u16(key.size()) + key + std::string(1, static_cast<char>(value));
}
// A root with the game's name-less compound holding `servers`, each entry already encoded.
std::string servers_dat(const std::vector<std::string>& entries) {
    std::string out = std::string("\x0a\x00\x00\x09\x00\x07servers\x0a", 14);
    const auto n = static_cast<std::uint32_t>(entries.size());
    out += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
    for (const auto& e : entries) out += e + std::string(1, '\0');
    return out + std::string(1, '\0');
}

class ServerListCommands : public ModpackFixture {};

TEST_F(ServerListCommands, ListsSavesAndListsAgain) {
    const std::string id = make_instance("Servers");
    ASSERT_FALSE(id.empty());
    const fs::path file = game_dir(id) / "servers.dat";
    const std::string written = servers_dat({
        text_tag("ip", "mc.example.org") + text_tag("name", "Plain"),
        text_tag("name", "Icon") + text_tag("ip", "[::1]:25570") + text_tag("icon", "aWNvbg==") +
            byte_tag("acceptTextures", -1),
        text_tag("name", "Hidden") + text_tag("ip", "h.org") + byte_tag("hidden", 1),
        text_tag("name", "Yes") + text_tag("ip", "y.org") + byte_tag("acceptTextures", 1),
    });
    test_kit::write_file(file, written);
    test_kit::write_file(instance_dir(id) / "stars.json",
                         R"({"servers": ["Yes\u0001y.org", "Plain\u0001MC.example.org"]})");

    const Json rows = dispatch().ok("list_servers", {{"instanceId", id}});
    EXPECT_EQ(
        rows.dump(),
        R"([{"name":"Plain","ip":"mc.example.org","has_icon":false,"featured":false,"starred":false},)"
        R"({"name":"Icon","ip":"[::1]:25570","has_icon":true,"accept_textures":-1,"featured":false,"starred":false},)"
        R"({"name":"Yes","ip":"y.org","has_icon":false,"accept_textures":1,"featured":false,"starred":true}])");

    // The icon comes by itself, for the listed server that the row names.
    EXPECT_EQ(
        dispatch().ok("server_icon", {{"instanceId", id}, {"name", "Icon"}, {"ip", "[::1]:25570"}}),
        "aWNvbg==");
    EXPECT_EQ(dispatch().ok("server_icon",
                            {{"instanceId", id}, {"name", "Plain"}, {"ip", "mc.example.org"}}),
              Json(nullptr));
    EXPECT_EQ(dispatch().call("server_icon",
                              {{"instanceId", id}, {"name", "Hidden"}, {"ip", "h.org"}})["err"],
              "server 'Hidden' at 'h.org' is not in the server list of instance '" + id + "'");
    EXPECT_TRUE(dispatch()
                    .call("server_icon", {{"instanceId", id}, {"name", "Icon"}})["err"]
                    .get<std::string>()
                    .starts_with("invalid args `ip` for command `server_icon`"));

    EXPECT_EQ(dispatch().ok("save_servers", {{"instanceId", id}, {"servers", rows}}),
              Json(nullptr));
    EXPECT_EQ(dispatch().ok("list_servers", {{"instanceId", id}}), rows);
    // The rows as listed write the file back byte for byte: every entry keeps its keys in their
    // order (the icon the rows only name included), and the hidden one its place.
    EXPECT_EQ(test_kit::contents(file), written);
}

TEST_F(ServerListCommands, RowsThatDoNotReadWriteNothing) {
    const std::string id = make_instance("Bad rows");
    const fs::path file = game_dir(id) / "servers.dat";
    test_kit::write_file(file, servers_dat({text_tag("name", "Keep") + text_tag("ip", "k.org")}));
    const std::string before = test_kit::contents(file);
    const std::vector<Json> bad = {
        Json::array({{{"name", "No ip"}}}),
        Json::array({{{"name", "A"}, {"ip", "a"}, {"accept_textures", 128}}}),
        Json::object(),
    };
    for (const Json& servers : bad) {
        const Json reply =
            dispatch().call("save_servers", {{"instanceId", id}, {"servers", servers}});
        ASSERT_TRUE(reply.contains("err")) << reply.dump();
        EXPECT_TRUE(reply["err"].get<std::string>().starts_with(
            "invalid args `servers` for command `save_servers`: "))
            << reply.dump();
    }
    EXPECT_EQ(test_kit::contents(file), before);
    EXPECT_EQ(
        dispatch().call("save_servers", {{"instanceId", ".."}, {"servers", Json::array()}})["err"],
        "instance '..' was not found");
}

TEST_F(ServerListCommands, FeaturedInstanceAndUnknownIds) {
    EXPECT_EQ(dispatch().ok("list_servers", {{"instanceId", "nobody"}}), Json::array());
    EXPECT_EQ(dispatch().ok("list_servers", {{"instanceId", "../x"}}), Json::array());

    // The featured instance that set-up seeds, with its pack's server.
    const Json featured = dispatch().ok("list_servers", {{"instanceId", "vexora"}});
    ASSERT_EQ(featured.size(), 1u) << featured.dump();
    EXPECT_EQ(featured[0]["featured"], true);
    EXPECT_EQ(featured[0]["starred"], true);
    EXPECT_FALSE(featured[0].contains("icon"));
    const std::string ip = featured[0]["ip"];
    test_kit::write_file(game_dir("vexora") / "servers.dat",
                         servers_dat({text_tag("name", "Own") + text_tag("ip", " " + ip + ":25565"),
                                      text_tag("name", "Other") + text_tag("ip", "o.org")}));
    const Json merged = dispatch().ok("list_servers", {{"instanceId", "vexora"}});
    ASSERT_EQ(merged.size(), 2u) << merged.dump();
    EXPECT_EQ(merged[0]["featured"], true);
    EXPECT_EQ(merged[1]["name"], "Other");

    // Saving the merged list writes the file's rows only.
    dispatch().ok("save_servers", {{"instanceId", "vexora"}, {"servers", merged}});
    EXPECT_EQ(test_kit::contents(game_dir("vexora") / "servers.dat"),
              servers_dat({text_tag("name", "Other") + text_tag("ip", "o.org")}));
}

TEST_F(ServerListCommands, PingWhereNothingListens) {
    // A port that was free a moment ago: bound, read back and closed again.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    const std::string address = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    Json status = dispatch().ok("ping_server", {{"address", address}});
    ASSERT_TRUE(status.is_object()) << status.dump();
    ASSERT_TRUE(status["error"].is_string()) << status.dump();
    EXPECT_FALSE(status["error"].get<std::string>().empty());
    status["error"] = "E";
    EXPECT_EQ(status.dump(),
              R"({"online":false,"motd":"","version":null,"players_online":0,"players_max":0,)"
              R"("favicon":null,"ping_ms":0,"error":"E"})");
    EXPECT_TRUE(dispatch().call("ping_server", Json::object()).contains("err"));
}

}  // namespace
}  // namespace e2e
