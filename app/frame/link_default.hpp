#pragma once
// Taking the vexora:// default back from a user's desktop entry whose program is gone: a copy
// started from a checkout or an unpacked folder registers itself, and once deleted it would
// keep the links from the installed launcher.

#include <expected>
#include <filesystem>
#include <string>

namespace app {

// When the [Default Applications] of <config>/mimeapps.list names, for x-scheme-handler/vexora,
// an entry of <data>/applications whose Exec program (its first word, an absolute path) no
// longer exists: removes that entry file and that one line, every other byte of the list kept
// (written atomically), so that the system's entry answers again. Answers whether it did.
std::expected<bool, std::string> take_back_link_default(const std::filesystem::path& config_home,
                                                        const std::filesystem::path& data_home);

// The same for the current user's folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME and their defaults).
std::expected<bool, std::string> take_back_link_default();

}  // namespace app
