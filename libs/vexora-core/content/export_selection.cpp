/*
 * Splits an instance's content into rows a platform can supply by id and files an export has to
 * carry itself. The split rests on one set of platform paths, taken from the content listing and
 * left out when the file tree is built. Selected files are then collected from that same tree, so
 * a platform file kept out of the tree cannot enter an export as a plain file.
 */
#include "vexora-core/content/export_selection.hpp"

#include "modplatform/provider/provider.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/content/content_switch.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

namespace {

// A row whose source is no known provider is not a platform row, so its file stays in the tree.
bool is_platform_row(const InstalledContent& row) {
    return modplatform::provider_named(row.source).has_value();
}

std::set<std::string> platform_paths_of(const std::vector<InstalledContent>& rows) {
    std::set<std::string> paths;
    for (const auto& row : rows) {
        if (!is_platform_row(row)) continue;
        // Both names go in whatever the row's state, since the file may be on disk under either:
        // mods/a.jar also shuts out mods/a.jar.disabled.
        paths.insert(row.path + ".disabled");
        paths.insert(row.path);
    }
    return paths;
}

std::vector<FileTreeNode> tree_of(const InstanceContext& context) {
    auto game = game_dir(context.core->data_dir, context.instance_id);
    // An unresolved game folder gives an empty tree, not an error.
    if (!game) return {};
    return build_export_tree(*game, platform_content_paths(context));
}

}  // namespace

std::set<std::string> platform_content_paths(const InstanceContext& context) {
    auto rows = list_installed_content(context);
    if (!rows) return {};
    return platform_paths_of(*rows);
}

CoreResult<ExportTree> export_tree_for_instance(const InstanceContext& context) {
    auto rows = list_installed_content(context);
    if (!rows) return std::unexpected(std::move(rows.error()));
    ExportTree tree;
    for (auto& row : *rows) {
        if (!is_platform_row(row)) continue;
        // Positional initialisation: the order must match the fields of ExportContentItem. Most
        // are strings, so two swapped values would still compile.
        tree.mods.push_back({std::move(row.path), std::move(row.name), std::move(row.filename),
                             std::move(row.category), std::move(row.side), std::move(row.source),
                             std::move(row.project_id), std::move(row.version_id), row.enabled});
    }
    // Runs the listing again for its paths, so it does not depend on the rows whose strings were
    // moved out above.
    tree.files = tree_of(context);
    return tree;
}

std::vector<InstalledContent> select_installed_content(const InstanceContext& context,
                                                       const std::vector<std::string>& paths) {
    // The views borrow from paths, which outlives the set. Repeated paths collapse, so a row is
    // selected once.
    const std::set<std::string_view> wanted(paths.begin(), paths.end());
    // Saves the listing when nothing was asked for.
    if (wanted.empty()) return {};
    auto rows = list_installed_content(context);
    if (!rows) return {};
    std::vector<InstalledContent> selected;
    for (auto& row : *rows)
        if (wanted.contains(row.path)) selected.push_back(std::move(row));
    return selected;
}

std::vector<ExportFile> selected_export_files(const InstanceContext& context,
                                              const std::vector<std::string>& selected) {
    auto game = game_dir(context.core->data_dir, context.instance_id);
    if (!game) return {};
    std::vector<std::string> files;
    collect_selected_files(tree_of(context), selected, files);
    std::vector<ExportFile> found;
    for (auto& rel : files) {
        // Serves here to check the path and join it to the game folder. The path is taken as it
        // stands, so a file whose own name ends in ".disabled" is found under the enabled member.
        auto forms = content_file_forms(*game, rel);
        if (!forms) continue;
        std::error_code ec;
        // With the error_code, a file that vanished since the tree was built gives false instead
        // of an exception.
        if (!std::filesystem::is_regular_file(forms->enabled, ec)) continue;
        found.push_back({std::move(rel), std::move(forms->enabled)});
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> selected_export_entries(
    const InstanceContext& context, const std::vector<std::string>& selected) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (auto& file : selected_export_files(context, selected)) {
        // A file that cannot be read is left out and the rest still go in. All contents are held
        // in memory at once, unlike the path list this is built on.
        auto bytes = platform::read_file(file.file);
        if (!bytes) continue;
        entries.emplace_back(std::move(file.rel_path), std::move(*bytes));
    }
    return entries;
}

}  // namespace vexora
