#pragma once
// Changes of a packwiz instance's record: the pack it follows (another branch's pack.toml, with
// the game version, loader and icon that pack brings) and its chosen flavors. Each change is
// applied to the stored record under the instance's lock; installed files follow at the next
// sync.

#include <string>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// Reads pack.toml at `url` first (so an unreadable url is reported before a missing instance),
// then points the packwiz instance at it: minecraft (1.21.1 when the pack names none), loader,
// pack url (unsup kept) and, when the probe beside the pack finds one, the icon address.
// Modpack "instance is not a packwiz pack" for another pack kind, record untouched.
CoreResult<Instance> switch_packwiz_branch(const CoreContext& core, std::string_view id,
                                           std::string_view url);

// Stores `flavors` as given (an empty list is a stored choice, not none) and marks the pack
// unsup. Same refusals as the switch.
CoreResult<Instance> set_packwiz_flavors(const CoreContext& core, std::string_view id,
                                         std::vector<std::string> flavors);

}  // namespace vexora
