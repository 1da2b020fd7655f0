#include "vexora-core/global_files/global_files.hpp"

#include "vexora-core/instance/store.hpp"

namespace vexora {

CoreResult<GlobalFilesConfig> load_global_files_config(const path&) {
    return GlobalFilesConfig{{GlobalFileProfile{"default", "Default", {}}}};
}

CoreResult<std::vector<std::string>> link_global_profile(const path&, std::string_view, const GlobalFileProfile& profile) {
    if (!profile.paths.empty()) return std::unexpected(CoreError::other("linking global files is not built yet"));
    return std::vector<std::string>{};
}

CoreResult<std::vector<std::string>> detach_global_files(const path&, std::string_view,
                                                         const std::vector<std::string>& paths) {
    if (!paths.empty()) return std::unexpected(CoreError::other("detaching global files is not built yet"));
    return std::vector<std::string>{};
}

CoreResult<void> switch_global_files(const path& data_dir, bool turned_on) {
    auto config = load_global_files_config(data_dir);
    if (!config) return std::unexpected(config.error());
    auto instances = list_instances(data_dir);
    if (!instances) return std::unexpected(instances.error());
    auto profile_of = [&](const Instance& i) -> const GlobalFileProfile* {
        std::string wanted = i.global_files_profile.value_or("default");
        const GlobalFileProfile* fallback = nullptr;
        for (const auto& p : config->profiles) {
            if (p.id == wanted) return &p;
            if (p.id == "default") fallback = &p;
        }
        return fallback;
    };
    for (const auto& instance : *instances) {
        const GlobalFileProfile* profile = profile_of(instance);
        if (profile == nullptr) continue;
        if (turned_on) {
            if (!instance.global_files_enabled) continue;
            if (auto r = link_global_profile(data_dir, instance.id, *profile); !r) return std::unexpected(r.error());
        } else {
            if (auto r = detach_global_files(data_dir, instance.id, profile->paths); !r)
                return std::unexpected(r.error());
        }
    }
    return {};
}

}  // namespace vexora
