#include "native/run_control.hpp"

#include <fmt/format.h>

#include <system_error>
#include <thread>
#include <vector>

#include "json/writer.hpp"
#include "vexora-core/featured_packs.hpp"

namespace native {

CommandResult stop_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    // Terminated while the lock is held, so the launch worker cannot drop the entry meanwhile; it
    // notices the end at its next check.
    services.state.processes->with([&](auto& map) {
        auto it = map.find(*id);
        if (it == map.end()) return;
        it->second.stopped = true;
        it->second.child.kill();
    });
    return ok_null();
}

CommandResult cancel_op_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    services.state.cancel_flags->with([&](auto& map) {
        auto it = map.find(*id);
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
        auto id = args.required<std::string>("instanceId");
        if (!id) return fail(id.error());
        auto quick_play = vexora::parse_quick_play_arg(args.raw());
        if (!quick_play) return fail(quick_play.error());

        AppState& state = services.state;
        bool accepted = state.running->with([&](auto& set) { return set.insert(*id).second; });
        if (!accepted) return fail(fmt::format("'{}' is already running", *id));

        LaunchJob job{*id,          std::move(*quick_play), state.core,           register_cancel_flag(*state.cancel_flags, *id),
                      state.running, state.processes,       state.cancel_flags,   &services.events,
                      flow};
        CancelFlag flag = job.cancel;
        try {
            std::thread(launch_worker, std::move(job), services.workers.token()).detach();
        } catch (const std::system_error& e) {
            state.running->with([&](auto& set) { set.erase(*id); });
            remove_cancel_flag(*state.cancel_flags, *id, flag);
            return fail(fmt::format("could not start the launch of '{}': {}", *id, e.what()));
        }
        return ok_null();
    };
}

CommandResult start_microsoft_login_command(const Args&, Services& services) {
    EventSink* events = &services.events;
    std::thread([events, token = services.workers.token()] {
        std::string payload;
        json::Writer w(payload, json::Layout::Compact);
        w.begin_object();
        w.key("phase");
        w.string("error");
        w.key("message");
        w.string(vexora::CoreError::auth("signing in with Microsoft is not built yet").message());
        w.end_object();
        (void)events->emit("auth://microsoft", std::move(payload));
    }).detach();
    return ok_null();
}

CommandResult featured_packs_command(const Args&, Services&) {
    return vexora::serialize_featured_packs(vexora::builtin_featured_packs());
}

CommandResult clear_ms_login_cookies_command(const Args&, Services&) { return ok_null(); }

}  // namespace native
