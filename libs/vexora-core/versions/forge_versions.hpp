#pragma once
// The Forge and NeoForge versions of one game version, newest first: the Maven metadata's
// version texts whose derived game version is the one asked for, in the documents' order
// reversed. No version text is compared by its numbers.

#include <string>
#include <string_view>
#include <vector>

#include "mossbell/forge/forge_error.hpp"
#include "mossbell/forge/maven_metadata.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/versions/loader_entry.hpp"

namespace vexora {

// Fails only when the metadata cannot be fetched: Remote "forge repo: {ForgeError debug}".
CoreResult<std::vector<LoaderVersionEntry>> list_forge_loader_versions(
    const platform::Endpoints& endpoints, mossbell::ForgeLoaderKind kind,
    std::string_view game_version);

// The entries of already fetched metadata.
std::vector<LoaderVersionEntry> forge_loader_entries(const mossbell::ForgeMavenMetadata& metadata,
                                                     std::string_view game_version);

// The game version a loader version belongs to; empty for none. `cache`, when given, keeps
// the texts made from NeoForge's (major, minor) pairs.
std::string derive_game_version(std::string_view v, bool neoforge,
                                mossbell::GameVersionCache* cache = nullptr);

}  // namespace vexora
