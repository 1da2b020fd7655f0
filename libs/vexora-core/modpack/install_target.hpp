#pragma once
// Where a pack install writes and what it found there.

#include <filesystem>
#include <string_view>

#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The game folder, the install-state file and the state it holds (empty when missing).
struct PackInstallTarget {
    std::filesystem::path game;
    std::filesystem::path state_path;
    packwiz::Manifest previous;
};

// The paths' errors, or the state's read error converted.
CoreResult<PackInstallTarget> pack_install_target(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id);

}  // namespace vexora
