#pragma once
// The thread behind `launch`: one per launch, alive from the command's acceptance until the game
// has ended and everything about it has been reported.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "json/record.hpp"
#include "app/frame/app_state.hpp"
#include "app/frame/events.hpp"
#include "app/frame/progress.hpp"
#include "app/frame/workers.hpp"
#include "platform/process.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/quick_play.hpp"

namespace app {

// What the launch flow works with.
struct LaunchInputs {
    const std::string& instance_id;
    const std::optional<vexora::QuickPlay>& quick_play;
    const vexora::CoreContext& core;
    const CancelFlag& cancel;  // polled by the flow until the game process exists
    std::function<void(const InstanceProgress&)> progress;
};

// Installs what is missing and starts the game; answers the game process.
using LaunchFlow = std::function<vexora::CoreResult<platform::Child>(const LaunchInputs&)>;
vexora::CoreResult<platform::Child> launch_flow(const LaunchInputs& inputs);

struct LaunchJob {
    std::string instance_id;
    std::optional<vexora::QuickPlay> quick_play;
    vexora::CoreContext core;
    CancelFlag cancel;
    std::shared_ptr<RunningSet> running;
    std::shared_ptr<Processes> processes;
    std::shared_ptr<CancelFlags> cancel_flags;
    EventSink* events = nullptr;
    LaunchFlow flow;
};

// The payload of launch://exited.
struct LaunchExited {
    std::string instance_id;
    std::optional<std::int32_t> code;
    std::optional<std::string> error;
    bool needs_relogin = false;
    bool cancelled = false;
    bool started = false;
};

std::string serialize_LaunchExited(const LaunchExited& exited);

// Runs the whole launch on the calling thread; every outcome reaches the front end as events.
// The token is released after the last event.
void launch_worker(LaunchJob job, Workers::Token token);

}  // namespace app

template <>
struct json::Record<app::LaunchExited> {
    using T = app::LaunchExited;
    static constexpr std::string_view name = "LaunchExited";
    static constexpr auto fields =
        std::tuple{field("instance_id", &T::instance_id), field("code", &T::code), field("error", &T::error),
                   field("needs_relogin", &T::needs_relogin), field("cancelled", &T::cancelled),
                   field("started", &T::started)};
};
