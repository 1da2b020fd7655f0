#pragma once
// How content work reaches the platforms for one instance: a fresh Modrinth or CurseForge client
// for each job (caches of the data folder, the endpoints it is given), and the game
// version content lookups assume when the instance does not say.

#include <string>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/provider_ops/provider_ops.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// Never fails. The context must carry its core context (instance_context always sets it).
modplatform::ModrinthClient content_modrinth_client(const InstanceContext& context,
                                                    const platform::Endpoints& endpoints);

// Fails as Modpack "Add a CurseForge API key in Settings to browse CurseForge content" when
// the context has no key; nothing is built then.
CoreResult<modplatform::CurseforgeClient> curseforge_client_requiring_key(
    const InstanceContext& context, const platform::Endpoints& endpoints);

// The provider's client as above: Modrinth never fails, CurseForge fails without a key.
CoreResult<modplatform::ProviderClient> content_provider_client(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider);

// The context's game version, else the one packwiz.json records (a load failure is dropped),
// else "1.21.1".
std::string content_game_version(const InstanceContext& context);

}  // namespace vexora
