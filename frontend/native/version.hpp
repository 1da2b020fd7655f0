#pragma once

#include <string_view>

namespace vexora {

// VEXORA_VERSION comes from the CMake project version, the one place it is written.
inline constexpr std::string_view version_text = "Vexorane Launcher " VEXORA_VERSION;

}  // namespace vexora
