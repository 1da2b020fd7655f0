#include "app/commands/launch.hpp"

#include <fmt/format.h>

#include <set>
#include <vector>

#include "vexora-core/instance/run_lock.hpp"

namespace app {

Answer<void> stop_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    // Terminated while the lock is held, so the launch worker cannot drop the entry meanwhile; it
    // notices the end at its next check.
    services.state.processes->with([&](auto& map) {
        auto it = map.find(id);
        if (it == map.end()) return;
        it->second.stopped = true;
        it->second.game.child.kill();
    });
    return {};
}

Answer<void> cancel_op_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    services.state.cancel_flags->with([&](auto& map) {
        auto it = map.find(id);
        if (it != map.end()) it->second.request_stop();
    });
    return {};
}

// This launcher's, and the games that other launcher processes run on the same data folder.
Answer<std::vector<std::string>> get_running_handler(const NoArgs&, Services& services) {
    std::set<std::string> ids = services.state.running->with([](const auto& set) { return set; });
    for (std::string& id :
         vexora::instances_in_use(services.state.core.data_dir, vexora::InstanceUse::Game))
        ids.insert(std::move(id));
    return std::vector<std::string>(ids.begin(), ids.end());
}

Answer<void> launch_handler(const LaunchArgs& args, Services& services, const LaunchFlow& flow) {
    AppState& state = services.state;
    LaunchJob job;
    job.instance_id = args.instance_id;
    job.quick_play = args.quick_play;
    job.core = state.core;
    job.processes = state.processes;
    job.presence = state.presence;
    job.hooks = state.launch_hooks;
    job.flow = flow;
    auto started = start_job(services, launch_plan(state, args.instance_id),
                             [job = std::move(job)](Job& handle) -> std::optional<JobEvent> {
                                 return launch_worker(job, handle);
                             });
    if (!started) return fail(started.error());
    return {};
}

}  // namespace app
