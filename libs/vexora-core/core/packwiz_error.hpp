#pragma once
// The one way an error of pack work enters the launcher core.

#include "modplatform/error/pack_error.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Cancelled stays cancelled; every other kind becomes Modpack with the error's display text.
CoreError core_error_from_packwiz(const modplatform::PackwizError& error);

}  // namespace vexora
