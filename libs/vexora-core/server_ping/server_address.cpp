/*
 * Splits a typed server address into host and optional port, and tells whether an SRV lookup is
 * wanted: only for a host name without a port.
 */
#include "vexora-core/server_ping/server_address.hpp"

#include <algorithm>

#include "platform/ip_address.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after each digit, so the value cannot overflow however long the text is.
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

ServerAddress parse_server_address(std::string_view address) {
    const std::string_view a = trim_unicode(address);
    if (a.starts_with('[')) {
        if (const auto close = a.find(']', 1); close != std::string_view::npos) {
            ServerAddress out{std::string(a.substr(1, close - 1)), std::nullopt};
            const std::string_view rest = a.substr(close + 1);
            if (rest.starts_with(':')) out.port = parse_port(rest.substr(1));
            return out;
        }
    }
    // With more than one colon, as in the bare IPv6 address "::1", the whole text is the host. So
    // it is when the part after a single colon is no port: "host:abc" stays whole.
    if (std::count(a.begin(), a.end(), ':') == 1) {
        const auto colon = a.find(':');
        if (auto port = parse_port(a.substr(colon + 1)))
            return {std::string(a.substr(0, colon)), port};
    }
    return {std::string(a), std::nullopt};
}

bool is_ip_literal(std::string_view host) { return platform::is_ip_address(host); }

bool wants_srv_lookup(const ServerAddress& address) {
    return !address.port && !is_ip_literal(address.host);
}

}  // namespace vexora
