#pragma once
// Whether a text is an IP address as the system's own parser reads one.

#include <string_view>

namespace platform {

// An IPv4 address in dotted decimal or an IPv6 address (without brackets, no zone).
bool is_ip_address(std::string_view text);

}  // namespace platform
