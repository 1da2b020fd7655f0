#pragma once

#include <cstdint>
#include <string_view>

namespace java {

// The Java major a game version needs, read from its id alone: 1.17 needs 16, 1.18 to 1.20
// need 17, 1.21 and later, snapshots and ids of other forms need 21, older releases 8.
std::uint32_t required_java_major(std::string_view game_version);

}  // namespace java
