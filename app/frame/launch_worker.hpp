#pragma once
// The job behind `launch`: one per launch, alive from the command's acceptance until the game
// has ended and everything about it has been reported, or until the launcher quits. It runs the
// hooks, picks the account and its session, hands the install and start to the launch flow, keeps
// the game where `stop` finds it, waits for its end, records play time and shows the game in the
// Discord presence.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/frame/app_state.hpp"
#include "app/frame/events.hpp"
#include "app/frame/jobs.hpp"
#include "app/frame/presence.hpp"
#include "app/frame/progress_events.hpp"
#include "json/record.hpp"
#include "runtime/progress.hpp"
#include "vexora-core/accounts/account.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/quick_play.hpp"
#include "vexora-core/launch/launch_flow.hpp"
#include "vexora/build_config.hpp"

namespace app {

// Installs what is missing and starts the game; answers the game process. The shipped one is
// vexora::launch_flow; tests put others in its place.
using LaunchFlow = std::function<vexora::CoreResult<vexora::GameProcess>(
    const vexora::LaunchContext&, const vexora::CoreContext&, const vexora::LaunchHooks&,
    const runtime::StopToken&, const runtime::ProgressSink<vexora::InstanceProgress>&)>;

// What a launch takes along; its claim of the id and its cancel flag belong to its Job.
struct LaunchJob {
    std::string instance_id;
    std::optional<vexora::QuickPlay> quick_play;
    vexora::CoreContext core;
    std::shared_ptr<Processes> processes;
    std::shared_ptr<PresenceSlot> presence;
    std::shared_ptr<const vexora::LaunchHooks> hooks;
    LaunchFlow flow;
    std::string discord_app_id = std::string(vexora::build::kDiscordAppId);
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

// The account a launch plays with: the instance's override, else the selected one, else the
// first; a name that matches no account falls through. None for an empty store.
const vexora::Account* choose_launch_account(const vexora::AccountStore& store,
                                             const vexora::Instance& instance);

// The launch's claim: the id entered into `running` first, then checked against the modpack jobs,
// so that a modpack job starting meanwhile sees the launch, then the instance's game use taken
// on disk, which refuses a game or pack write of another launcher process; its cancel flag
// under the id.
JobPlan launch_plan(AppState& state, const std::string& instance_id);

// Runs the whole launch on the job's thread; every outcome reaches the front end as events, the
// last of them launch://exited, which it sends itself. A quit while the game runs does not end
// the wait: the quitting launcher stays for the game's end, its play time, its post-exit command
// and its report.
std::optional<JobEvent> launch_worker(const LaunchJob& job, Job& handle);

}  // namespace app

template <>
struct json::Record<app::LaunchExited> {
    using T = app::LaunchExited;
    static constexpr std::string_view name = "LaunchExited";
    static constexpr auto fields = std::tuple{field("instance_id", &T::instance_id),
                                              field("code", &T::code),
                                              field("error", &T::error),
                                              field("needs_relogin", &T::needs_relogin),
                                              field("cancelled", &T::cancelled),
                                              field("started", &T::started)};
};
