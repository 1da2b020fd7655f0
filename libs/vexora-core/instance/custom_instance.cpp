/*
 * Turns the caller's texts into an instance record and hands it to the store under a display name.
 * The loader version is settled before anything is stored, and a failed lookup does not stop the
 * creation. Errors of the final store call go back to the caller as they are.
 */
#include "vexora-core/instance/custom_instance.hpp"

#include <fmt/format.h>

#include <array>

#include "platform/endpoints.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/versions/loader_versions.hpp"

namespace vexora {

namespace {

// Indexed by the numeric value of LoaderKind, so the order here must follow that enum.
constexpr std::array<std::string_view, 5> kLoaderNames{"Vanilla", "NeoForge", "Forge", "Fabric",
                                                       "Quilt"};

// A stable request for a mod loader is pinned to the newest stable build, or the newest build
// when none is stable; when the lookup fails, the channel is kept.
LoaderVersion resolve_stable(const platform::Endpoints& endpoints, LoaderKind loader,
                             std::string_view minecraft_version) {
    auto versions = list_loader_versions(endpoints, loader, minecraft_version);
    if (!versions || versions->empty()) return LoaderVersion::stable();
    // The first stable entry is taken, so this depends on the list running from newest to oldest:
    // beta 3, stable 2, stable 1 gives 2.
    for (const auto& v : *versions)
        if (v.stable) return LoaderVersion::exact(v.version);
    return LoaderVersion::exact(versions->front().version);
}

}  // namespace

CoreResult<Instance> create_custom_instance(const path& data_dir,
                                            const platform::Endpoints& endpoints,
                                            std::string_view name,
                                            std::string_view minecraft_version,
                                            std::string_view loader_text,
                                            std::string_view loader_version_text) {
    LoaderKind loader = parse_loader(loader_text);
    LoaderVersion requested = parse_loader_version(loader_version_text);
    std::string display(trim_unicode(name));
    // A name of nothing but whitespace is replaced, for example by "Fabric 1.20.1".
    if (display.empty())
        display =
            fmt::format("{} {}", kLoaderNames[static_cast<std::size_t>(loader)], minecraft_version);

    Instance instance;
    instance.minecraft_version = std::string(minecraft_version);
    instance.loader = loader;
    // Vanilla has no loader builds to look up, and an exact version is kept as requested, so
    // neither causes a request.
    bool pin = requested.channel == LoaderVersion::Channel::Stable && loader != LoaderKind::Vanilla;
    instance.loader_version =
        pin ? resolve_stable(endpoints, loader, minecraft_version) : requested;
    instance.icon = "builtin:box";
    instance.created_at = json::utc_now();
    instance.global_files_enabled = true;
    instance.modpack_locked = false;
    instance.show_news = false;
    instance.show_playercount = false;
    return create_instance_named(data_dir, std::move(instance), display);
}

}  // namespace vexora
