#pragma once
// A text the front end made, saved for the user in the Downloads folder (the data folder when
// Downloads cannot be had) under the first free name, never replacing a file.

#include <filesystem>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The file is slugify(name) with `ext` as given; `ext` must be one plain name part, else
// Modpack "invalid file extension: {}" before anything is written. Answers the path as text.
CoreResult<std::string> write_export_file(const std::filesystem::path& data_dir,
                                          std::string_view name, std::string_view ext,
                                          std::string_view contents);

}  // namespace vexora
