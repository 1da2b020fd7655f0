#include "vexora-core/core/packwiz_error.hpp"

namespace vexora {

CoreError core_error_from_packwiz(const modplatform::PackwizError& error) {
    if (error.is_cancelled()) return CoreError::cancelled();
    return CoreError::modpack(error.message());
}

}  // namespace vexora
