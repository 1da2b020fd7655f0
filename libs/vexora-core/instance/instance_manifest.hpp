#pragma once
// The installed-pack state of one instance, read for launcher work.

#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// The instance's packwiz.json; a missing file is the empty state. A file that cannot be read
// or parsed fails as Modpack with the state reader's text; an id that is not a plain name
// fails as InstanceNotFound.
CoreResult<packwiz::Manifest> load_instance_manifest(const InstanceContext& context);

}  // namespace vexora
