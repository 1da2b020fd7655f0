#pragma once
// What the launcher shows of a server's JSON status answer.

#include <expected>
#include <string>
#include <string_view>

#include "vexora-core/server_ping/server_ping.hpp"

namespace vexora {

// An online status from the answer's text (any JSON value: a root that is not an object has
// none of the keys), `ping_ms` left 0; the JSON reader's message when it does not parse.
std::expected<ServerStatus, std::string> read_status_answer(std::string_view text);

}  // namespace vexora
