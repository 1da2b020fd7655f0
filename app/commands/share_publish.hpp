/*
 * Declares the publish command, a CancellableCommand whose handler returns a DeferredJob, so that
 * a publish can be stopped through its instance id.
 */
#pragma once
// Publishing an instance into its share repository.

#include "app/frame/command.hpp"
#include "vexora-core/share_publish/publish_flow.hpp"

namespace app {

struct PublishPackArgs {
    // Also the key under which the job is claimed for cancelling.
    std::string instance_id;
    std::string config_id;
    bool confirm_embedded;
    // Parsed by the handler; text that names no known provider fails the command before a job
    // exists.
    std::string provider;
};

DeferredJob<vexora::PublishOutcome> publish_pack_handler(const PublishPackArgs& args,
                                                         Services& services);
inline constexpr CancellableCommand publish_pack_command{publish_pack_handler};

}  // namespace app

template <>
struct json::Record<app::PublishPackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::PublishPackArgs::instance_id, json::Presence::Required),
        json::field("configId", &app::PublishPackArgs::config_id, json::Presence::Required),
        json::field("confirmEmbedded", &app::PublishPackArgs::confirm_embedded,
                    json::Presence::Required),
        json::field("provider", &app::PublishPackArgs::provider, json::Presence::Required)};
};
