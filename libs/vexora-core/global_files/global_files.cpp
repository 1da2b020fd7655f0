#include "vexora-core/global_files/global_files.hpp"

namespace vexora {

// Until the real pass lands the switch changes nothing on disk.
CoreResult<void> switch_global_files(const path&, bool) { return {}; }

}  // namespace vexora
