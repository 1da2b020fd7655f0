#pragma once
// The commands that start and control running work: launch, stop, cancel and the running list.
// Handled inside the dispatcher, they work on the run-control members of the state and answer
// at once.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/command.hpp"
#include "app/frame/launch_worker.hpp"
#include "vexora-core/instance/quick_play.hpp"

namespace app {

Answer<void> stop_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand stop_command{stop_handler};
Answer<void> cancel_op_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand cancel_op_command{cancel_op_handler};
Answer<std::vector<std::string>> get_running_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand get_running_command{get_running_handler};
struct LaunchArgs {
    std::string instance_id;
    // Absent or null: no target.
    std::optional<vexora::QuickPlay> quick_play;
};
// `launch` starts a worker that runs the given flow.
Answer<void> launch_handler(const LaunchArgs& args, Services& services, const LaunchFlow& flow);

// The launch command with its flow.
struct LaunchCommand {
    using Arguments = LaunchArgs;
    using Value = void;
    LaunchFlow flow;

    CommandResult operator()(const Args& args, Services& services) const {
        auto read = args.read_record<LaunchArgs>();
        if (!read) return fail(std::move(read).error());
        return encoded(launch_handler(*read, services, flow));
    }
};
inline LaunchCommand launch_command(LaunchFlow flow) { return {std::move(flow)}; }

}  // namespace app

template <>
struct json::Record<app::LaunchArgs> {
    using T = app::LaunchArgs;
    static constexpr auto fields =
        std::tuple{field("instanceId", &T::instance_id, Presence::Required),
                   field("quickPlay", &T::quick_play, Presence::Optional)};
};
