#pragma once
// Turning an instance's disabled mods, resource packs and shader packs back on, as a relink
// does when it takes over a share.

#include "vexora-core/instance/context.hpp"

namespace vexora {

// In mods, resourcepacks and shaderpacks of the game folder, every entry whose extension is
// exactly "disabled" is renamed to its name without it, unless that name is taken. Never fails.
void enable_disabled_content(const InstanceContext& context);

}  // namespace vexora
