/*
 * Checks how a typed address splits into host and port, and which results call for an SRV lookup.
 * The main test runs a table through parse_server_address and passes each result on to
 * wants_srv_lookup; the other tests is_ip_literal on its own.
 */
#include "vexora-core/server_ping/server_address.hpp"

#include <gtest/gtest.h>

namespace vexora {
namespace {

struct AddressCase {
    std::string_view address;
    std::string host;
    std::optional<std::uint16_t> port;
    bool srv;  // looked up as an SRV record first
};

TEST(ServerAddress, ReadsHostsPortsAndBracketsAndDecidesOnTheSrvLookup) {
    // "a:1:2" has more than one colon and stays whole, whereas "[abc:25570" has one and is split
    // although its bracket never closes. "[fe80::1" keeps its bracket, so it is no address literal
    // and is looked up like a name.
    const AddressCase cases[] = {
        {"mc.example.org", "mc.example.org", std::nullopt, true},
        {"mc.example.org:25565", "mc.example.org", 25565, false},
        {"  mc.example.org:+80\u3000", "mc.example.org", 80, false},
        {"127.0.0.1", "127.0.0.1", std::nullopt, false},
        {"127.0.0.1:25570", "127.0.0.1", 25570, false},
        {"::1", "::1", std::nullopt, false},
        {"[::1]:25570", "::1", 25570, false},
        {"[::1]", "::1", std::nullopt, false},
        {"[::1]x", "::1", std::nullopt, false},
        {"[::1]:99999", "::1", std::nullopt, false},
        {"[play.example.org]", "play.example.org", std::nullopt, true},
        // A port that does not read leaves the whole text as the host.
        {"host:99999", "host:99999", std::nullopt, true},
        {"host:", "host:", std::nullopt, true},
        {"host:+", "host:+", std::nullopt, true},
        {"host:-1", "host:-1", std::nullopt, true},
        {"host:0x10", "host:0x10", std::nullopt, true},
        {"a:1:2", "a:1:2", std::nullopt, true},
        {"[abc:25570", "[abc", 25570, false},
        {"[fe80::1", "[fe80::1", std::nullopt, true},
        {"host:065535", "host", 65535, false},
    };
    for (const auto& c : cases) {
        const ServerAddress parsed = parse_server_address(c.address);
        EXPECT_EQ(parsed, (ServerAddress{c.host, c.port})) << c.address;
        // Asked of the parsed result, not the typed text: "[::1]:99999" loses its port but is
        // still a literal, so no lookup follows.
        EXPECT_EQ(wants_srv_lookup(parsed), c.srv) << c.address;
    }
}

TEST(ServerAddress, KnowsAddressLiterals) {
    EXPECT_TRUE(is_ip_literal("10.0.0.1"));
    EXPECT_TRUE(is_ip_literal("2001:db8::1"));
    EXPECT_FALSE(is_ip_literal("10.0.0"));
    EXPECT_FALSE(is_ip_literal("localhost"));
    // The explicit length of 11 carries the zero byte and the "x" into the view; without it the
    // text would end as a valid 127.0.0.1.
    EXPECT_FALSE(is_ip_literal(std::string_view("127.0.0.1\0x", 11)));
}

}  // namespace
}  // namespace vexora
