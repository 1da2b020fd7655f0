#pragma once
// The removal of a folder with everything in it, as the features that delete folders are given
// it: a parameter, so that a test can make it fail where permission bits cannot (as root).

#include <filesystem>
#include <system_error>

namespace vexora {

// Sets `error` when something below `folder` could not be removed; what was removed stays gone.
using RemoveTree = void (*)(const std::filesystem::path& folder, std::error_code& error);

// std::filesystem::remove_all: links are removed as links, never followed out of the folder.
void remove_tree(const std::filesystem::path& folder, std::error_code& error);

}  // namespace vexora
