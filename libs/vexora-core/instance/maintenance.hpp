#pragma once
// Changes to an instance made on the user's request without launching it.

#include <optional>
#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/remove_tree.hpp"

namespace vexora {

// Removes the game folder (with `remove`), packwiz.json and user_content.json so the next
// launch installs the game again; instance.json stays. Only the game folder's removal can fail
// (Io naming it), and then nothing else is removed. An id that is a plain name but has no
// instance succeeds with nothing to do.
CoreResult<void> uninstall_game_files(const CoreContext& core, std::string_view id,
                                      RemoveTree remove = remove_tree);

// Sets the integration switch `key` to `value`, or removes it when `value` is absent, and saves
// the record, also when nothing changed. Concurrent changes of one instance never lose each other.
CoreResult<void> set_instance_integration(const CoreContext& core, std::string_view id,
                                          std::string_view key, std::optional<bool> value);

}  // namespace vexora
