#pragma once
// What a feature needs of a feature above it. The application fills the table in at set-up,
// so that no folder depends on one that needs it; an empty entry means that feature is not
// part of this program (a store tested alone), and the work that would call it goes without.

#include <filesystem>
#include <functional>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct FeatureHooks {
    // Links (turned on) or detaches (turned off) the global files of every instance; called by
    // the settings store before a record whose global-files switch changed is written.
    std::function<CoreResult<void>(const std::filesystem::path& data_dir, bool turned_on)> switch_global_files;
};

}  // namespace vexora
