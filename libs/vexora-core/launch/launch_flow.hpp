#pragma once
// One launch from the request to a running game: the modpack update the pack asks for, the
// global-file links, a Java runtime when the launcher chooses it, the game and its loader
// installed, the launcher's own arguments added, the game started with its output logged.
// Stops at the first failure; what earlier steps changed stays changed.

#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/launch/game_process.hpp"
#include "vexora-core/launch/launch_context.hpp"
#include "vexora-core/launch/launch_hooks.hpp"

namespace vexora {

// The installer's choice for a loader: a carried NeoForge version wins for NeoForge; a blank
// exact version counts as stable.
LoaderChoice loader_choice(const Instance& instance,
                           const std::optional<std::string>& carried_neoforge);

// The JVM arguments the game gets: memory, the two fixed options, the instance's own, then the
// version's. The quick-play game arguments, when a target is given.
std::vector<std::string> launch_jvm_args(const Instance& instance, const LauncherSettings& settings,
                                         const std::vector<std::string>& version_args);
std::vector<std::string> quick_play_args(const std::optional<QuickPlay>& target);

// Blocks until the game has started (not until it ends). The cancel test reaches the modpack
// updaters and the installers; the progress sink gets every step as launch://progress.
CoreResult<GameProcess> launch_flow(const LaunchContext& context, const CoreContext& core,
                                    const LaunchHooks& hooks, const runtime::StopToken& cancelled,
                                    const runtime::ProgressSink<InstanceProgress>& progress);

}  // namespace vexora
