#pragma once

#include <expected>
#include <string>

namespace platform {

// Opens a file, folder or address in the user's chosen program through xdg-open. Returns once
// xdg-open has started; it is not waited for, and is reaped in the background. The error
// tells why it could not be started.
std::expected<void, std::string> open_with_system(const std::string& target);

}  // namespace platform
