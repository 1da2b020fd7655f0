#pragma once
// Icons of other launchers' instances, carried to the front end inside the scan's answer.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vexora {

// The largest icon file taken: the icons travel inside the answer of the scan.
inline constexpr std::size_t kMaxImportIconBytes = 300'000;

// "data:<media type>;base64,<bytes>" of a regular, non-empty file of at most
// kMaxImportIconBytes bytes; the media type follows the extension, "image/png" by default.
std::optional<std::string> icon_data_url(const std::filesystem::path& file);

}  // namespace vexora
