#pragma once
// Instances of other launchers offered for import, and their import as launcher instances.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

struct ImportableInstance {
    std::string source;  // "prism", "modrinth"
    std::string key;     // within its source; the import key is source + ":" + key
    std::string name;
    std::string minecraft;
    std::string loader;
    std::optional<std::string> loader_version;
    std::optional<std::string> group;
    std::optional<std::string> icon;
    std::string path;
    std::optional<std::string> notes;
    std::optional<std::string> pack_provider;
    std::optional<std::string> pack_id;
    std::optional<std::string> pack_version;
    friend bool operator==(const ImportableInstance&, const ImportableInstance&) = default;
};

// The instances of the other launchers in the user's roaming data folder, sorted by
// sort_importable; never fails: what cannot be read is left out.
std::vector<ImportableInstance> find_importable_instances();

// Stable, by the fully lower-cased name compared byte by byte.
void sort_importable(std::vector<ImportableInstance>& entries);

// Searches again and creates one instance for each key that names a found entry, in the order
// of the keys (a key given twice imports twice); keys naming none are passed over. New group
// folders are added to the settings at the end, or, when the import fails after instances were
// stored, those that the stored instances name before the failure is answered.
CoreResult<std::vector<Instance>> import_external_instances(const CoreContext& core,
                                                            const std::vector<std::string>& keys);

}  // namespace vexora

template <>
struct json::Record<vexora::ImportableInstance> {
    using T = vexora::ImportableInstance;
    static constexpr std::string_view name = "ImportableInstance";
    static constexpr auto fields = std::tuple{
        field("source", &T::source, Presence::Required),
        field("key", &T::key, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("minecraft", &T::minecraft, Presence::Required),
        field("loader", &T::loader, Presence::Required),
        field("loader_version", &T::loader_version, Presence::Optional),
        field("group", &T::group, Presence::Optional),
        field("icon", &T::icon, Presence::Optional),
        field("path", &T::path, Presence::Required),
        field("notes", &T::notes, Presence::Optional),
        field("pack_provider", &T::pack_provider, Presence::Optional),
        field("pack_id", &T::pack_id, Presence::Optional),
        field("pack_version", &T::pack_version, Presence::Optional),
    };
};
