#pragma once
// The merged listing of an instance's content: the modpack's managed mods (packwiz.json), the
// user's index (user_content.json) and loose files in mods, resourcepacks and shaderpacks.
// Every file is one row under its `path`; a ".disabled" file is its row with `enabled` false.
// No content file is opened: names, existence and the two records are all it reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "packwiz/state/manifest.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

struct InstalledContent {
    std::string name;
    std::string filename;
    std::string path;  // folder "/" file name, without ".disabled"; unique in one listing
    std::string side;
    std::string category;
    bool enabled = false;
    bool managed = false;
    std::string source;  // "curseforge", "modrinth" or "local"
    std::optional<std::string> project_id;
    std::optional<std::string> version_id;
    std::optional<std::string> version;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> icon_url;

    friend bool operator==(const InstalledContent&, const InstalledContent&) = default;
};

// The platform identity of stored ids.
struct SourceIds {
    std::string source;  // "curseforge", "modrinth" or "local"
    std::optional<std::string> project_id;
    std::optional<std::string> version_id;

    friend bool operator==(const SourceIds&, const SourceIds&) = default;
};

// A CurseForge project id or the stored source exactly "curseforge" gives "curseforge" with the
// decimal ids; else a Modrinth project id gives "modrinth"; else "local" without ids.
SourceIds content_source_ids(std::string_view stored_source,
                             const std::optional<std::string>& modrinth_id,
                             const std::optional<std::string>& modrinth_version,
                             std::optional<std::int64_t> curseforge_id,
                             std::optional<std::int64_t> curseforge_file);
SourceIds user_item_source(const UserItem& item);
SourceIds managed_mod_source(const packwiz::ManagedMod& mod);

// The rows sorted (stably) by the full Unicode lower-case mapping of `name`, byte by byte.
// Fails only when packwiz.json cannot be read or parsed ("modpack error: " and the reader's
// text). An id that is not a plain name lists as an instance without folders: no rows.
CoreResult<std::vector<InstalledContent>> list_installed_content(const InstanceContext& context);

// The work of list_mods: the listing of the instance's context.
CoreResult<std::vector<InstalledContent>> list_mods(const CoreContext& core,
                                                    std::string_view instance_id);

// The compact JSON array that list_mods answers: all fourteen keys per row, absent as null.
std::string serialize_installed_content(const std::vector<InstalledContent>& rows);

}  // namespace vexora

template <>
struct json::Record<vexora::InstalledContent> {
    using T = vexora::InstalledContent;
    static constexpr std::string_view name = "InstalledContent";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("filename", &T::filename, Presence::Required),
        field("path", &T::path, Presence::Required),
        field("side", &T::side, Presence::Required),
        field("category", &T::category, Presence::Required),
        field("enabled", &T::enabled, Presence::Required),
        field("managed", &T::managed, Presence::Required),
        field("source", &T::source, Presence::Required),
        field("project_id", &T::project_id, Presence::Optional),
        field("version_id", &T::version_id, Presence::Optional),
        field("version", &T::version, Presence::Optional),
        field("title", &T::title, Presence::Optional),
        field("description", &T::description, Presence::Optional),
        field("icon_url", &T::icon_url, Presence::Optional),
    };
};
