#pragma once
// The answer to a version or help request, given before the application starts.

#include <optional>
#include <string>
#include <vector>

namespace app {

// The version text: product name, one blank, version, line feed.
std::string version_text();

// The help text: the commands the command palette understands, one per line.
std::string help_text();

// The text to print for `args` (the arguments after the program path), or nullopt when the
// command line is for the application. Only the first argument counts, matched exactly.
std::optional<std::string> precheck_output(const std::vector<std::string>& args);

}  // namespace app
