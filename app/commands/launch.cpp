#include "app/commands/launch.hpp"

#include <fmt/format.h>

#include <system_error>
#include <thread>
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
        if (it != map.end()) it->second->store(true);
    });
    return ok_null();
}

CommandResult get_running_command(const Args&, Services& services) {
    auto ids = services.state.running->with([](const auto& set) { return std::vector<std::string>(set.begin(), set.end()); });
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
        bool accepted = state.running->with([&](auto& set) { return set.insert(id).second; });
        if (!accepted) return fail(fmt::format("'{}' is already running", id));
        // Entered first, then checked: a modpack job starting meanwhile sees the launch.
        if (has_modpack_job(*state.modpack_jobs, id)) {
            state.running->with([&](auto& set) { set.erase(id); });
            return fail(modpack_job_running_text(id));
        }

        LaunchJob job;
        job.instance_id = id;
        job.quick_play = std::move(*quick_play);
        job.core = state.core;
        job.cancel = register_cancel_flag(*state.cancel_flags, id);
        job.running = state.running;
        job.processes = state.processes;
        job.cancel_flags = state.cancel_flags;
        job.presence = state.presence;
        job.hooks = state.launch_hooks;
        job.events = &services.events;
        job.flow = flow;
        CancelFlag flag = job.cancel;
        try {
            std::thread(launch_worker, std::move(job), services.workers.token()).detach();
        } catch (const std::system_error& e) {
            state.running->with([&](auto& set) { set.erase(id); });
            remove_cancel_flag(*state.cancel_flags, id, flag);
            return fail(fmt::format("could not start the launch of '{}': {}", id, e.what()));
        }
        return ok_null();
    };
}

}  // namespace app
