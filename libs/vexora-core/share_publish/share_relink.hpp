#pragma once
// Tying an instance to a repository published earlier: the share configuration read from its
// default branch, taken over as an export configuration and parameters, the disabled content
// turned back on, and the published baseline recorded in a new share entry.

#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

CoreResult<PackShare> relink_share(const CoreContext& core, const platform::Endpoints& endpoints,
                                   std::string_view instance_id, std::string_view repo_url);

}  // namespace vexora
