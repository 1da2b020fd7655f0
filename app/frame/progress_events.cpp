/*
 * Turns progress records into compact JSON or launch events, and maps modpack progress onto the
 * same record.
 */
#include "app/frame/progress_events.hpp"

#include "app/frame/page_events.hpp"
#include "json/codec.hpp"

namespace app {

std::string serialize_InstanceProgress(const InstanceProgress& progress) {
    return json::to_text(progress, json::Layout::Compact);
}

runtime::ProgressSink<InstanceProgress> emit_launch_progress(EventSink& events) {
    // The sink keeps a reference to events, which must outlive it. A progress event that cannot be
    // delivered is dropped.
    return [&events](const InstanceProgress& p) { (void)emit<event::LaunchProgress>(events, p); };
}

InstanceProgress from_pack_progress(std::string id, const modplatform::PackProgress& progress) {
    // Phases other than 0 and 4 count as syncing, so 2 gives SyncingModpack.
    ProgressStage stage = progress.phase == 0   ? ProgressStage::CheckingUpdates
                          : progress.phase == 4 ? ProgressStage::Running
                                                : ProgressStage::SyncingModpack;
    return {std::move(id), stage, progress.message, progress.current, progress.total};
}

}  // namespace app
