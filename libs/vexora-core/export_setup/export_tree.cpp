/*
 * Walks a game folder into a tree of exportable entries, and turns picked paths back into a flat
 * list of files. Both tree builders go through one recursive step that filters by name, follows
 * links and adds up sizes, sharing a trail of the folders currently open so that links cannot make
 * the walk endless. Entries that cannot be read are dropped, never reported. The slug function
 * stands apart and makes a file name out of a pack name.
 */
#include "vexora-core/export_setup/export_tree.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/file_info.hpp"
#include "platform/folder_trail.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// Compared with exact case and only against top-level names, so "Mods" is not ticked by default.
constexpr std::array kDefaultSelected{
    std::string_view("mods"),          std::string_view("kubejs"),
    std::string_view("scripts"),       std::string_view("shaderpacks"),
    std::string_view("resourcepacks"), std::string_view("defaultconfigs")};

// Entries must be lower case, because left_out lowers the name before looking it up. They apply at
// every depth of the walk, to files and folders alike.
constexpr std::array kLeftOutNames{
    std::string_view("desktop.ini"),
    std::string_view("thumbs.db"),
    std::string_view("logs"),
    std::string_view("xaero"),
    std::string_view("downloads"),
    std::string_view("crash-reports"),
    std::string_view("servers.dat"),
    std::string_view("servers.dat_old"),
    std::string_view("usercache.json"),
    std::string_view("command_history.txt"),
    std::string_view("launcher_accounts.json"),
    std::string_view("launcher_accounts_microsoft_store.json"),
    std::string_view("launcher_profiles.json"),
    std::string_view("realms_persistence.json"),
    std::string_view("voicechat_recordings"),
    std::string_view("server-resource-packs"),
    std::string_view("dynamic-resource-pack-cache"),
    std::string_view("vista_web_content_cache"),
};

// Matched at the start of the lowered name, so whatever follows the prefix is left out too.
constexpr std::array kLeftOutPrefixes{std::string_view("xaerowaypoints"),
                                      std::string_view("distant_horizons_server_data")};

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool left_out(std::string_view name) {
    if (name.starts_with('.')) return true;
    const std::string lower = ascii_lower(name);
    if (std::ranges::find(kLeftOutNames, lower) != kLeftOutNames.end()) return true;
    return std::ranges::any_of(kLeftOutPrefixes,
                               [&](std::string_view p) { return lower.starts_with(p); });
}

bool is_default_selected(std::string_view name) {
    return std::ranges::find(kDefaultSelected, name) != kDefaultSelected.end();
}

// The folder's entry names in byte order; none when it cannot be listed. An entry that fails
// while listing ends the listing there, keeping what came before.
std::vector<std::string> sorted_names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(platform::path_text(it->path().filename()));
    }
    // Directory iteration has no fixed order; sorting makes the tree the same on each run.
    std::ranges::sort(names);
    return names;
}

// Gives valid UTF-8 with "/" as separator: "config\a.toml" becomes "config/a.toml". The result is
// for showing and comparing; disk access keeps using the native name.
std::string tree_text(const std::string& native) {
    return replace_char_pair(utf8::lossy(native), '\\', '\\', '/');
}

// `rel_path` is already in tree form. The trail holds the folders above `entry`, so a link
// back to one of them is left out instead of entered again and again.
std::optional<FileTreeNode> node_at(const fs::path& entry, std::string rel_path, std::string name,
                                    bool selected, const std::set<std::string>& skip_files,
                                    platform::FolderTrail& trail) {
    if (name.empty() || left_out(name)) return std::nullopt;
    const auto info = platform::path_info(entry, platform::Links::follow);
    if (!info) return std::nullopt;

    FileTreeNode node;
    node.default_selected = selected;
    if (info->kind != platform::FileKind::directory) {
        // Only entries that are not folders are checked, so a folder's path in skip_files has no
        // effect.
        if (skip_files.contains(rel_path)) return std::nullopt;
        node.rel_path = std::move(rel_path);
        node.name = std::move(name);
        node.size = info->size;
        return node;
    }
    // The step has to stay in scope while the children are visited, since it marks this folder as
    // open. Entering fails for a folder that is already open, which ends a link cycle.
    auto step = trail.enter(entry);
    if (!step) return std::nullopt;
    node.is_dir = true;
    // Children take over `selected` unchanged: everything below a ticked "mods" is ticked, while a
    // "mods" folder inside "config" is not.
    for (const auto& child : sorted_names(entry)) {
        const std::string child_name = tree_text(child);
        auto kept = node_at(entry / platform::path_from_text(child), rel_path + "/" + child_name,
                            child_name, selected, skip_files, trail);
        if (!kept) continue;
        // Child sizes are already totals, so a file of 10 bytes beside a folder holding 30 gives
        // 40. A folder left with no children is still returned, with size 0.
        node.size += kept->size;
        node.children.push_back(std::move(*kept));
    }
    // Moved only now, because the loop above builds each child's path from rel_path.
    node.rel_path = std::move(rel_path);
    node.name = std::move(name);
    return node;
}

}  // namespace

std::vector<FileTreeNode> build_export_tree(const fs::path& root,
                                            const std::set<std::string>& skip_files) {
    std::vector<FileTreeNode> tree;
    platform::FolderTrail trail;
    // Puts the root on the trail for the whole walk, so a link back to the root is left out as
    // well.
    auto inside = trail.enter(root);
    for (const auto& entry : sorted_names(root)) {
        const std::string name = tree_text(entry);
        auto node = node_at(root / platform::path_from_text(entry), name, name,
                            is_default_selected(name), skip_files, trail);
        if (!node) continue;
        // Emptiness is judged after filtering, so a "shaderpacks" folder holding only dot files
        // disappears too, while an empty "mods" stays.
        if (node->is_dir && node->children.empty() &&
            (name == "resourcepacks" || name == "shaderpacks"))
            continue;
        tree.push_back(std::move(*node));
    }
    return tree;
}

std::optional<FileTreeNode> build_tree_node(const fs::path& root, const fs::path& entry,
                                            bool default_selected,
                                            const std::set<std::string>& skip_files) {
    const fs::path relative = entry.lexically_relative(root);
    // The comparison is on path text alone. With root /g, the entry /g itself gives ".", /h gives
    // "../h", and both are refused.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    // A trailing separator, as in "config/", leaves no last name for the node, so such an entry is
    // refused.
    if (!relative.has_filename()) return std::nullopt;
    platform::FolderTrail trail;
    auto inside = trail.enter(root);
    return node_at(entry, tree_text(platform::path_text(relative)),
                   tree_text(platform::path_text(relative.filename())), default_selected,
                   skip_files, trail);
}

void collect_selected_files(const std::vector<FileTreeNode>& tree,
                            const std::vector<std::string>& selected,
                            std::vector<std::string>& out) {
    for (const auto& node : tree) {
        if (node.is_dir) {
            // Folders are never output themselves; their files are tested one by one, so picking
            // an empty folder adds nothing.
            collect_selected_files(node.children, selected, out);
            continue;
        }
        // any_of asks once per file, so a file covered by two selected paths is still appended
        // once.
        const bool picked = std::ranges::any_of(selected, [&](std::string_view s) {
            if (node.rel_path == s) return true;
            while (s.ends_with('/')) s.remove_suffix(1);
            // The "/" check keeps whole names apart: "mods" covers "mods/a.jar" but not
            // "modsets/a.jar". A selection of "" or "/" would need a rel_path starting with "/".
            return node.rel_path.size() > s.size() && node.rel_path.starts_with(s) &&
                   node.rel_path[s.size()] == '/';
        });
        if (picked) out.push_back(node.rel_path);
    }
}

std::string slugify(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past one code point and makes c negative for malformed UTF-8, which then becomes
        // "-".
        U8_NEXT(bytes, i, length, c);
        bool alphanumeric = false;
        if (c >= 0) {
            const auto type = u_charType(c);
            alphanumeric = u_isUAlphabetic(c) || type == U_DECIMAL_DIGIT_NUMBER ||
                           type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
        }
        // Letters and digits keep their original bytes and case. Runs of "-" are not merged: "My
        // Pack! 2" gives "My-Pack--2".
        if (alphanumeric) {
            out.append(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        } else {
            out.push_back('-');
        }
    }
    const auto first = out.find_first_not_of('-');
    // Nothing but dashes, as from "!!!", or no text at all.
    if (first == std::string::npos) return "modpack";
    const auto last = out.find_last_not_of('-');
    return out.substr(first, last - first + 1);
}

}  // namespace vexora
