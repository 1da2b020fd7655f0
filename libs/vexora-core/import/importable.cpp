#include "vexora-core/import/importable.hpp"

namespace vexora {

std::vector<ImportableInstance> find_importable_instances() {
    // The readers of other launchers' folders come with the import work.
    return {};
}

CoreResult<std::vector<Instance>> import_external_instances(const CoreContext&,
                                                            const std::vector<std::string>&) {
    // No entry is found, so no key names one.
    return std::vector<Instance>{};
}

}  // namespace vexora
