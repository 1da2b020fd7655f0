#pragma once
// Untying an instance from its share repository: the share record, its export configuration and
// the working copy go; the instance's files stay.

#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Fails only when the instance cannot be loaded or its record cannot be written; the export
// configuration and the working copy go on a best-effort basis.
CoreResult<void> disconnect_share(const CoreContext& core, std::string_view instance_id);

}  // namespace vexora
