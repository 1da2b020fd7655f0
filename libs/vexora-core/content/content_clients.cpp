/*
 * Builds provider clients from an instance's context and picks the game version for content
 * lookups. Both clients take their cache folder from the core's data folder, get a newly built
 * HTTP client and use the caller's endpoints. content_provider_client chooses between them and is
 * the one place where both end up as the same ProviderClient type.
 */
#include "vexora-core/content/content_clients.hpp"

#include "modplatform/client/http_client.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance_manifest.hpp"

namespace vexora {

namespace {

// Last resort of content_game_version, used when neither the context nor the manifest names a
// version.
constexpr std::string_view kFallbackGameVersion = "1.21.1";

// Dereferences without a check, so a context with a null core must not reach the client builders.
const CoreContext& core_of(const InstanceContext& context) { return *context.core; }

}  // namespace

modplatform::ModrinthClient content_modrinth_client(const InstanceContext& context,
                                                    const platform::Endpoints& endpoints) {
    const path& data_dir = core_of(context).data_dir;
    modplatform::ModrinthClient client;
    client.cache_dir = modrinth_cache_dir(data_dir);
    client.web_client = modplatform::build_http_client().client;
    client.endpoints = endpoints;
    return client;
}

CoreResult<modplatform::CurseforgeClient> curseforge_client_requiring_key(
    const InstanceContext& context, const platform::Endpoints& endpoints) {
    // Checked before the key is dereferenced below.
    if (!context.curseforge_api_key)
        return std::unexpected(CoreError::modpack(
            "Add a CurseForge API key in Settings to browse CurseForge content"));
    const CoreContext& core = core_of(context);
    // The values are positional, so their order must follow CurseforgeClient. The pacer is the
    // core's own rather than one made for this client.
    return modplatform::CurseforgeClient{
        curseforge_cache_dir(core.data_dir), *context.curseforge_api_key,
        modplatform::build_http_client().client, endpoints, core.curseforge_pacer};
}

CoreResult<modplatform::ProviderClient> content_provider_client(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider) {
    if (provider == modplatform::Provider::Modrinth)
        return content_modrinth_client(context, endpoints);
    auto client = curseforge_client_requiring_key(context, endpoints);
    if (!client) return std::unexpected(std::move(client.error()));
    // The move turns the CurseforgeClient into the ProviderClient of the result without copying
    // it.
    return std::move(*client);
}

// The first source that has a version wins: with none in the context and "1.20.1" in the manifest
// the answer is "1.20.1", and with neither it is "1.21.1".
std::string content_game_version(const InstanceContext& context) {
    if (context.minecraft_version) return *context.minecraft_version;
    // The manifest is loaded only when the context has no version; a failed load falls through to
    // the constant.
    if (auto manifest = load_instance_manifest(context); manifest && manifest->minecraft_version)
        return *manifest->minecraft_version;
    return std::string(kFallbackGameVersion);
}

}  // namespace vexora
