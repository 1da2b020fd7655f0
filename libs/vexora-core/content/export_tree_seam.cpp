/*
 * Both functions leave their arguments unread and answer an empty vector, so callers get a tree
 * without roots and an empty selection.
 */
#include "vexora-core/content/export_tree_seam.hpp"

namespace vexora {

std::vector<FileTreeNode> export_tree_roots(const std::filesystem::path&,
                                            const std::set<std::string>&) {
    return {};
}

std::vector<std::string> export_tree_selected_files(const std::vector<FileTreeNode>&,
                                                    const std::vector<std::string>&) {
    return {};
}

}  // namespace vexora
