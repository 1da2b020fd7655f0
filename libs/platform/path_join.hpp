#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// True when `component` names exactly one entry inside a folder: not empty, not "." or "..",
// and free of '/', '\\', ':' and NUL (which also rules out absolute and drive forms).
bool is_plain_component(std::string_view component);

// `base / component` when the component is plain, else nullopt. Every text from outside the
// launcher that becomes part of a path goes through here, so it cannot leave `base`.
std::optional<std::filesystem::path> checked_join(const std::filesystem::path& base,
                                                  std::string_view component);

}  // namespace platform
