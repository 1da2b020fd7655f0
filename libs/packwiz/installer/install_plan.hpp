#pragma once
// The installer's plan: which files of a pack belong in the game folder (side, optional mods,
// flavors), where each comes from, and one entry per path. A path that would leave the game
// folder stays in the plan as a refused entry, so that it is reported as a failed file and
// nothing is ever fetched, written or deleted for it.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/error/pack_error.hpp"
#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/installer/install_request.hpp"
#include "runtime/stop.hpp"

namespace packwiz {

struct PlanItem {
    PlannedFile file;
    bool unsafe = false;  // `file.path` fails platform::check_relative_path

    friend bool operator==(const PlanItem&, const PlanItem&) = default;
};

struct Plan {
    std::vector<PlanItem> items;             // plan order, one per path
    std::vector<std::string> optional_mods;  // index paths of the optional metafiles kept

    friend bool operator==(const Plan&, const Plan&) = default;
};

struct PlanInput {
    const InstallRequest& request;
    const Index& index;
    std::string base;  // url_base_dir of the pack location
    // Metafile index path -> the flavor choice ids that install it (unsup packs only).
    const std::map<std::string, std::vector<std::string>>& assignments;
};

// Walks the index in order (looking at `stop` before each entry: Cancelled), taking each
// metafile out of `metafiles` (by index path; a path not there is skipped), then keeps the
// first entry for a path unless a later one ranks strictly higher (plan_rank).
modplatform::PackResult<Plan> plan_install(const PlanInput& input,
                                           std::map<std::string, MetaFile> metafiles,
                                           const runtime::StopToken& stop);

// The managed record of a plain file in mods/, resourcepacks/ or shaderpacks/ ending in .jar
// or .zip; none for any other plain file.
std::optional<ManagedMod> plain_content_record(std::string_view path);

}  // namespace packwiz
