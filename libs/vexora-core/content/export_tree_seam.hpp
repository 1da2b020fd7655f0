#pragma once
// Where the content views for export meet the export file tree. The tree builder and the
// selected-file collector belong to the global files work, which fills in these two functions;
// until then the tree has no roots and nothing is selected.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vexora {

// One node of an instance's file tree.
struct FileTreeNode {
    std::string rel_path;  // relative to the game folder, "/"-separated
    std::string name;
    bool is_dir = false;
    std::uint64_t size = 0;
    bool default_selected = false;
    std::vector<FileTreeNode> children;

    friend bool operator==(const FileTreeNode&, const FileTreeNode&) = default;
};

// The roots of the exportable files of `game_dir`, leaving out every file whose relative path
// is in `leave_out`.
std::vector<FileTreeNode> export_tree_roots(const std::filesystem::path& game_dir,
                                            const std::set<std::string>& leave_out);

// The relative paths of the tree's files that equal a selected path or lie under a selected
// folder.
std::vector<std::string> export_tree_selected_files(const std::vector<FileTreeNode>& tree,
                                                    const std::vector<std::string>& selected);

}  // namespace vexora
