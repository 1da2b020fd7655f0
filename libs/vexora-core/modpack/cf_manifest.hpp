#pragma once
// The manifest.json of a CurseForge pack zip as the launcher reads it: the game version, the
// mod loaders, the CurseForge files (project and file ids) and the overrides folder. Read only;
// nothing writes it through these records.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace vexora {

struct CfLoader {
    std::string id;  // "forge-47.3.0": loader name, hyphen, loader version
    bool primary = false;
    friend bool operator==(const CfLoader&, const CfLoader&) = default;
};

struct CfMinecraft {
    std::string version;
    std::vector<CfLoader> mod_loaders;
    friend bool operator==(const CfMinecraft&, const CfMinecraft&) = default;
};

struct CfFile {
    std::int64_t project_id = 0;
    std::int64_t file_id = 0;
    bool required = true;
    friend bool operator==(const CfFile&, const CfFile&) = default;
};

struct CfManifest {
    std::string name;
    CfMinecraft minecraft;
    std::vector<CfFile> files;
    std::optional<std::string> overrides;  // null reads as absent
    friend bool operator==(const CfManifest&, const CfManifest&) = default;
};

// The whole text to the manifest, or the reader's message with " at line {} column {}".
std::expected<CfManifest, std::string> parse_cf_manifest(std::string_view text);

// "{project}:{file}" in signed decimal: how choices, previews and install state name a file.
std::string cf_file_key(const CfFile& file);

}  // namespace vexora

template <>
struct json::Record<vexora::CfLoader> {
    using T = vexora::CfLoader;
    static constexpr std::string_view name = "CfLoader";
    static constexpr auto fields = std::tuple{field("id", &T::id), field("primary", &T::primary)};
};

template <>
struct json::Record<vexora::CfMinecraft> {
    using T = vexora::CfMinecraft;
    static constexpr std::string_view name = "CfMinecraft";
    static constexpr auto fields = std::tuple{field("version", &T::version, Presence::Required),
                                              field("modLoaders", &T::mod_loaders)};
};

template <>
struct json::Record<vexora::CfFile> {
    using T = vexora::CfFile;
    static constexpr std::string_view name = "CfFile";
    static constexpr auto fields = std::tuple{
        field("projectID", &T::project_id, Presence::Required),
        field("fileID", &T::file_id, Presence::Required), field("required", &T::required)};
};

template <>
struct json::Record<vexora::CfManifest> {
    using T = vexora::CfManifest;
    static constexpr std::string_view name = "CfManifest";
    static constexpr auto fields = std::tuple{
        field("name", &T::name),
        field("minecraft", &T::minecraft, Presence::Required),
        field("files", &T::files),
        field("overrides", &T::overrides),
    };
};
