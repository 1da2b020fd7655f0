#pragma once
// The tree of an instance's game folder from which the user picks what to export or share:
// caches, logs, account files and other private files left out, the usual pack folders
// ticked. Also the file name a pack name becomes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace vexora {

struct FileTreeNode {
    std::string rel_path;  // relative to the root folder, "/"-separated
    std::string name;
    bool is_dir = false;
    std::uint64_t size = 0;  // a folder: the sum of what is kept below it
    bool default_selected = false;
    std::vector<FileTreeNode> children;

    friend bool operator==(const FileTreeNode&, const FileTreeNode&) = default;
};

// The kept entries of `root`, sorted by name bytes; empty when it cannot be listed. Files
// whose rel_path is in `skip_files` are left out. Links are followed, but a link to a folder
// the walk is already inside is left out, so a link to a parent folder ends the walk there.
std::vector<FileTreeNode> build_export_tree(const std::filesystem::path& root,
                                            const std::set<std::string>& skip_files);
// One entry with its subtree, or none when the entry is left out.
std::optional<FileTreeNode> build_tree_node(const std::filesystem::path& root,
                                            const std::filesystem::path& entry,
                                            bool default_selected,
                                            const std::set<std::string>& skip_files);
// Appends the rel_path of every file equal to or below a selected path, once, in tree order.
void collect_selected_files(const std::vector<FileTreeNode>& tree,
                            const std::vector<std::string>& selected,
                            std::vector<std::string>& out);
// Every character but Unicode letters and digits as "-", "-" trimmed; "modpack" when empty.
std::string slugify(std::string_view text);

}  // namespace vexora

template <>
struct json::Record<vexora::FileTreeNode> {
    using T = vexora::FileTreeNode;
    static constexpr std::string_view name = "FileTreeNode";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("rel_path", &T::rel_path, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("is_dir", &T::is_dir, Presence::Required),
        field("size", &T::size, Presence::Required),
        field("default_selected", &T::default_selected, Presence::Required),
        field("children", &T::children, Presence::Required),
    };
};
