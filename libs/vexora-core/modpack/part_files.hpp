#pragma once
// Hand-downloaded files checked before use, and whole files stored through a part file.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vexora {

// Nothing when the file is usable, else the message for the user: empty, not the expected
// SHA-1 (case ignored), or (for a ".zip" or ".jar" name, case ignored) not a whole zip.
std::optional<std::string> check_manual_download(std::string_view bytes, std::string_view name,
                                                 const std::optional<std::string>& expected_sha1);

// Whether the file can be read and passes the same checks, its zip test decided by the path
// ending in ".zip" or ".jar" (case ignored). An empty expected SHA-1 skips the hash test.
bool manual_file_matches(const std::filesystem::path& file, std::string_view expected_sha1);

// The part file of a target: its extension replaced by "part" (pack.zip -> pack.part), or
// ".part" appended to a name without one.
std::filesystem::path part_file_path(const std::filesystem::path& target);

// Creates the target's folders, writes the part file and renames it over the target. The
// first system error is returned; a part file may be left after a failure.
std::expected<void, std::error_code> write_file_via_part(const std::filesystem::path& target,
                                                         std::string_view bytes);

}  // namespace vexora
