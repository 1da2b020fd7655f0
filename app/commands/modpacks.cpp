#include "app/commands/modpacks.hpp"

#include <utility>
#include <vector>

#include "app/frame/modpack_workers.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/modpack_lock.hpp"

namespace app {

namespace {

// A manualMods element: exactly two strings, the file name the pack expects and the path.
using ManualPairs = std::vector<std::pair<std::string, std::string>>;

vexora::PackChoices pack_choices(std::string name, std::optional<std::vector<std::string>> optional,
                                 std::optional<ManualPairs> manual) {
    vexora::PackChoices choices;
    choices.name = std::move(name);
    if (optional) choices.optional = std::move(*optional);
    if (manual)
        for (auto& [file_name, path] : *manual)
            choices.manual.push_back({std::move(file_name), platform::path_from_text(path)});
    return choices;
}

Answer<void> started(const std::expected<void, std::string>& start) { return start; }

Answer<void> instance_job(const InstanceArgs& args, Services& services, ModpackWorkerMode mode) {
    return started(spawn_modpack_worker(services, args.instance_id, mode));
}

}  // namespace

Answer<void> install_modpack_handler(const InstallModpackArgs& args, Services& services) {
    const auto& [source, project, version, name, optional, manual] = args;
    return started(spawn_install_worker(
        services, {modplatform::provider_of_source(source), std::move(project), std::move(version)},
        pack_choices(std::move(name), std::move(optional), std::move(manual))));
}

Answer<void> install_modpack_file_handler(const InstallModpackFileArgs& args, Services& services) {
    const auto& [path, source, name, optional, manual] = args;
    return started(spawn_install_file_worker(
        services, std::move(path), modplatform::provider_of_source(source),
        pack_choices(std::move(name), std::move(optional), std::move(manual))));
}

Answer<void> update_modpack_handler(const UpdateModpackArgs& args, Services& services) {
    const auto& [id, version] = args;
    return started(spawn_update_worker(services, id, std::move(version)));
}

Answer<void> sync_modpack_handler(const InstanceArgs& args, Services& services) {
    return instance_job(args, services, ModpackWorkerMode::Sync);
}

Answer<void> repair_modpack_handler(const InstanceArgs& args, Services& services) {
    return instance_job(args, services, ModpackWorkerMode::Repair);
}

Answer<void> reinstall_modpack_handler(const InstanceArgs& args, Services& services) {
    return instance_job(args, services, ModpackWorkerMode::Reinstall);
}

Answer<void> set_modpack_locked_handler(const SetModpackLockedArgs& args, Services& services) {
    const auto& [id, locked] = args;
    return answer(vexora::apply_modpack_lock(services.state.core, id, locked));
}

}  // namespace app
