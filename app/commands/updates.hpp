#pragma once
// The launcher's own updates: whether a newer release exists, and its install with progress.

#include "app/frame/command.hpp"
#include "app/frame/jobs.hpp"
#include "self_update/update_run.hpp"
#include "self_update/updater.hpp"

namespace app {

struct InstallUpdateArgs {
    std::optional<std::string> operation_id;
};

// The build's updater configuration: the manifest on the maker's site (the data folder's
// endpoints may move the site), the build's signing key, version and platform target, and the
// executable that set-up found.
self_update::UpdaterConfig updater_config(const AppState& state);

// Why this copy is not updated in place, in the page's language: the package manager owns it
// (its mark lies beside the executable). None for a copy the launcher replaces itself.
std::optional<std::string> package_block_reason(const AppState& state);

// Answers the UpdateInfo record.
Deferred<self_update::UpdateInfo> check_for_update_handler(const NoArgs& args, Services& services);
inline constexpr AsyncCommand check_for_update_command{check_for_update_handler};

// `operationId` (optional, "launcher-update" by default) names the run in the cancel-flag table
// and in every `updater://progress` event. Once the executable is replaced the application
// restarts where it can; without a window the run reports `done` and answers null. The package
// manager's copy is refused at once with package_block_reason's text, before any request.
Deferred<void> install_update_handler(const InstallUpdateArgs& args, Services& services);
inline constexpr AsyncCommand install_update_command{install_update_handler};

// The work of install_update with a given configuration: a job run on the calling thread.
CommandResult run_install_update(self_update::UpdaterConfig config, const std::string& operation_id,
                                 const JobHost& host, MainThread& main);

}  // namespace app

template <>
struct json::Record<app::InstallUpdateArgs> {
    static constexpr auto fields = std::tuple{json::field(
        "operationId", &app::InstallUpdateArgs::operation_id, json::Presence::Optional)};
};
