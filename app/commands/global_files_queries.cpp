/*
 * Serves the global-files screen's requests, working directly on the data folder and answering
 * before the handler returns. The enabled gate decides first for three of them: the configuration
 * query answers with what the gate yields, while the two commands that open something stop at its
 * error. The symlink probe and the tree do not ask the gate here.
 */
#include "vexora-core/global_files/global_files_queries.hpp"

#include <system_error>

#include "app/commands/global_files.hpp"
#include "app/commands/open.hpp"
#include "vexora-core/global_files/global_files_config.hpp"

namespace app {

Answer<vexora::GlobalFilesConfig> global_files_config_handler(const NoArgs&, Services& services) {
    // The gate's success value is the configuration itself, so no separate load is needed, and its
    // failure becomes the answer.
    return answer(vexora::global_files_enabled_gate(services.state.core.data_dir));
}

Answer<vexora::SymlinkSupport> global_files_symlink_support_handler(const NoArgs&,
                                                                    Services& services) {
    return vexora::probe_symlink_support(services.state.core.data_dir);
}

// There is no such settings page here: the front end asks for it only when the probe says
// "windows", which it never does on this system.
Answer<void> open_windows_developer_settings_handler(const NoArgs&, Services&) { return {}; }

Answer<std::vector<vexora::FileTreeNode>> global_files_tree_handler(const InstanceArgs& args,
                                                                    Services& services) {
    const auto& [id] = args;
    return answer(vexora::global_files_tree(services.state.core.data_dir, id));
}

Answer<void> open_global_files_folder_handler(const NoArgs&, Services& services) {
    const auto& data_dir = services.state.core.data_dir;
    // Gate before folder: when the gate fails, nothing is created on disk.
    if (auto gate = vexora::global_files_enabled_gate(data_dir); !gate) return fail(gate.error());
    const auto folder = vexora::global_files_dir(data_dir);
    std::error_code ec;
    // An existing folder is no error, so this can run on every call; the `error_code` form reports
    // a failure as text instead of throwing.
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(ec.message());
    if (auto opened = open_in_explorer(folder); !opened) return fail(opened.error());
    return {};
}

Answer<void> reveal_global_files_config_handler(const NoArgs&, Services& services) {
    const auto& data_dir = services.state.core.data_dir;
    if (auto gate = vexora::global_files_enabled_gate(data_dir); !gate) return fail(gate.error());
    // The configuration file is not created here, unlike the folder in the command above.
    if (auto opened = open_in_explorer(vexora::global_files_config_path(data_dir)); !opened)
        return fail(opened.error());
    return {};
}

}  // namespace app
