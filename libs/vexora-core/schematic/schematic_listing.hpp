#pragma once
// The schematic files of an instance: every file of the five formats in its schematic folders,
// joined with the index's metadata, the format a converted copy came from inferred where the
// index does not say, sorted by title. Reads only; nothing is cached.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct SchematicEntry {
    std::string filename;
    std::string path;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> image_url;
    std::optional<std::string> author;
    std::optional<std::string> source;      // absent when the record's provider is empty
    std::optional<std::string> project_id;  // absent when the record's project id is empty
    std::optional<std::string> web_url;
    std::string format;  // the lower-cased extension
    std::optional<std::string> original_format;
    friend bool operator==(const SchematicEntry&, const SchematicEntry&) = default;
};

// Each distinct folder of the five formats, in path order, is searched for all five formats;
// only regular files count (no links, no folders). A missing folder lists nothing; one that
// cannot be opened fails the listing with Io on it.
CoreResult<std::vector<SchematicEntry>> list_instance_schematics(
    const std::filesystem::path& game_dir, const std::filesystem::path& index_path,
    const std::map<std::string, std::string>& schematic_folders,
    const std::vector<InstalledContent>& rows);

// The listing of a stored instance; an unknown one fails as load_instance does, and its
// installed content is taken as none when it cannot be listed.
CoreResult<std::vector<SchematicEntry>> schematics_of_instance(const CoreContext& core,
                                                               std::string_view instance_id);

// Compact JSON array for the front end, all eleven keys, absent values as null.
std::string serialize_schematic_entries(const std::vector<SchematicEntry>& entries);

}  // namespace vexora

template <>
struct json::Record<vexora::SchematicEntry> {
    using T = vexora::SchematicEntry;
    static constexpr std::string_view name = "SchematicEntry";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("filename", &T::filename, Presence::Required),
        field("path", &T::path, Presence::Required),
        field("title", &T::title, Presence::Required),
        field("description", &T::description, Presence::Optional),
        field("image_url", &T::image_url, Presence::Optional),
        field("author", &T::author, Presence::Optional),
        field("source", &T::source, Presence::Optional),
        field("project_id", &T::project_id, Presence::Optional),
        field("web_url", &T::web_url, Presence::Optional),
        field("format", &T::format, Presence::Required),
        field("original_format", &T::original_format, Presence::Optional),
    };
};
