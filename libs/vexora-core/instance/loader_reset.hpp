#pragma once
// Making the next launch of an instance install its NeoForge loader again.

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// Deletes shared/versions/neoforge-<version> for the NeoForge version the instance's
// installed-pack state records. No recorded version, a folder already gone, or a recorded text
// that is not a plain version (letters, digits, '.', '+', '_', '-', starting with a letter or
// digit) delete nothing and succeed. Fails with the state's load error, or Io on the folder.
CoreResult<void> reinstall_loader_files(const InstanceContext& context);

}  // namespace vexora
