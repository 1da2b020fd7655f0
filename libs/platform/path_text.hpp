#pragma once
// A path as the text that records, answers and messages carry (UTF-8), and back. The one
// conversion between the two: a path's own narrow form is the system's code page on Windows,
// not UTF-8, so neither `path::string()` nor a `path` built from a `std::string` is used for
// text.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path's UTF-8 form. On Linux that is the name's own bytes, whatever they are.
std::string path_text(const std::filesystem::path& path);

// The path that UTF-8 text names.
std::filesystem::path path_from_text(std::string_view text);

}  // namespace platform
