#include "platform/ip_address.hpp"

#include <arpa/inet.h>

#include <string>

namespace platform {

bool is_ip_address(std::string_view text) {
    // The C interface would stop at a NUL byte and read a shorter text.
    if (text.find('\0') != std::string_view::npos) return false;
    const std::string copy(text);
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, copy.c_str(), buffer) == 1 ||
           ::inet_pton(AF_INET6, copy.c_str(), buffer) == 1;
}

}  // namespace platform
