#pragma once
// Where an export's file goes: a temporary dot-file in the Downloads folder (the data folder
// when Downloads cannot be had), written, synced, then given the first free name
// "stem.ext", "stem (1).ext", ... without replacing anything. A failed write leaves nothing.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// `write` fills the temporary file at the path it is given; `extension` comes without its dot.
// Answers the final path as text.
CoreResult<std::string> place_export_output(
    const std::filesystem::path& data_dir, std::string_view stem, std::string_view extension,
    const std::function<CoreResult<void>(const std::filesystem::path&)>& write);

}  // namespace vexora
