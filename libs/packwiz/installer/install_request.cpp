/*
 * Holds two small pure rules: which metafile sides an install keeps, and how planned files rank
 * when their paths collide.
 */
#include "packwiz/installer/install_request.hpp"

namespace packwiz {

bool side_keeps(InstallSide side, std::string_view metafile_side) {
    if (metafile_side.empty() || metafile_side == "both") return true;
    switch (side) {
        case InstallSide::Client:
            return metafile_side == "client";
        case InstallSide::Server:
            return metafile_side == "server";
        case InstallSide::Any:
            return true;
    }
    // Reached only by a value outside the enum, since each named side returns above.
    return false;
}

int plan_rank(const PlannedFile& file) {
    if (!file.managed) return 0;
    const ManagedMod& mod = *file.managed;
    const bool platform_ids = mod.curseforge_id || mod.curseforge_file || mod.modrinth_id;
    return platform_ids ? 2 : 1;
}

}  // namespace packwiz
