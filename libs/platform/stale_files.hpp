#pragma once
// The sweep behind remove_stale_temporaries and remove_stale_part_files: files a dead process
// left, told by the writer's pid in their names.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/process_id.hpp"

namespace platform::detail {

bool all_digits(std::string_view text);

// Removes the regular files directly in `folder` (never through a link, never a folder) for
// which `writer_of` gives a pid that names no running process.
std::expected<std::size_t, std::error_code> remove_files_of_dead_writers(
    const std::filesystem::path& folder,
    const std::function<std::optional<ProcessId>(std::string_view)>& writer_of);

}  // namespace platform::detail
