#pragma once
// The one progress record of long jobs, sent as launch://progress, modpack://progress and
// pack://progress.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "app/frame/events.hpp"
#include "vexora-core/core/pack_progress.hpp"

namespace app {

enum class ProgressStage {
    Resolving,
    CheckingUpdates,
    SyncingModpack,
    LoadingVersion,
    Downloading,
    PreparingJvm,
    InstallingLoader,
    Launching,
    Running,
};

struct InstanceProgress {
    std::string instance_id;  // or the operation id of a job without an instance yet
    ProgressStage stage = ProgressStage::Resolving;
    std::string message;
    std::uint64_t current = 0;
    std::uint64_t total = 0;
};

std::string serialize_InstanceProgress(const InstanceProgress& progress);

// Emits the record under the event name; a failure to emit is handed back for the caller to drop.
std::expected<void, std::string> emit_instance_progress(EventSink& events, std::string_view name,
                                                        const InstanceProgress& progress);

// The launch flow's progress callback: each call emits launch://progress.
std::function<void(const InstanceProgress&)> emit_launch_progress(EventSink& events);

// Modpack work's progress in the common record: phase 0 checks for updates, 4 is finished.
InstanceProgress from_pack_progress(std::string id, const vexora::PackProgress& progress);

}  // namespace app

template <>
struct json::Enum<app::ProgressStage> {
    static constexpr std::array<std::string_view, 9> names{
        "resolving",     "checking_updates",  "syncing_modpack", "loading_version", "downloading",
        "preparing_jvm", "installing_loader", "launching",       "running"};
};

template <>
struct json::Record<app::InstanceProgress> {
    using T = app::InstanceProgress;
    static constexpr std::string_view name = "InstanceProgress";
    static constexpr auto fields = std::tuple{field("instance_id", &T::instance_id), field("stage", &T::stage),
                                              field("message", &T::message), field("current", &T::current),
                                              field("total", &T::total)};
};
