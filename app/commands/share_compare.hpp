/*
 * Declares three AsyncCommands that differ in what they answer: a list of differences, a yes or
 * no, or a record of repository facts. They share InstanceArgs, so a further comparison with the
 * same input needs a handler and a command constant, but no Record.
 */
#pragma once
// An instance against its share repository: differences, pending changes, repository facts.

#include "app/frame/command.hpp"
#include "vexora-core/share_publish/share_compare.hpp"

namespace app {

Deferred<std::vector<vexora::ShareDiffEntry>> share_diff_handler(const InstanceArgs& args,
                                                                 Services& services);
inline constexpr AsyncCommand share_diff_command{share_diff_handler};
Deferred<bool> share_pending_changes_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand share_pending_changes_command{share_pending_changes_handler};
Deferred<vexora::ShareRepoInfo> share_repo_info_handler(const InstanceArgs& args,
                                                        Services& services);
inline constexpr AsyncCommand share_repo_info_command{share_repo_info_handler};

}  // namespace app
