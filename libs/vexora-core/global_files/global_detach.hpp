#pragma once
// Detaching: links into the global-files folder replaced by real copies of what they point to;
// archiving: a deleted profile's folder moved aside instead of deleted.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/global_files/profile_metadata.hpp"
#include "vexora-core/global_files/sync_result.hpp"

namespace vexora {

// Only links into the global-files folder are touched, and only the link itself is removed.
CoreResult<GlobalFilesSyncResult> detach_global_files(const path& data_dir,
                                                      std::string_view instance_id,
                                                      const std::vector<std::string>& paths);
CoreResult<void> detach_metadata_file(const path& data_dir, std::string_view instance_id,
                                      MetadataKind kind, GlobalFilesSyncResult& result);
// Copies `source` (links followed) to `destination`, replacing files; only regular files and
// folders are copied.
CoreResult<void> copy_tree(const path& source, const path& destination);
// The archive path, or none when the profile has no folder.
CoreResult<std::optional<std::string>> archive_global_profile(const path& data_dir,
                                                              std::string_view profile_id);

}  // namespace vexora
