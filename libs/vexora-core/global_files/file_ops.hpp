#pragma once
// File-system steps that linking, detaching and filling a profile share.

#include <filesystem>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"

namespace vexora::global_files_detail {

// The parts between "/", empty ones included.
std::vector<std::string_view> split_slash(std::string_view text);

// Anything at the path, a link counting whatever it points to.
bool exists_no_follow(const std::filesystem::path& p);
// The path leads somewhere, links followed.
bool exists_following(const std::filesystem::path& p);
// The parent folders of `p`; Io on the parent.
CoreResult<void> create_parents(const std::filesystem::path& p);

enum class ExistingFiles { Replace, Keep };
// Copies `source` (links followed) to `destination`. Only regular files and folders are copied:
// a FIFO would block for good, and a folder already on the current path (a link back up) is
// passed over. Permission bits go with each file.
CoreResult<void> copy_tree_following_links(const std::filesystem::path& source,
                                           const std::filesystem::path& destination,
                                           ExistingFiles existing);

}  // namespace vexora::global_files_detail
