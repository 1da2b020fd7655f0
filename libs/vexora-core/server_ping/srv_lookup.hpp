#pragma once
// The _minecraft._tcp SRV record of a host, asked of a DNS-over-HTTPS resolver in its JSON form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexora {

struct SrvTarget {
    std::string host;  // without trailing dots
    std::uint16_t port = 0;
    friend bool operator==(const SrvTarget&, const SrvTarget&) = default;
};

// The first usable SRV record of a resolver's JSON answer; priority and weight are not looked at.
std::optional<SrvTarget> srv_target_from_answer(std::string_view body);

// GET {doh_base}/dns-query?name=_minecraft._tcp.{host}&type=SRV with a 4-second limit. Any
// failure gives nothing: the caller then uses the host itself on the default port.
std::optional<SrvTarget> lookup_srv(std::string_view host, std::string_view doh_base);

}  // namespace vexora
