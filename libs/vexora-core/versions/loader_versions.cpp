#include "vexora-core/versions/loader_versions.hpp"

namespace vexora {

CoreResult<std::vector<LoaderVersionEntry>> list_loader_versions(LoaderKind, std::string_view) {
    return std::unexpected(CoreError::remote("listing loader versions is not built yet"));
}

}  // namespace vexora
