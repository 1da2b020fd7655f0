#pragma once
// The events of modpack jobs: each payload a record written as compact JSON. Every emitter
// hands back the channel's refusal, which the jobs drop and carry on.

#include <concepts>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "app/frame/events.hpp"
#include "app/frame/page_events.hpp"
#include "app/frame/progress_events.hpp"
#include "json/record.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "runtime/progress.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/instance.hpp"

namespace app {

// modpack://done: the last event of a job on an existing instance.
struct ModpackDone {
    std::string instance_id;
    std::optional<std::string> error;
    bool cancelled = false;
};

// pack://done: the last event of an install into a new instance.
struct PackDone {
    std::optional<vexora::Instance> instance;
    std::optional<std::string> error;
    bool cancelled = false;
};

// pack://preflight: the preview's step; the phase is not sent.
struct PreflightProgress {
    std::string stage;
    std::uint64_t current = 0;
    std::uint64_t total = 0;
};

// A job's outcome as its last event says it: success, cancelled (no error text), or the text.
ModpackDone modpack_done(std::string instance_id, const vexora::CoreResult<void>& outcome);
PackDone pack_done(const vexora::CoreResult<vexora::Instance>& outcome);

// Pack installs as E, one of the progress events: stage by the phase (0 checking_updates,
// 4 running, else syncing_modpack).
template <PageEvent E>
    requires std::same_as<typename E::Payload, vexora::InstanceProgress>
std::expected<void, std::string> emit_pack_progress(EventSink& events, std::string instance_id,
                                                    const modplatform::PackProgress& progress) {
    return emit<E>(events, from_pack_progress(std::move(instance_id), progress));
}
// The same under the event's name as text, which must name one of the progress events.
std::expected<void, std::string> emit_pack_progress(EventSink& events,
                                                    EventName<vexora::InstanceProgress> name,
                                                    std::string instance_id,
                                                    const modplatform::PackProgress& progress);
std::expected<void, std::string> emit_pack_started(EventSink& events,
                                                   const vexora::Instance& instance);
std::expected<void, std::string> emit_pack_preflight(EventSink& events,
                                                     const modplatform::PackProgress& progress);

// The sink of packwiz syncs: each record, already made by the packwiz rule, as modpack://progress.
runtime::ProgressSink<vexora::InstanceProgress> modpack_progress_sink(EventSink& events);

}  // namespace app

template <>
struct json::Record<app::ModpackDone> {
    using T = app::ModpackDone;
    static constexpr std::string_view name = "ModpackDone";
    static constexpr auto fields = std::tuple{field("instance_id", &T::instance_id),
                                              field("error", &T::error, Presence::Optional),
                                              field("cancelled", &T::cancelled)};
};

template <>
struct json::Record<app::PackDone> {
    using T = app::PackDone;
    static constexpr std::string_view name = "PackDone";
    static constexpr auto fields = std::tuple{field("instance", &T::instance, Presence::Optional),
                                              field("error", &T::error, Presence::Optional),
                                              field("cancelled", &T::cancelled)};
};

template <>
struct json::Record<app::PreflightProgress> {
    using T = app::PreflightProgress;
    static constexpr std::string_view name = "PreflightProgress";
    static constexpr auto fields = std::tuple{
        field("stage", &T::stage), field("current", &T::current), field("total", &T::total)};
};
