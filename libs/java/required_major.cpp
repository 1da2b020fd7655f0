/*
 * Maps a game version id to a Java major by its first two dot-separated parts.
 */
#include "java/required_major.hpp"

#include "java/decimal.hpp"

namespace java {

std::uint32_t required_java_major(std::string_view game_version) {
    const std::size_t first_dot = game_version.find('.');
    if (game_version.substr(0, first_dot) != "1") return 21;
    if (first_dot == std::string_view::npos) return 8;
    const std::string_view rest = game_version.substr(first_dot + 1);
    // Later parts are cut off: "1.20.4" leaves "20", which falls in the range for 17.
    const auto minor = parse_u32_decimal(rest.substr(0, rest.find('.')));
    if (!minor) return 8;
    if (*minor >= 21) return 21;
    if (*minor >= 18) return 17;
    if (*minor == 17) return 16;
    return 8;
}

}  // namespace java
