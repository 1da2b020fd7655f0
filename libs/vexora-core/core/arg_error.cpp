/*
 * Formats the two argument-failure texts; invalid_args takes the key before the command,
 * missing_key the command before the key, and both are string views, so a swap compiles.
 */
#include "vexora-core/core/arg_error.hpp"

#include <fmt/format.h>

namespace vexora {

std::string invalid_args(std::string_view key, std::string_view command, std::string_view message) {
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command, message);
}

std::string missing_key(std::string_view command, std::string_view key) {
    return fmt::format("command {} missing required key {}", command, key);
}

}  // namespace vexora
