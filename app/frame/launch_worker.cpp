#include "app/frame/launch_worker.hpp"

#include <chrono>
#include <thread>

#include "json/codec.hpp"

namespace app {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(400);

// The game's exit code, or none when the entry went away or its state cannot be read. A game
// that `stop` ended reports 1.
std::optional<std::int32_t> wait_for_exit(Processes& processes, const std::string& id) {
    struct Check {
        bool ended = false;
        std::optional<std::int32_t> code;
    };
    for (;;) {
        std::this_thread::sleep_for(kPollInterval);
        Check check = processes.with([&](auto& map) {
            Check c;
            auto it = map.find(id);
            if (it == map.end()) {
                c.ended = true;
                return c;
            }
            auto status = it->second.child.try_wait();
            if (!status) return c;
            c.ended = true;
            c.code = it->second.stopped ? 1 : static_cast<std::int32_t>(*status);
            map.erase(it);
            return c;
        });
        if (check.ended) return check.code;
    }
}

LaunchExited failed(const std::string& id, const vexora::CoreError& error) {
    LaunchExited out{id, std::nullopt, std::nullopt, false, false, false};
    if (error.is(vexora::CoreError::Kind::Cancelled)) {
        out.cancelled = true;
    } else {
        out.error = error.message();
        out.needs_relogin = error.is(vexora::CoreError::Kind::Other);
    }
    return out;
}

}  // namespace

std::string serialize_LaunchExited(const LaunchExited& exited) { return json::to_text(exited, json::Layout::Compact); }

vexora::CoreResult<platform::Child> launch_flow(const LaunchInputs&) {
    return std::unexpected(vexora::CoreError::process("launching a game is not built yet"));
}

void launch_worker(LaunchJob job, Workers::Token) {
    const std::string& id = job.instance_id;
    LaunchInputs inputs{id, job.quick_play, job.core, job.cancel, emit_launch_progress(*job.events)};
    auto process = job.flow(inputs);

    LaunchExited outcome;
    if (process) {
        job.processes->with([&](auto& map) { map.insert_or_assign(id, GameProcess{std::move(*process), false}); });
        (void)job.events->emit("launch://started", json::to_text(id, json::Layout::Compact));
        outcome = {id, wait_for_exit(*job.processes, id), std::nullopt, false, false, true};
    } else {
        outcome = failed(id, process.error());
    }

    // Clean-up, one lock at a time.
    job.processes->with([&](auto& map) { map.erase(id); });
    job.running->with([&](auto& set) { set.erase(id); });
    remove_cancel_flag(*job.cancel_flags, id, job.cancel);

    (void)job.events->emit("launch://exited", serialize_LaunchExited(outcome));
}

}  // namespace app
