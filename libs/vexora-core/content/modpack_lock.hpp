#pragma once
// The modpack lock of an instance. Locking restores the modpack's own content (its disabled
// files enabled again, the user's copies of its projects removed); unlocking an instance that
// follows a pack shared with the user, and does not publish it, detaches it from that pack: its
// managed mods still on disk become user content and packwiz.json goes.

#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Sets `modpack_locked` and does the file work that goes with it. Fails with "instance '{}'
// was not found" for an unknown id, or with the detach's error before the record is written;
// the restoring after a lock never fails the call.
CoreResult<void> apply_modpack_lock(const CoreContext& core, std::string_view instance_id,
                                    bool locked);

}  // namespace vexora
