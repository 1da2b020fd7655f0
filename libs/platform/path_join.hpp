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

// True when `path` is a relative path of plain components joined by '/' (as library paths in
// game metadata are written): not empty, no root, and every component passes
// is_plain_component, so joining it to a folder cannot leave that folder.
bool check_relative_path(std::string_view path);

}  // namespace platform
