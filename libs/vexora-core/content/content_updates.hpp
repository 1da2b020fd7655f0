#pragma once
// Updating the content the user installed (the items of user_content.json) to the version the
// platform lists first for the instance's game version and loader. Content the modpack
// manages is never touched here, and no single item fails the run.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// Walks the items as they stand when the run starts, in file order. With a selection, only the
// items whose key ("modrinth:<project id>" or "curseforge:<project id>", the source as derived
// from the stored ids) is in it; an empty selection updates nothing. Answers the old names of
// the items that were replaced, in file order.
std::vector<std::string> update_user_content(const InstanceContext& context,
                                             const platform::Endpoints& endpoints,
                                             const std::optional<std::set<std::string>>& selection);

// The commands' work: every candidate, or the items named by `keys` (duplicates collapse).
std::vector<std::string> update_all_content(const CoreContext& core,
                                            const platform::Endpoints& endpoints,
                                            std::string_view instance_id);
std::vector<std::string> update_selected_content(const CoreContext& core,
                                                 const platform::Endpoints& endpoints,
                                                 std::string_view instance_id,
                                                 const std::vector<std::string>& keys);

}  // namespace vexora
