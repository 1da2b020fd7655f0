#pragma once
// Where each datapack installed from a platform came from (datapacks.json beside instance.json):
// per world folder name, the records of the installed files in insertion order. Enabling or
// disabling a datapack leaves its record alone, so `filename` keeps the installed name.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct TrackedDatapack {
    std::string source;
    std::string project_id;
    std::string version_id;  // empty when the file has none
    std::string filename;    // as installed, without ".disabled"
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> icon_url;

    friend bool operator==(const TrackedDatapack&, const TrackedDatapack&) = default;
};

struct DatapackIndex {
    // World folder name to its records; a world whose last record went keeps an empty list.
    std::map<std::string, std::vector<TrackedDatapack>> worlds;

    friend bool operator==(const DatapackIndex&, const DatapackIndex&) = default;
};

// Never fails: a missing, unreadable or invalid file reads as an empty index.
DatapackIndex load_datapack_index(const std::filesystem::path& file);

// The whole index, pretty with two-space indentation and no final line break, replaced
// atomically; the parent folder is created first.
CoreResult<void> save_datapack_index(const std::filesystem::path& file, const DatapackIndex& index);

// The file's bytes as save_datapack_index writes them.
std::string datapack_index_text(const DatapackIndex& index);

}  // namespace vexora

template <>
struct json::Record<vexora::TrackedDatapack> {
    using T = vexora::TrackedDatapack;
    static constexpr std::string_view name = "TrackedDatapack";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("source", &T::source, Presence::Required),
        field("project_id", &T::project_id, Presence::Required),
        field("version_id", &T::version_id, Presence::Defaulted),
        field("filename", &T::filename, Presence::Required),
        field("title", &T::title, Presence::Optional).skip_if(json::absent),
        field("description", &T::description, Presence::Optional).skip_if(json::absent),
        field("icon_url", &T::icon_url, Presence::Optional).skip_if(json::absent),
    };
};

template <>
struct json::Record<vexora::DatapackIndex> {
    using T = vexora::DatapackIndex;
    static constexpr std::string_view name = "DatapackIndex";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{field("worlds", &T::worlds, Presence::Defaulted)};
};
