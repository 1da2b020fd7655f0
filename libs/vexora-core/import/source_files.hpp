#pragma once
// Reading the other launchers' files: never an error, never a hang. What is not a regular file
// (after following links) is not read, so a FIFO in their folders cannot stop the search.

#include <filesystem>
#include <optional>
#include <string>

namespace vexora::import_detail {

bool is_folder(const std::filesystem::path& path);
bool is_regular(const std::filesystem::path& path);
// The bytes of a regular file, or none.
std::optional<std::string> read_regular_file(const std::filesystem::path& path);
// The file as UTF-8 text, or none when it cannot be read or is not valid UTF-8.
std::optional<std::string> read_text_file(const std::filesystem::path& path);

}  // namespace vexora::import_detail
