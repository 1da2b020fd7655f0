#pragma once
// The mods, resource packs and shader packs a pack install records in the install state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "packwiz/state/manifest.hpp"

namespace vexora {

struct ManagedModIds {
    std::optional<std::string> modrinth_id{};
    std::optional<std::string> modrinth_version{};
    std::optional<std::int64_t> curseforge_id{};
    std::optional<std::int64_t> curseforge_file{};
};

// Appends a ManagedMod (side "client") for a ".jar" or ".zip" below mods, resourcepacks or
// shaderpacks, unless `mods` already holds that path; does nothing for any other path.
void add_managed_mod(packwiz::Manifest& manifest, std::string_view path, std::string_view source,
                     const ManagedModIds& ids = {});

}  // namespace vexora
