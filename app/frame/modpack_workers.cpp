/*
 * Describes each modpack job as a JobPlan plus a body and hands both to start_job. The plan names
 * the job, marks it cancellable and, for an existing instance, carries the steps that claim and
 * release it. The body works with the stop token of its Job and returns the done event instead of
 * sending it, while progress goes straight to the job's event sink. Installs into a new instance
 * share one fixed name and claim nothing.
 */
#include "app/frame/modpack_workers.hpp"

#include <fmt/format.h>

#include <utility>

#include "app/frame/jobs.hpp"
#include "app/frame/modpack_events.hpp"
#include "app/frame/page_events.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/run_lock.hpp"

namespace app {

namespace {

// A job on an existing instance: the instance's modpack claim, then its pack-write use on disk,
// refused while a launcher process runs its game (the job model refuses rather than waits: a
// game runs for hours); its cancel flag under its id.
JobPlan instance_job(Services& services, const std::string& instance_id, std::string_view what) {
    // Building the plan takes nothing yet; the instance is claimed when `claim` is called.
    JobPlan plan;
    plan.name = instance_id;
    plan.what = fmt::format("{} of '{}'", what, instance_id);
    plan.cancellable = true;
    // Shared between the two closures below: `claim` fills it and `release` empties it, so the
    // disk use lasts from one to the other.
    auto held = std::make_shared<vexora::InstanceClaim>();
    // Holds the state by reference, so the services must still be there when it runs, whereas
    // `release` keeps its own pointer to the job table and does not need them.
    plan.claim = [&state = services.state, held,
                  instance_id]() -> std::expected<void, std::string> {
        // The claim inside this process comes first, so a second modpack job here is refused
        // before the disk is asked.
        if (auto claimed = claim_modpack_job(state, instance_id); !claimed) return claimed;
        auto use = vexora::claim_instance_use(state.core.data_dir, instance_id,
                                              vexora::InstanceUse::PackWrite);
        if (!use) {
            // The first claim succeeded, so it is given back here; otherwise the instance would
            // stay claimed with no job running.
            release_modpack_job(*state.modpack_jobs, instance_id);
            // The error names the use that stands in the way: a game gives the already-running
            // text, another use the text of a running modpack job.
            return std::unexpected(use.error() == vexora::InstanceUse::Game
                                       ? vexora::CoreError::already_running(instance_id).message()
                                       : modpack_job_running_text(instance_id));
        }
        *held = std::move(*use);
        return {};
    };
    plan.release = [jobs = services.state.modpack_jobs, held, instance_id] {
        // Reverse order of claiming: were the in-process claim dropped first, a new job could get
        // past it and still find the disk use taken.
        held->reset();
        release_modpack_job(*jobs, instance_id);
    };
    return plan;
}

// What every modpack job reaches the services through: the endpoints its command read.
platform::Endpoints command_endpoints(const Services& services) {
    // Called while the body's captures are built, so a job keeps the endpoints as they were at its
    // start, even if the stored ones change while it runs.
    return platform::load_endpoints(services.state.core.data_dir);
}

// An install into a new instance: no claim, the flag under "__install__".
JobPlan install_plan() {
    JobPlan plan;
    plan.name = kInstallKey;
    plan.what = fmt::format("modpack install of '{}'", kInstallKey);
    plan.cancellable = true;
    return plan;
}

}  // namespace

std::expected<void, std::string> spawn_modpack_worker(Services& services,
                                                      const std::string& instance_id,
                                                      ModpackWorkerMode mode) {
    return start_job(services, instance_job(services, instance_id, "modpack job"),
                     [core = services.state.core, endpoints = command_endpoints(services),
                      mode](Job& job) -> std::optional<JobEvent> {
                         auto outcome =
                             vexora::run_modpack_job(core, endpoints, job.name(), mode, job.stop(),
                                                     modpack_progress_sink(job.events()));
                         return job_event<event::ModpackDone>(modpack_done(job.name(), outcome));
                     });
}

std::expected<void, std::string> spawn_update_worker(Services& services,
                                                     const std::string& instance_id,
                                                     std::optional<std::string> version_id) {
    return start_job(services, instance_job(services, instance_id, "modpack update"),
                     [core = services.state.core, endpoints = command_endpoints(services),
                      version_id = std::move(version_id)](Job& job) -> std::optional<JobEvent> {
                         EventSink& events = job.events();
                         const std::string id = job.name();
                         auto outcome = vexora::update_instance_modpack(
                             core, endpoints, id, version_id, job.stop(),
                             [&events, id](const modplatform::PackProgress& p) {
                                 (void)emit_pack_progress<event::ModpackProgress>(events, id, p);
                             });
                         return job_event<event::ModpackDone>(modpack_done(id, outcome));
                     });
}

namespace {

vexora::PackJob install_job(const Job& job) {
    // The callbacks below keep this reference, so the sink must outlive them; the Job itself is
    // not captured.
    EventSink& events = job.events();
    vexora::PackJob pack_job;
    pack_job.stop = job.stop();
    pack_job.on_started = [&events](const vexora::Instance& instance) {
        (void)emit_pack_started(events, instance);
    };
    pack_job.on_progress = [&events](const modplatform::PackProgress& p) {
        (void)emit_pack_progress<event::PackProgress>(events, kInstallKey, p);
    };
    return pack_job;
}

}  // namespace

std::expected<void, std::string> spawn_install_worker(Services& services, vexora::CatalogPack pack,
                                                      vexora::PackChoices choices) {
    return start_job(services, install_plan(),
                     [core = services.state.core, endpoints = command_endpoints(services),
                      pack = std::move(pack),
                      choices = std::move(choices)](Job& job) -> std::optional<JobEvent> {
                         auto outcome = vexora::create_instance_from_modpack(
                             core, endpoints, pack, choices, install_job(job));
                         return job_event<event::PackDone>(pack_done(outcome));
                     });
}

std::expected<void, std::string> spawn_install_file_worker(Services& services,
                                                           std::string file_path,
                                                           modplatform::Provider provider,
                                                           vexora::PackChoices choices) {
    return start_job(
        services, install_plan(),
        [core = services.state.core, endpoints = command_endpoints(services),
         file_path = std::move(file_path), provider,
         choices = std::move(choices)](Job& job) -> std::optional<JobEvent> {
            // Both steps end in one outcome, so a file that cannot be read is reported through the
            // same done event as a failed install. The read is part of the job, not of the command
            // that starts it.
            auto outcome = [&]() -> vexora::CoreResult<vexora::Instance> {
                auto bytes = vexora::read_pack_file(platform::path_from_text(file_path));
                if (!bytes) return std::unexpected(bytes.error());
                // Captures are const in the body, so the display name goes into a copy of the
                // choices.
                vexora::PackChoices named = choices;
                named.name = vexora::install_file_display_name(choices.name, file_path);
                return vexora::create_instance_from_pack_file(core, endpoints, std::move(*bytes),
                                                              provider, named, install_job(job));
            }();
            return job_event<event::PackDone>(pack_done(outcome));
        });
}

}  // namespace app
