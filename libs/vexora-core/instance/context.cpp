/*
 * Gathers settings, the stored record and the core context into one value that pack work can use
 * without loading them again. instance_context reads the key and the concurrency first, then
 * builds from the record, or from the default pack address when the record cannot be loaded. The
 * two builders set a default concurrency, which instance_context replaces with the configured one.
 * Load failures turn into defaults or absent fields and are not reported.
 */
#include "vexora-core/instance/context.hpp"

#include <algorithm>
#include <variant>

#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/instance_manifest.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora/build_config.hpp"

namespace vexora {

namespace {

constexpr std::uint64_t kDefaultConcurrency = 16;

// Text that is not blank passes through unchanged, including any spaces around it.
std::optional<std::string> unless_blank(std::optional<std::string> text) {
    if (text && is_blank(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> packwiz_loader(LoaderKind kind) {
    switch (kind) {
        case LoaderKind::NeoForge:
            return "neoforge";
        case LoaderKind::Forge:
            return "forge";
        case LoaderKind::Fabric:
            return "fabric";
        case LoaderKind::Quilt:
            return "quilt";
        case LoaderKind::Vanilla:
            break;
    }
    return std::nullopt;
}

// A stored 0 is raised to 1 so that work can proceed; settings that cannot be loaded give 16.
std::uint64_t download_concurrency(const path& data_dir) {
    auto settings = load_settings(data_dir);
    if (!settings) return kDefaultConcurrency;
    return std::max<std::uint64_t>(settings->download_concurrency, 1);
}

}  // namespace

InstanceContext instance_context(const CoreContext& core, std::string_view id) {
    std::string key = curseforge_api_key(core.data_dir);
    std::uint64_t concurrency = download_concurrency(core.data_dir);
    auto instance = load_instance(core.data_dir, id);
    InstanceContext context = instance
                                  ? instance_context_from_instance(core, *instance, std::move(key))
                                  : instance_context_for_url(core, id, build::kDefaultPackUrl);
    // The key was moved away only in the branch for a loaded instance, so here it is still intact.
    // The bare context does not carry it by itself.
    if (!instance) context.curseforge_api_key = unless_blank(std::move(key));
    context.download_concurrency = concurrency;
    return context;
}

InstanceContext instance_context_from_instance(const CoreContext& core, const Instance& instance,
                                               std::optional<std::string> curseforge_api_key) {
    InstanceContext context;
    context.instance_id = instance.id;
    // For another pack source the address stays empty and unsup stays false.
    if (const auto* packwiz = std::get_if<PackSource::Packwiz>(&instance.pack.value)) {
        context.pack_url = packwiz->url;
        context.unsup = packwiz->unsup;
    }
    context.curseforge_api_key = unless_blank(std::move(curseforge_api_key));
    context.loader = packwiz_loader(instance.loader);
    context.minecraft_version = instance.minecraft_version;
    if (instance.unsup_flavors)
        context.unsup_flavors = {instance.unsup_flavors->begin(), instance.unsup_flavors->end()};
    // An absent choice stays absent, while an empty list becomes an empty set; flavors make no
    // such distinction and end up empty either way.
    if (instance.optional_mods)
        context.optional_mods =
            std::set<std::string>(instance.optional_mods->begin(), instance.optional_mods->end());
    context.unsup_public_key = unless_blank(instance.unsup_public_key);
    context.all_flavors = instance.share.has_value();
    context.download_concurrency = kDefaultConcurrency;
    context.core = &core;
    return context;
}

InstanceContext instance_context_for_url(const CoreContext& core, std::string_view id,
                                         std::string_view pack_url) {
    InstanceContext context;
    context.instance_id = std::string(id);
    context.pack_url = std::string(pack_url);
    // There is no record to take a loader from, so NeoForge is assumed and the game version stays
    // absent.
    context.loader = "neoforge";
    context.download_concurrency = kDefaultConcurrency;
    context.core = &core;
    return context;
}

// No value can mean either an unloadable state or one without a recorded NeoForge version; callers
// cannot tell which.
std::optional<std::string> installed_neoforge_version(const InstanceContext& context) {
    // A state that cannot be loaded records nothing for its callers.
    auto manifest = load_instance_manifest(context);
    if (!manifest) return std::nullopt;
    return std::move(manifest->neoforge_version);
}

}  // namespace vexora
