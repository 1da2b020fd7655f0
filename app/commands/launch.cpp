#include "app/commands/launch.hpp"

#include <fmt/format.h>

#include <vector>

namespace app {

CommandResult stop_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    // Terminated while the lock is held, so the launch worker cannot drop the entry meanwhile; it
    // notices the end at its next check.
    services.state.processes->with([&](auto& map) {
        auto it = map.find(id);
        if (it == map.end()) return;
        it->second.stopped = true;
        it->second.game.child.kill();
    });
    return ok_null();
}

CommandResult cancel_op_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    services.state.cancel_flags->with([&](auto& map) {
        auto it = map.find(id);
        if (it != map.end()) it->second.request_stop();
    });
    return ok_null();
}

CommandResult get_running_command(const Args&, Services& services) {
    auto ids = services.state.running->with(
        [](const auto& set) { return std::vector<std::string>(set.begin(), set.end()); });
    return ok(ids);
}

SyncHandler launch_command(LaunchFlow flow) {
    return [flow](const Args& args, Services& services) -> CommandResult {
        auto read = args.read(key<std::string>("instanceId"));
        if (!read) return fail(read.error());
        auto& [id] = *read;
        auto quick_play = vexora::parse_quick_play_arg(args.raw());
        if (!quick_play) return fail(quick_play.error());

        AppState& state = services.state;
        LaunchJob job;
        job.instance_id = id;
        job.quick_play = std::move(*quick_play);
        job.core = state.core;
        job.processes = state.processes;
        job.presence = state.presence;
        job.hooks = state.launch_hooks;
        job.flow = flow;
        auto started = start_job(services, launch_plan(state, id),
                                 [job = std::move(job)](Job& handle) -> std::optional<JobEvent> {
                                     return launch_worker(job, handle);
                                 });
        if (!started) return fail(started.error());
        return ok_null();
    };
}

}  // namespace app
