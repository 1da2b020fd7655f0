#pragma once
// Placing a finished file into the user's Downloads folder without ever replacing a file that
// is already there: the first free name of "stem.ext", "stem (N).ext", "stem (N+1).ext", ...

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vexora {

// The Downloads folder when it names an existing folder whose path is UTF-8, else the data
// folder.
std::filesystem::path downloads_or_data_dir(const std::filesystem::path& data_dir);

// A hidden name in `folder` for the file being written before it is placed, which no other
// writer picks: "." and the staged-file name, ".{name}.part.{pid}.{n}".
std::filesystem::path temporary_beside(const std::filesystem::path& folder, std::string_view name);

// Renames `finished` (a file in `folder`) to the first free name, counting from
// `first_counter` after the plain name; answers the path it took. Nothing existing is
// replaced, a dangling link included. On failure `finished` is left where it is.
std::expected<std::filesystem::path, std::error_code> place_without_replacing(
    const std::filesystem::path& finished, const std::filesystem::path& folder,
    std::string_view stem, std::string_view extension, unsigned first_counter);

}  // namespace vexora
