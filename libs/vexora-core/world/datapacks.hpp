#pragma once
// The datapacks of one world (<saves>/<world>/datapacks): the listing joined with the index of
// installed datapacks, installing a platform version, switching one off and on by its
// ".disabled" name, and removal. Names from the front end or a platform pass
// is_safe_file_name before they are joined to a path; an instance id that names no folder
// lists nothing and fails the other operations with "instance '{}' was not found".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/content/content_install.hpp"
#include "vexora-core/content/content_installer.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/record_locks.hpp"

namespace vexora {

// One entry of a world's datapacks folder; the six record members are null without a record.
struct DatapackEntry {
    std::string filename;
    std::string name;
    bool enabled = true;
    bool is_dir = false;
    std::uint64_t size_bytes = 0;
    std::optional<std::string> source;
    std::optional<std::string> project_id;
    std::optional<std::string> version_id;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> icon_url;

    friend bool operator==(const DatapackEntry&, const DatapackEntry&) = default;
};

// The name with every trailing ".disabled" removed.
std::string datapack_enabled_name(std::string_view name);

// "datapack-<instance id>-<project id>" unless an operation id is given.
std::string datapack_operation_key(const std::optional<std::string>& operation_id,
                                   std::string_view instance_id, std::string_view project_id);

// The rows sorted by their lower-cased name (stable); empty for a refused world or id, a
// missing folder. Names beginning with "." or not UTF-8 are left out.
std::vector<DatapackEntry> list_datapacks(const std::filesystem::path& data_dir,
                                          std::string_view instance_id, std::string_view world);

struct DatapackInstall {
    std::string instance_id;
    std::string world;
    modplatform::RequestedSource source;  // recorded as given
    std::string project_id;
    std::optional<std::string> version_id;
    std::string operation_key;
};

// The refusals an install meets before anything is registered or looked up: an id that names
// no folder, then a world name that fails is_safe_file_name ("invalid datapack name").
CoreResult<void> check_datapack_install(const CoreContext& core, const DatapackInstall& request);

// Resolves, downloads (progress under the operation key), verifies and writes the version's
// file into the world's datapacks folder (through a temporary file beside it), removes the
// older file of the project and records the install in datapacks.json under the record lock.
// Answers the written file name. Nothing is written before the hash matched.
CoreResult<std::string> install_datapack_task(const CoreContext& core,
                                              const platform::Endpoints& endpoints,
                                              const DatapackInstall& request,
                                              const runtime::StopToken& stop,
                                              const runtime::ProgressSink<ContentProgress>& sink);

// Renames the datapack to its enabled or ".disabled" name; a missing one, or one already in
// the asked form, is left as it is. The index does not change.
CoreResult<void> set_datapack_enabled(const std::filesystem::path& data_dir,
                                      std::string_view instance_id, std::string_view world,
                                      std::string_view filename, bool enabled);

// Deletes the datapack (a link is removed as a link, never followed) and drops the world's
// records of the name or its enabled form, holding the index's record lock for that change.
CoreResult<void> remove_world_datapack(const std::filesystem::path& saves, std::string_view world,
                                       std::string_view name, const std::filesystem::path& index,
                                       RecordLocks& locks);

// remove_world_datapack on the instance's saves folder and index.
CoreResult<void> remove_datapack(const CoreContext& core, std::string_view instance_id,
                                 std::string_view world, std::string_view name);

}  // namespace vexora

template <>
struct json::Record<vexora::DatapackEntry> {
    using T = vexora::DatapackEntry;
    static constexpr std::string_view name = "DatapackEntry";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("filename", &T::filename, json::Presence::Required),
        field("name", &T::name, json::Presence::Required),
        field("enabled", &T::enabled, json::Presence::Required),
        field("is_dir", &T::is_dir),
        field("size_bytes", &T::size_bytes),
        field("source", &T::source, Presence::Optional),
        field("project_id", &T::project_id, Presence::Optional),
        field("version_id", &T::version_id, Presence::Optional),
        field("title", &T::title, Presence::Optional),
        field("description", &T::description, Presence::Optional),
        field("icon_url", &T::icon_url, Presence::Optional),
    };
};
