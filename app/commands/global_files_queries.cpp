#include "vexora-core/global_files/global_files_queries.hpp"

#include <system_error>

#include "app/commands/global_files.hpp"
#include "app/commands/open.hpp"
#include "vexora-core/global_files/global_files_config.hpp"

namespace app {

CommandResult global_files_config_command(const Args&, Services& services) {
    return answer(vexora::global_files_enabled_gate(services.state.core.data_dir));
}

CommandResult global_files_symlink_support_command(const Args&, Services& services) {
    return ok(vexora::probe_symlink_support(services.state.core.data_dir));
}

// There is no such settings page here: the front end asks for it only when the probe says
// "windows", which it never does on this system.
CommandResult open_windows_developer_settings_command(const Args&, Services&) { return ok_null(); }

CommandResult global_files_tree_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    return answer(vexora::global_files_tree(services.state.core.data_dir, id));
}

CommandResult open_global_files_folder_command(const Args&, Services& services) {
    const auto& data_dir = services.state.core.data_dir;
    if (auto gate = vexora::global_files_enabled_gate(data_dir); !gate) return fail(gate.error());
    const auto folder = vexora::global_files_dir(data_dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(ec.message());
    if (auto opened = open_in_explorer(folder); !opened) return fail(opened.error());
    return ok_null();
}

CommandResult reveal_global_files_config_command(const Args&, Services& services) {
    const auto& data_dir = services.state.core.data_dir;
    if (auto gate = vexora::global_files_enabled_gate(data_dir); !gate) return fail(gate.error());
    if (auto opened = open_in_explorer(vexora::global_files_config_path(data_dir)); !opened)
        return fail(opened.error());
    return ok_null();
}

}  // namespace app
