#include "app/commands/modpacks.hpp"

#include <utility>
#include <vector>

#include "app/frame/modpack_jobs.hpp"
#include "modplatform/provider/provider.hpp"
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
            choices.manual.push_back({std::move(file_name), std::move(path)});
    return choices;
}

CommandResult started(const std::expected<void, std::string>& start) {
    if (!start) return fail(start.error());
    return ok_null();
}

CommandResult instance_job(const Args& args, Services& services, ModpackWorkerMode mode) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    return started(spawn_modpack_worker(services, std::get<0>(*read), mode));
}

}  // namespace

CommandResult install_modpack_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("source"), key<std::string>("projectId"),
                          key<std::string>("versionId"), key<std::string>("name"),
                          optional_key<std::vector<std::string>>("optional"),
                          optional_key<ManualPairs>("manualMods"));
    if (!read) return fail(read.error());
    auto& [source, project, version, name, optional, manual] = *read;
    return started(spawn_install_worker(
        services, {modplatform::provider_of_source(source), std::move(project), std::move(version)},
        pack_choices(std::move(name), std::move(optional), std::move(manual))));
}

CommandResult install_modpack_file_command(const Args& args, Services& services) {
    auto read =
        args.read(key<std::string>("filePath"), key<std::string>("source"),
                  key<std::string>("name"), optional_key<std::vector<std::string>>("optional"),
                  optional_key<ManualPairs>("manualMods"));
    if (!read) return fail(read.error());
    auto& [path, source, name, optional, manual] = *read;
    return started(spawn_install_file_worker(
        services, std::move(path), modplatform::provider_of_source(source),
        pack_choices(std::move(name), std::move(optional), std::move(manual))));
}

CommandResult update_modpack_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), optional_key<std::string>("versionId"));
    if (!read) return fail(read.error());
    auto& [id, version] = *read;
    return started(spawn_update_worker(services, id, std::move(version)));
}

CommandResult sync_modpack_command(const Args& args, Services& services) {
    return instance_job(args, services, ModpackWorkerMode::Sync);
}

CommandResult repair_modpack_command(const Args& args, Services& services) {
    return instance_job(args, services, ModpackWorkerMode::Repair);
}

CommandResult reinstall_modpack_command(const Args& args, Services& services) {
    return instance_job(args, services, ModpackWorkerMode::Reinstall);
}

CommandResult set_modpack_locked_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<bool>("locked"));
    if (!read) return fail(read.error());
    auto& [id, locked] = *read;
    return answer(vexora::apply_modpack_lock(services.state.core, id, locked));
}

}  // namespace app
