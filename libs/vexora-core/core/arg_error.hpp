#pragma once
// The standard failure texts of a command whose arguments cannot be read.

#include <string>
#include <string_view>

namespace vexora {

// "invalid args `{key}` for command `{command}`: {message}"
std::string invalid_args(std::string_view key, std::string_view command, std::string_view message);
// "command {command} missing required key {key}"
std::string missing_key(std::string_view command, std::string_view key);

}  // namespace vexora
