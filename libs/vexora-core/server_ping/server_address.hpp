#pragma once
// How a server address from the server list reads: a host, a host and a port, or an IPv6 address
// in brackets with an optional port.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexora {

inline constexpr std::uint16_t kDefaultGamePort = 25565;

struct ServerAddress {
    std::string host;
    std::optional<std::uint16_t> port;  // none: an SRV lookup may give one, else the default
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// Decimal digits with an optional leading "+", at most 65535.
std::optional<std::uint16_t> parse_port(std::string_view text);

// The address trimmed of Unicode white space; a port that does not read leaves the whole text
// as the host (outside brackets) or is ignored (after brackets).
ServerAddress parse_server_address(std::string_view address);

bool is_ip_literal(std::string_view host);

// An address without a port whose host is a name is first looked up as an SRV record.
bool wants_srv_lookup(const ServerAddress& address);

}  // namespace vexora
