#pragma once
// Whether the launcher may write in a place, asked of the system before trying.

#include <filesystem>

namespace platform {

// True when the system grants this process's user the right to write to `path` (to create
// files in it, for a folder). A missing path is not writable.
bool may_write(const std::filesystem::path& path);

}  // namespace platform
