/*
 * The tree is empty for every folder, and collecting leaves the caller's output list as it was.
 */
#include "vexora-core/export/export_tree.hpp"

namespace vexora {

std::vector<FileTreeNode> build_export_tree(const std::filesystem::path&, const std::set<std::string>&) { return {}; }
void collect_selected_files(const std::vector<FileTreeNode>&, const std::vector<std::string>&, std::vector<std::string>&) {}

}  // namespace vexora
