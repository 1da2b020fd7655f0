/*
 * Turns the outcomes and progress of modpack work into the records the front end receives, and
 * sends them through the event sink. The emitters pass the sink's refusal back to their caller,
 * while modpack_progress_sink drops it.
 */
#include "app/frame/modpack_events.hpp"

#include "json/codec.hpp"

namespace app {

namespace {

bool is_cancel(const vexora::CoreError& e) {
    return e.kind() == vexora::CoreError::Kind::Cancelled;
}

}  // namespace

ModpackDone modpack_done(std::string instance_id, const vexora::CoreResult<void>& outcome) {
    ModpackDone done{std::move(instance_id), std::nullopt, false};
    // At most one of `cancelled` and `error` is set, and both stay unset on success, so a cancel
    // never shows up as an error text.
    if (!outcome) {
        if (is_cancel(outcome.error()))
            done.cancelled = true;
        else
            done.error = outcome.error().message();
    }
    return done;
}

PackDone pack_done(const vexora::CoreResult<vexora::Instance>& outcome) {
    PackDone done;
    if (outcome)
        done.instance = *outcome;
    else if (is_cancel(outcome.error()))
        done.cancelled = true;
    else
        done.error = outcome.error().message();
    return done;
}

std::expected<void, std::string> emit_pack_progress(EventSink& events,
                                                    EventName<vexora::InstanceProgress> name,
                                                    std::string instance_id,
                                                    const modplatform::PackProgress& progress) {
    // The event arrives as a name rather than a type here, so the payload is serialized explicitly
    // instead of through the typed emit.
    return events.emit(name.text(), serialize_InstanceProgress(
                                        from_pack_progress(std::move(instance_id), progress)));
}

std::expected<void, std::string> emit_pack_started(EventSink& events,
                                                   const vexora::Instance& instance) {
    return emit<event::PackStarted>(events, instance);
}

std::expected<void, std::string> emit_pack_preflight(EventSink& events,
                                                     const modplatform::PackProgress& progress) {
    return emit<event::PackPreflight>(
        events, PreflightProgress{progress.message, progress.current, progress.total});
}

runtime::ProgressSink<vexora::InstanceProgress> modpack_progress_sink(EventSink& events) {
    // The event sink is held by reference and must outlive the returned callback.
    return [&events](const vexora::InstanceProgress& p) {
        (void)emit<event::ModpackProgress>(events, p);
    };
}

}  // namespace app
