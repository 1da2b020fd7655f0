#pragma once
// Who works on an instance, as every launcher process on the data folder sees it: a lock file,
// `run.lock` in the instance's folder, with one slot for a game that runs and one for a pack
// write. The system gives a slot back when the process holding it dies, so a launcher that
// crashed never leaves an instance marked. A claimer takes its own slot first and then looks at
// the other one, so that of two processes claiming at the same time never both go on.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

enum class InstanceUse { Game, PackWrite };

// A claimed use, held while it lives; empty when the instance has no folder to lock (the work
// then fails on its own, with its own error).
using InstanceClaim = std::optional<platform::FileLock>;

// The claim, or the use that holds the instance already (in this process or another).
std::expected<InstanceClaim, InstanceUse> claim_instance_use(const path& data_dir,
                                                             std::string_view id, InstanceUse use);
// True when someone holds the use of the instance.
bool instance_in_use(const path& data_dir, std::string_view id, InstanceUse use);
// The ids of the instances someone holds for the use, in folder order.
std::vector<std::string> instances_in_use(const path& data_dir, InstanceUse use);

}  // namespace vexora
