#pragma once
// Files and folders shared across instances by profile, and the pass the settings store runs
// through its hook when the global-files switch changes. This build reads no global-files.json:
// every instance has the default profile, whose path list is empty, so linking and detaching
// find nothing to do.

#include <string>
#include <vector>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

struct GlobalFileProfile {
    std::string id;
    std::string name;
    std::vector<std::string> paths;  // relative to an instance's game folder
};

struct GlobalFilesConfig {
    std::vector<GlobalFileProfile> profiles;
};

CoreResult<GlobalFilesConfig> load_global_files_config(const path& data_dir);
// Each answers what it did, one line per path.
CoreResult<std::vector<std::string>> link_global_profile(const path& data_dir, std::string_view instance_id,
                                                         const GlobalFileProfile& profile);
CoreResult<std::vector<std::string>> detach_global_files(const path& data_dir, std::string_view instance_id,
                                                         const std::vector<std::string>& paths);

// The pass when the launcher-wide switch changes. Turned on: every instance whose own flag is on
// gets its profile linked. Turned off: every instance is detached from its profile's paths,
// whatever its own flag. An instance naming a missing profile uses "default". Stops at the
// first failure; the instances before it stay done.
CoreResult<void> switch_global_files(const path& data_dir, bool turned_on);

}  // namespace vexora
