#pragma once
// The modpack lock of an instance. For now only the record's `modpack_locked` changes; no
// content file is touched.

#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Stores `locked` under the instance's lock; "instance '{}' was not found" for an unknown id.
CoreResult<void> apply_modpack_lock(const CoreContext& core, std::string_view instance_id,
                                    bool locked);

}  // namespace vexora
