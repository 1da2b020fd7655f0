#pragma once
// What the global-files screen asks besides the profile commands: whether symbolic links can be
// made here, and the tree of an instance's game folder to pick profile paths from.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/export_setup/export_tree.hpp"

namespace vexora {

struct SymlinkSupport {
    bool windows = false;  // the front end offers the Windows Developer Mode dialog only when true
    bool supported = false;
    std::optional<std::string> error;

    friend bool operator==(const SymlinkSupport&, const SymlinkSupport&) = default;
};

// Makes a file and a folder link in a probe folder under <data>/shared/global-files and
// removes it again; never fails.
SymlinkSupport probe_symlink_support(const path& data_dir);

// Settings check, instance check, the export tree of the game folder without the ten
// top-level names.
CoreResult<std::vector<FileTreeNode>> global_files_tree(const path& data_dir,
                                                        const std::string& instance_id);

}  // namespace vexora

template <>
struct json::Record<vexora::SymlinkSupport> {
    using T = vexora::SymlinkSupport;
    static constexpr std::string_view name = "SymlinkSupport";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("windows", &T::windows, Presence::Required),
        field("supported", &T::supported, Presence::Required),
        field("error", &T::error, Presence::Optional),
    };
};
