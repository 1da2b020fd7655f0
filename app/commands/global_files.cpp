#include "app/commands/global_files.hpp"

#include "vexora-core/global_files/global_files.hpp"

namespace app {

std::expected<BlockingWork, std::string> sync_global_files_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(std::get<0>(*read))]() {
        return answer(vexora::sync_global_files(data_dir, id));
    };
}

std::expected<BlockingWork, std::string> save_global_files_profile_command(const Args& args,
                                                                           Services& services) {
    auto read =
        args.read(key<vexora::GlobalFileProfile>("profile"), key<std::string>("sourceInstanceId"));
    if (!read) return std::unexpected(read.error());
    auto& [profile, source] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, profile = std::move(profile), source = std::move(source)]() {
        return answer(vexora::save_global_files_profile(core, profile, source));
    };
}

std::expected<BlockingWork, std::string> delete_global_files_profile_command(const Args& args,
                                                                             Services& services) {
    auto read = args.read(key<std::string>("profileId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(std::get<0>(*read))]() {
        return answer(vexora::delete_global_files_profile(data_dir, id));
    };
}

std::expected<BlockingWork, std::string> set_instance_global_files_command(const Args& args,
                                                                           Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<bool>("enabled"),
                          optional_key<std::string>("profileId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, enabled, profile] = *read;
    return [data_dir = services.state.core.data_dir, id = std::move(id), enabled = enabled,
            profile = std::move(profile)]() {
        return answer(vexora::set_instance_global_files(data_dir, id, enabled, profile));
    };
}

}  // namespace app
