/*
 * Answers one "default" profile with no paths, whatever folder is passed; linking and detaching
 * succeed with an empty list for empty paths.
 */
#include "vexora-core/global_files.hpp"

namespace vexora {

CoreResult<GlobalFilesConfig> load_global_files_config(const path&) {
    return GlobalFilesConfig{{GlobalFileProfile{"default", "Default", {}}}};
}

CoreResult<std::vector<std::string>> link_global_profile(const path&, std::string_view, const GlobalFileProfile& profile) {
    // A non-empty list is an error, so a caller cannot take an empty answer for links that were
    // made.
    if (!profile.paths.empty()) return std::unexpected(CoreError::other("linking global files is not built yet"));
    return std::vector<std::string>{};
}

CoreResult<std::vector<std::string>> detach_global_files(const path&, std::string_view,
                                                         const std::vector<std::string>& paths) {
    if (!paths.empty()) return std::unexpected(CoreError::other("detaching global files is not built yet"));
    return std::vector<std::string>{};
}

}  // namespace vexora
