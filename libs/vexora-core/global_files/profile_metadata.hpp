#pragma once
// The shared content records of a profile (".vexora-metadata" in its folder): which of them a
// list of profile paths needs, their defaults, and how they are read, merged and written. The
// documents are generic JSON whose objects keep their keys sorted.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// In processing order.
enum class MetadataKind { Content, Schematics, Datapacks, Starred };
inline constexpr MetadataKind kMetadataKinds[] = {MetadataKind::Content, MetadataKind::Schematics,
                                                  MetadataKind::Datapacks, MetadataKind::Starred};

// "user_content.json", "schematics.json", "datapacks.json", "stars.json"
std::string_view metadata_file_name(MetadataKind kind);
// <profile folder>/.vexora-metadata/<file name>
std::filesystem::path profile_metadata_path(const std::filesystem::path& profile_dir,
                                            MetadataKind kind);
// The instance's own index file of the kind (<data>/instances/<id>/<file name>).
CoreResult<std::filesystem::path> instance_metadata_path(const std::filesystem::path& data_dir,
                                                         std::string_view instance_id,
                                                         MetadataKind kind);

// The kinds the paths need; `base` is the folder the paths are looked for schematics in.
std::set<MetadataKind> metadata_kinds_for_paths(const std::vector<std::string>& paths,
                                                const std::filesystem::path& base);
nlohmann::json default_metadata(MetadataKind kind);

// None when the file is missing, unreadable or not JSON.
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file);
// Pretty, two-space indentation, no trailing newline; parent folders created. A file that is
// a link is written through to its target.
CoreResult<void> write_metadata_file(const std::filesystem::path& file,
                                     const nlohmann::json& document);
// Merges `incoming` into the file's document (its kind's default when none) and writes it.
CoreResult<void> merge_metadata_file(const std::filesystem::path& file,
                                     const nlohmann::json& incoming, MetadataKind kind);
// existing["items"] = the object items of both sides by their string `key`, incoming winning,
// in ascending key order.
void merge_items_by_key(nlohmann::json& existing, const nlohmann::json& incoming,
                        std::string_view key);

bool is_schematic_file(const std::filesystem::path& file);
// The path is a schematic file, or a folder holding one at any depth (links followed).
bool contains_schematic_files(const std::filesystem::path& path);
// Some entry at any depth below `folder` is named `name` (links followed).
bool dir_contains_file_named(const std::filesystem::path& folder, std::string_view name);
bool is_under_profile_path(std::string_view rel_path,
                           const std::vector<std::string>& profile_paths);

// Copies what `destination` lacks; existing files are never replaced. Links are followed;
// anything but regular files and folders is passed over.
CoreResult<void> copy_missing_tree(const std::filesystem::path& source,
                                   const std::filesystem::path& destination);

}  // namespace vexora
