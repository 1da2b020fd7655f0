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

// The instances found in other launchers; never fails. This build looks in no other launcher,
// so the list is empty (the answer when none is installed).
std::vector<ImportableInstance> find_importable_instances();

// The instances created for the keys that name a found entry, in the order of the keys; keys
// naming none are passed over. This build finds none, so it creates nothing.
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
