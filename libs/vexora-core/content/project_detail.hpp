#pragma once
// What the content browser shows of one project and its versions: the project's detail with
// its author, a version's changelog, and the platform's title, icon and version number of an
// installed item. The lookups decorate a screen, so they answer placeholders and nulls where
// the platform gives nothing; only a missing project and a CurseForge without a key fail.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

struct ProjectDetail {
    std::string id;  // as the platform reports it, not the argument
    std::string title;
    std::string description;
    std::string body;
    std::optional<std::string> icon_url;
    std::optional<std::string> url;  // the project's web page
    std::uint64_t downloads = 0;
    std::string author;  // empty when none was found
    friend bool operator==(const ProjectDetail&, const ProjectDetail&) = default;
};

// Each member null when its lookup gave nothing.
struct ModInfo {
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> icon_url;
    std::optional<std::string> version;  // the version's number
    friend bool operator==(const ModInfo&, const ModInfo&) = default;
};

// The answer of a changelog that is missing, blank or out of reach.
inline constexpr std::string_view kNoChangelog = "_No changelog provided for this version._";

// CurseForge: the project record (cached by the client). Modrinth: the project record, the
// author from the cache entry "author-" + `project_id` else from the member list (the first
// owner, else the first member; cached once found), and the page on `modrinth_site`. "Project
// not found" (Modpack) when the platform gives no record.
CoreResult<ProjectDetail> fetch_project_detail(const InstanceContext& context,
                                               const platform::Endpoints& endpoints,
                                               std::string_view project_id,
                                               modplatform::Provider provider);
// The same for an instance id; an instance that cannot be loaded gives the bare context.
CoreResult<ProjectDetail> content_detail(const CoreContext& core,
                                         const platform::Endpoints& endpoints,
                                         std::string_view instance_id, std::string_view project_id,
                                         modplatform::Provider provider);

// The changelog as the platform gives it (Modrinth Markdown, CurseForge HTML), untrimmed, or
// `kNoChangelog` when it is blank or cannot be had. Fails only for CurseForge without a key.
// Modrinth reads only `version_id`.
CoreResult<std::string> content_changelog(const CoreContext& core,
                                          const platform::Endpoints& endpoints,
                                          std::string_view instance_id, std::string_view project_id,
                                          std::string_view version_id,
                                          modplatform::Provider provider);

// Never fails; without a CurseForge key every member is null. The Modrinth version number is
// cached under "v-" + `version_id`.
ModInfo mod_info(const CoreContext& core, const platform::Endpoints& endpoints,
                 std::string_view instance_id, modplatform::Provider provider,
                 std::string_view project_id, const std::optional<std::string>& version_id);

}  // namespace vexora

// Absent members are written as null, never left out.
template <>
struct json::Record<vexora::ProjectDetail> {
    using T = vexora::ProjectDetail;
    static constexpr std::string_view name = "ProjectDetail";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field("title", &T::title),
        field("description", &T::description),
        field("body", &T::body),
        field("icon_url", &T::icon_url, Presence::Optional),
        field("url", &T::url, Presence::Optional),
        field("downloads", &T::downloads),
        field("author", &T::author),
    };
};

template <>
struct json::Record<vexora::ModInfo> {
    using T = vexora::ModInfo;
    static constexpr std::string_view name = "ModInfo";
    static constexpr auto fields = std::tuple{
        field("title", &T::title, Presence::Optional),
        field("description", &T::description, Presence::Optional),
        field("icon_url", &T::icon_url, Presence::Optional),
        field("version", &T::version, Presence::Optional),
    };
};
