#pragma once
// Files and folders shared across instances by profile: what the settings store needs of them
// when the global-files switch changes. Reading global-files.json and the links themselves
// come with the global-files feature; until then every instance has the default profile,
// whose path list is empty, so linking and detaching find nothing to do.

#include <string>
#include <vector>

#include "vexora-core/core_error.hpp"
#include "vexora-core/data_dir.hpp"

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

}  // namespace vexora
