#pragma once
// The views of an instance's content that exporting and publishing need: the platform mods a
// pack names by id, and the other files of the game folder, which a pack carries as files.
// Derived from the listing; owns no file and no command.

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_tree.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

struct ExportContentItem {
    std::string path;
    std::string name;
    std::string filename;
    std::string category;
    std::string side;
    std::string source;  // "curseforge" or "modrinth"
    std::optional<std::string> project_id;
    std::optional<std::string> version_id;
    bool enabled = false;

    friend bool operator==(const ExportContentItem&, const ExportContentItem&) = default;
};

struct ExportTree {
    std::vector<ExportContentItem> mods;  // in listing order
    std::vector<FileTreeNode> files;      // the game folder without the platform paths
};

// The listed paths of platform rows ("curseforge" or "modrinth"), each plain and with
// ".disabled"; empty when the listing fails.
std::set<std::string> platform_content_paths(const InstanceContext& context);

// The platform rows as export items and the file tree without them; fails with the listing's
// error.
CoreResult<ExportTree> export_tree_for_instance(const InstanceContext& context);

// The listed rows whose `path` is one of `paths`, in listing order; none when the listing fails.
std::vector<InstalledContent> select_installed_content(const InstanceContext& context,
                                                       const std::vector<std::string>& paths);

// A file of the game folder as an export carries it: its entry name and where it is read from
// when the archive is written, so a large tree never sits in memory.
struct ExportFile {
    std::string rel_path;        // game-folder-relative, "/"-separated, a plain relative path
    std::filesystem::path file;  // a regular file (links followed) when it was listed
    friend bool operator==(const ExportFile&, const ExportFile&) = default;
};

// The selected regular files of the tree, in tree order. A path that is not a plain relative
// path, or names anything but a regular file (a FIFO would block its reader), is left out.
std::vector<ExportFile> selected_export_files(const InstanceContext& context,
                                              const std::vector<std::string>& selected);

// (relative path, bytes) of the selected files of the tree that can be read, in tree order:
// selected_export_files read whole.
std::vector<std::pair<std::string, std::string>> selected_export_entries(
    const InstanceContext& context, const std::vector<std::string>& selected);

}  // namespace vexora

template <>
struct json::Record<vexora::ExportContentItem> {
    using T = vexora::ExportContentItem;
    static constexpr std::string_view name = "ExportContentItem";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("path", &T::path, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("filename", &T::filename, Presence::Required),
        field("category", &T::category, Presence::Required),
        field("side", &T::side, Presence::Required),
        field("source", &T::source, Presence::Required),
        field("project_id", &T::project_id, Presence::Optional),
        field("version_id", &T::version_id, Presence::Optional),
        field("enabled", &T::enabled, Presence::Required),
    };
};

// The answer of the export tree command: the platform mods, then the file tree.
template <>
struct json::Record<vexora::ExportTree> {
    using T = vexora::ExportTree;
    static constexpr std::string_view name = "ExportTree";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("mods", &T::mods, Presence::Required),
        field("files", &T::files, Presence::Required),
    };
};
