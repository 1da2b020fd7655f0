/*
 * Decides which JSON indexes a list of profile paths calls for, and reads, merges and writes them.
 * merge_metadata_file runs the whole cycle: it loads the stored document or a default, picks the
 * merge for the kind and writes the result back. Content and data packs are merged as items under
 * a string key, schematics as entries of one object, and stars as sets of strings. Where both
 * sides hold the same key, the incoming record replaces the stored one whole. The schematic and
 * name searches walk folders through links, with one FolderTrail passed down each walk.
 */
#include "vexora-core/global_files/profile_metadata.hpp"

#include <map>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/folder_trail.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/global_files/file_ops.hpp"

namespace vexora {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kSerializationContext = "global files metadata";

using global_files_detail::split_slash;

// Follows links, so a link to a folder counts as one; a status error counts as no folder.
bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::status(p, ec));
}

bool folder_has_schematics(const fs::path& folder, platform::FolderTrail& trail) {
    // As links are followed, a link to a parent folder would lead the walk back into itself. The
    // trail is shared by the whole recursion, and a folder it refuses counts as holding nothing.
    auto step = trail.enter(folder);
    if (!step) return false;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // An error while opening or advancing ends the listing quietly, so a folder that cannot be
    // read gives false.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (is_schematic_file(entry)) return true;
        if (is_folder(entry) && folder_has_schematics(entry, trail)) return true;
    }
    return false;
}

bool folder_has_name(const fs::path& folder, std::string_view name, platform::FolderTrail& trail) {
    auto step = trail.enter(folder);
    if (!step) return false;
    // Subfolders are put off until every name at this level has been compared, so a match close to
    // the top is found before any deeper folder is opened. Folder names match as well as file
    // names, but the starting folder's own name is not compared.
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (platform::path_text(entry.filename()) == name) return true;
        if (is_folder(entry)) folders.push_back(entry);
    }
    for (const auto& sub : folders) {
        if (folder_has_name(sub, name, trail)) return true;
    }
    return false;
}

// The union of one string array from both documents. The set drops duplicates and sorts: ["b","a"]
// with ["a","c"] gives ["a","b","c"]. Elements that are not strings are left out, and a missing
// member adds nothing.
json string_set_array(const json& existing, const json& incoming, const char* member) {
    std::set<std::string> strings;
    for (const json* side : {&existing, &incoming}) {
        if (!side->is_object()) continue;
        auto found = side->find(member);
        if (found == side->end() || !found->is_array()) continue;
        for (const auto& element : *found) {
            if (element.is_string()) strings.insert(element.get<std::string>());
        }
    }
    json out = json::array();
    for (const auto& s : strings) out.push_back(s);
    return out;
}

// Needs `existing` to be an object or null, since indexing another JSON type by name throws;
// merge_metadata_file sees to that first. Worlds that only the stored side has stay as they are.
void merge_datapacks(json& existing, const json& incoming) {
    if (!incoming.is_object()) return;
    auto worlds = incoming.find("worlds");
    if (worlds == incoming.end() || !worlds->is_object()) return;
    // Only the member the merge assigns into is replaced when it is of another shape.
    if (!existing["worlds"].is_object()) existing["worlds"] = json::object();
    json& into = existing["worlds"];
    for (const auto& [world, list] : worlds->items()) {
        if (!into.contains(world)) into[world] = json::array();
        // Each world's list is wrapped as an "items" document so that merge_items_by_key can do
        // the work. If the stored world has x.zip and the incoming one has x.zip and y.zip, the
        // result is the incoming x.zip followed by y.zip. An incoming list that is not an array
        // adds nothing.
        json merged = {{"items", into[world]}};
        merge_items_by_key(merged, json{{"items", list}}, "filename");
        into[world] = std::move(merged["items"]);
    }
}

// Unlike the other merges, this one does not create its container: without an "entries" object on
// both sides the stored document is left unchanged.
void merge_schematics(json& existing, const json& incoming) {
    if (!existing.is_object() || !incoming.is_object()) return;
    auto into = existing.find("entries");
    auto from = incoming.find("entries");
    if (into == existing.end() || !into->is_object() || from == incoming.end() ||
        !from->is_object())
        return;
    for (const auto& [key, value] : from->items()) (*into)[key] = value;
}

}  // namespace

std::string_view metadata_file_name(MetadataKind kind) {
    switch (kind) {
        case MetadataKind::Content:
            return "user_content.json";
        case MetadataKind::Schematics:
            return "schematics.json";
        case MetadataKind::Datapacks:
            return "datapacks.json";
        case MetadataKind::Starred:
            return "stars.json";
    }
    return {};
}

fs::path profile_metadata_path(const fs::path& profile_dir, MetadataKind kind) {
    return profile_dir / ".vexora-metadata" / platform::path_from_text(metadata_file_name(kind));
}

CoreResult<fs::path> instance_metadata_path(const fs::path& data_dir, std::string_view instance_id,
                                            MetadataKind kind) {
    switch (kind) {
        case MetadataKind::Content:
            return user_content_path(data_dir, instance_id);
        case MetadataKind::Schematics:
            return schematics_index_path(data_dir, instance_id);
        case MetadataKind::Datapacks:
            return datapacks_index_path(data_dir, instance_id);
        case MetadataKind::Starred:
            return instance_stars_path(data_dir, instance_id);
    }
    return user_content_path(data_dir, instance_id);
}

// One path can call for several kinds: "saves/World/datapacks" gives Datapacks for its last part
// and Starred for its first. "mods" and its like count only as the first part, while "schematics"
// and "datapacks" count at any level.
std::set<MetadataKind> metadata_kinds_for_paths(const std::vector<std::string>& paths,
                                                const fs::path& base) {
    std::set<MetadataKind> kinds;
    // Taken by value so that backslashes can be rewritten without changing the caller's list.
    for (std::string path : paths) {
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        auto parts = split_slash(path);
        const auto& first = parts.front();
        auto has = [&](std::string_view name) {
            for (auto part : parts) {
                if (part == name) return true;
            }
            return false;
        };
        if (first == "mods" || first == "resourcepacks" || first == "shaderpacks")
            kinds.insert(MetadataKind::Content);
        // The name tests come first, so the folder walk runs only when they fail.
        if (has("schematics") || is_schematic_file(platform::path_from_text(path)) ||
            contains_schematic_files(base / platform::path_from_text(path)))
            kinds.insert(MetadataKind::Schematics);
        if (has("datapacks")) kinds.insert(MetadataKind::Datapacks);
        if (path == "servers.dat" || first == "screenshots" || first == "saves")
            kinds.insert(MetadataKind::Starred);
    }
    return kinds;
}

// The empty containers matter to the merges: merge_schematics adds entries only where an "entries"
// object already exists.
json default_metadata(MetadataKind kind) {
    switch (kind) {
        case MetadataKind::Content:
            return json{{"items", json::array()}};
        case MetadataKind::Schematics:
            return json{{"entries", json::object()}};
        case MetadataKind::Datapacks:
            return json{{"worlds", json::object()}};
        case MetadataKind::Starred:
            return json{{"worlds", json::array()},
                        {"servers", json::array()},
                        {"screenshots", json::array()}};
    }
    return json::object();
}

std::optional<json> read_json_file(const fs::path& file) {
    auto text = platform::read_file(file);
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    json document = json::parse(*text, nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

CoreResult<void> write_metadata_file(const fs::path& file, const json& document) {
    fs::path parent = file.parent_path();
    // A bare file name has an empty parent, which cannot be created.
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return std::unexpected(CoreError::io(parent, ec));
    }
    std::string text;
    // dump throws on strings that are not valid UTF-8. The text is complete before the file is
    // touched, so such a failure leaves the old file in place.
    try {
        text = document.dump(2);
    } catch (const json::exception& e) {
        return std::unexpected(
            CoreError::serialization(std::string(kSerializationContext), e.what()));
    }
    if (auto written = platform::atomic_replace(file, text); !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

// The stored side is read first, so insert_or_assign lets the incoming item win. Stored paths a
// and b with incoming b and c give a, the incoming b, then c. Items that are not objects or lack a
// string `key` are dropped from either side; other members of `existing` stay.
void merge_items_by_key(json& existing, const json& incoming, std::string_view key) {
    std::map<std::string, json> by_key;
    // The const reference gives both pointers in the braced list the same type, which the loop
    // needs to deduce it.
    const json& before = existing;
    for (const json* side : {&before, &incoming}) {
        if (!side->is_object()) continue;
        auto items = side->find("items");
        if (items == side->end() || !items->is_array()) continue;
        for (const auto& item : *items) {
            if (!item.is_object()) continue;
            auto name = item.find(key);
            if (name == item.end() || !name->is_string()) continue;
            by_key.insert_or_assign(name->get<std::string>(), item);
        }
    }
    json items = json::array();
    for (auto& [name, item] : by_key) items.push_back(std::move(item));
    if (!existing.is_object()) existing = json::object();
    existing["items"] = std::move(items);
}

CoreResult<void> merge_metadata_file(const fs::path& file, const json& incoming,
                                     MetadataKind kind) {
    // The default stands in only when no document could be read. Valid JSON that is not an object
    // gets past this line, so the cases below that index by name check the shape themselves.
    json existing = read_json_file(file).value_or(default_metadata(kind));
    switch (kind) {
        case MetadataKind::Content:
            if (!existing.is_object()) existing = default_metadata(kind);
            merge_items_by_key(existing, incoming, "path");
            break;
        case MetadataKind::Schematics:
            merge_schematics(existing, incoming);
            break;
        case MetadataKind::Datapacks:
            if (!existing.is_object()) existing = default_metadata(kind);
            merge_datapacks(existing, incoming);
            break;
        case MetadataKind::Starred:
            if (!existing.is_object()) existing = default_metadata(kind);
            for (const char* member : {"worlds", "servers", "screenshots"})
                existing[member] = string_set_array(existing, incoming, member);
            break;
    }
    // Written even when the merge changed nothing, so after a success the file exists.
    return write_metadata_file(file, existing);
}

// Judges by the name alone, ignoring ASCII case, and never looks at the disk.
// "builds/Tower.LITEMATIC" passes; "a.nbt.bak" fails on its last extension, and ".nbt" fails
// because its only dot comes first.
bool is_schematic_file(const fs::path& file) {
    const std::string text = platform::path_text(file);
    std::string_view name = text;
    if (auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name == "..") return false;
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext == "nbt" || ext == "schem" || ext == "schematic" || ext == "litematic" ||
           ext == "mcstructure";
}

bool contains_schematic_files(const fs::path& path) {
    if (is_schematic_file(path)) return true;
    if (!is_folder(path)) return false;
    platform::FolderTrail trail;
    return folder_has_schematics(path, trail);
}

bool dir_contains_file_named(const fs::path& folder, std::string_view name) {
    platform::FolderTrail trail;
    return folder_has_name(folder, name, trail);
}

// The slash test keeps a match on a folder boundary: "mods" covers "mods/a.jar" but not
// "mods-old/a.jar". The comparison is on plain text, so case and separators must already agree.
bool is_under_profile_path(std::string_view rel_path,
                           const std::vector<std::string>& profile_paths) {
    for (const auto& p : profile_paths) {
        if (rel_path == p) return true;
        if (rel_path.size() > p.size() && rel_path.starts_with(p) && rel_path[p.size()] == '/')
            return true;
    }
    return false;
}

CoreResult<void> copy_missing_tree(const fs::path& source, const fs::path& destination) {
    return global_files_detail::copy_tree_following_links(source, destination,
                                                          global_files_detail::ExistingFiles::Keep);
}

}  // namespace vexora
