#pragma once
// The progress events of long jobs: the core's progress record emitted under an event name.

#include <string>

#include "app/frame/events.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "runtime/progress.hpp"
#include "vexora-core/core/instance_progress.hpp"

namespace app {

using vexora::InstanceProgress;
using vexora::ProgressStage;

std::string serialize_InstanceProgress(const InstanceProgress& progress);

// The launch flow's progress callback: each call emits launch://progress.
runtime::ProgressSink<InstanceProgress> emit_launch_progress(EventSink& events);

// Modpack work's progress in the common record: phase 0 checks for updates, 4 is finished.
InstanceProgress from_pack_progress(std::string id, const modplatform::PackProgress& progress);

}  // namespace app
