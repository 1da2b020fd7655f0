/*
 * Declares two commands that finish in different ways. Relinking is deferred work whose answer is
 * the resulting PackShare. Syncing answers as soon as the modpack worker is started, so success
 * there says nothing of the pull's outcome, which comes later as events.
 */
#pragma once
// Relinking an instance to a share repository, and resyncing it from its shared pack.

#include "app/frame/command.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace app {

struct RelinkShareArgs {
    std::string instance_id;
    std::string repo_url;
};

Deferred<vexora::PackShare> relink_share_handler(const RelinkShareArgs& args, Services& services);
inline constexpr AsyncCommand relink_share_command{relink_share_handler};
Answer<void> sync_from_shared_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand sync_from_shared_command{sync_from_shared_handler};

}  // namespace app

template <>
struct json::Record<app::RelinkShareArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::RelinkShareArgs::instance_id, json::Presence::Required),
        json::field("repoUrl", &app::RelinkShareArgs::repo_url, json::Presence::Required)};
};
