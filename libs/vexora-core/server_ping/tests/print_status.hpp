#pragma once
// Test failures show a ServerStatus as its JSON.

#include <ostream>

#include "json/codec.hpp"
#include "vexora-core/server_ping/server_ping.hpp"

namespace vexora {

inline void PrintTo(const ServerStatus& status, std::ostream* out) {
    *out << json::to_text(status, json::Layout::Compact);
}

}  // namespace vexora
