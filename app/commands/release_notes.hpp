#pragma once
// The release notes of a launcher version, for the front end.

#include "app/frame/command.hpp"

namespace app {

// `version` (optional; absent or null: the newest release): the notes as Markdown text.
std::expected<BlockingWork, std::string> release_changelog_command(const Args& args,
                                                                   Services& services);

}  // namespace app
