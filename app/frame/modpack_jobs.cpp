/*
 * Starts each modpack job on a detached thread and reports its end as one done event. A job on an
 * existing instance first claims that instance; an install into a new one claims nothing and uses
 * a fixed cancel key. start_job then registers the cancel flag and hands a JobHandles to the
 * thread. Each body does its work, calls finish to give back flag and claim, and only then sends
 * the done event, so a front end that reacts by starting another job does not meet the old claim.
 */
#include "app/frame/modpack_jobs.hpp"

#include <fmt/format.h>

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "app/frame/modpack_events.hpp"

namespace app {

namespace {

// What every job thread takes along: the shared state it must give back at its end.
struct JobHandles {
    vexora::CoreContext core;
    std::string key;  // the cancel key: the instance id or "__install__"
    CancelFlag flag;
    std::shared_ptr<CancelFlags> flags;
    std::shared_ptr<ModpackJobs> jobs;  // null for installs into a new instance
    EventSink* events = nullptr;

    std::function<bool()> cancel_check() const {
        // Copying the flag handle keeps the check usable on its own, after the JobHandles it came
        // from has gone.
        return [flag = flag] { return flag->load(); };
    }
    // Before the done event: the flag (only this job's) and the instance's claim.
    void finish() const {
        // Installs share one key, so the flag goes along to tell this job's entry from one
        // registered later under the same key.
        remove_cancel_flag(*flags, key, flag);
        if (jobs) release_modpack_job(*jobs, key);
    }
};

// Registers the flag and starts `body` on its own thread with a worker token. When the thread
// cannot start, the registration (and claim) is undone and the failure text answered.
template <class Body>
std::expected<void, std::string> start_job(Services& services, JobHandles handles,
                                           std::string_view what, Body body) {
    // Callers fill in only the key and, for a claimed instance, `jobs`; the rest is taken from the
    // services here.
    handles.core = services.state.core;
    handles.flags = services.state.cancel_flags;
    handles.events = &services.events;
    // Registered before the thread exists, so a cancel that follows right after the command finds
    // the flag.
    handles.flag = register_cancel_flag(*handles.flags, handles.key);
    // The originals are moved into the thread's closure, so a failed start needs this copy to undo
    // the registration and the claim.
    JobHandles undo = handles;
    try {
        // The closure owns what it needs except the event sink, held as a plain pointer, which
        // must outlive the detached thread. The token is not read; holding it ties its life to the
        // closure, past the done event.
        std::thread([handles = std::move(handles), body = std::move(body),
                     token = services.workers.token()]() {
            body(handles);
        }).detach();
    } catch (const std::system_error& e) {
        undo.finish();
        return std::unexpected(
            fmt::format("could not start the {} of '{}': {}", what, undo.key, e.what()));
    }
    return {};
}

std::expected<void, std::string> start_instance_job(Services& services,
                                                    const std::string& instance_id,
                                                    std::string_view what, auto body) {
    // A refused claim returns before anything is registered, so there is nothing to undo.
    if (auto claimed = claim_modpack_job(services.state, instance_id); !claimed) return claimed;
    JobHandles handles;
    handles.key = instance_id;
    // Setting `jobs` is what makes finish release the claim, also when the thread cannot start.
    handles.jobs = services.state.modpack_jobs;
    return start_job(services, std::move(handles), what, std::move(body));
}

}  // namespace

std::expected<void, std::string> spawn_modpack_worker(Services& services,
                                                      const std::string& instance_id,
                                                      ModpackWorkerMode mode) {
    return start_instance_job(services, instance_id, "modpack job", [mode](const JobHandles& job) {
        auto outcome = vexora::run_modpack_job(job.core, job.key, mode, job.cancel_check(),
                                               modpack_progress_sink(*job.events));
        job.finish();
        (void)emit_modpack_done(*job.events, modpack_done(job.key, outcome));
    });
}

std::expected<void, std::string> spawn_update_worker(Services& services,
                                                     const std::string& instance_id,
                                                     std::optional<std::string> version_id) {
    return start_instance_job(services, instance_id, "modpack update",
                              [version_id = std::move(version_id)](const JobHandles& job) {
                                  EventSink& events = *job.events;
                                  const std::string id = job.key;
                                  auto outcome = vexora::update_instance_modpack(
                                      job.core, id, version_id, job.cancel_check(),
                                      [&events, id](const modplatform::PackProgress& p) {
                                          (void)emit_pack_progress(events, "modpack://progress", id,
                                                                   p);
                                      });
                                  job.finish();
                                  (void)emit_modpack_done(events, modpack_done(id, outcome));
                              });
}

namespace {

vexora::PackJob install_job(const JobHandles& job) {
    EventSink& events = *job.events;
    vexora::PackJob pack_job;
    pack_job.should_cancel = job.cancel_check();
    pack_job.on_started = [&events](const vexora::Instance& instance) {
        (void)emit_pack_started(events, instance);
    };
    // Progress carries the install key in place of an instance id.
    pack_job.on_progress = [&events](const modplatform::PackProgress& p) {
        (void)emit_pack_progress(events, "pack://progress", kInstallKey, p);
    };
    return pack_job;
}

// `jobs` stays null, so finish skips the release: no claim was taken.
JobHandles install_handles() {
    JobHandles handles;
    handles.key = kInstallKey;
    return handles;
}

}  // namespace

std::expected<void, std::string> spawn_install_worker(Services& services, vexora::CatalogPack pack,
                                                      vexora::PackChoices choices) {
    return start_job(services, install_handles(), "modpack install",
                     [pack = std::move(pack), choices = std::move(choices)](const JobHandles& job) {
                         auto outcome = vexora::create_instance_from_modpack(
                             job.core, pack, choices, install_job(job));
                         job.finish();
                         (void)emit_pack_done(*job.events, pack_done(outcome));
                     });
}

std::expected<void, std::string> spawn_install_file_worker(Services& services,
                                                           std::string file_path,
                                                           modplatform::Provider provider,
                                                           vexora::PackChoices choices) {
    return start_job(services, install_handles(), "modpack install",
                     [file_path = std::move(file_path), provider,
                      choices = std::move(choices)](const JobHandles& job) {
                         // Run at once as a lambda so that a failed read and a failed install end
                         // in the same outcome, and both pass through finish and the done event.
                         auto outcome = [&]() -> vexora::CoreResult<vexora::Instance> {
                             auto bytes = vexora::read_pack_file(file_path);
                             if (!bytes) return std::unexpected(bytes.error());
                             // The closure's captures are const here, so the name is set on a
                             // copy.
                             vexora::PackChoices named = choices;
                             named.name =
                                 vexora::install_file_display_name(choices.name, file_path);
                             return vexora::create_instance_from_pack_file(
                                 job.core, std::move(*bytes), provider, named, install_job(job));
                         }();
                         job.finish();
                         (void)emit_pack_done(*job.events, pack_done(outcome));
                     });
}

}  // namespace app
