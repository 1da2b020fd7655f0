/*
 * Declares the read and write pair for share parameters. Both use SharePackParams, so the record
 * that the read answers can be edited and sent back as `params`. The read needs just InstanceArgs,
 * while the write has its own argument record.
 */
#pragma once
// The share parameters of a shared instance: read into the share settings form, written back.

#include "app/frame/command.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace app {

struct SetShareParamsArgs {
    std::string instance_id;
    vexora::SharePackParams params;
};

Deferred<vexora::SharePackParams> share_params_handler(const InstanceArgs& args,
                                                       Services& services);
inline constexpr AsyncCommand share_params_command{share_params_handler};
Deferred<void> set_share_params_handler(const SetShareParamsArgs& args, Services& services);
inline constexpr AsyncCommand set_share_params_command{set_share_params_handler};

}  // namespace app

// Both keys are required: a write without `params` is no way to reset them.
template <>
struct json::Record<app::SetShareParamsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SetShareParamsArgs::instance_id, json::Presence::Required),
        json::field("params", &app::SetShareParamsArgs::params, json::Presence::Required)};
};
