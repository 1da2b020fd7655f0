/*
 * Builds the updater's configuration from the application state and runs the check and the install
 * with it. Both handlers prepare that configuration while they are called and hand back a lambda
 * that does the slow part later. An install must first pass the package manager check, then goes
 * through run_install_update, which wraps the download in a cancellable job. Success ends in a
 * restart where the main thread object is also an AppControl, otherwise in a last progress event.
 */
#include "app/commands/updates.hpp"

#include <fmt/format.h>

#include "app/frame/app_control.hpp"
#include "app/frame/jobs.hpp"
#include "app/frame/page_events.hpp"
#include "platform/endpoints.hpp"
#include "self_update/install_place.hpp"
#include "self_update/update_run.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora/build_config.hpp"

namespace app {

namespace {

constexpr const char* kDefaultOperation = "launcher-update";

// In the page's language: the two complete ones have their own text, the others English's.
std::string package_managed_text(const AppState& state) {
    // Settings that fail to load fall through to the English text, so this function has no failure
    // of its own.
    auto settings = vexora::load_settings(state.core.data_dir);
    if (settings && settings->locale == "pt")
        return "Este launcher foi instalado pelo gestor de pacotes do sistema e é atualizado "
               "através dele.";
    return "This launcher was installed by the system's package manager and is updated through "
           "it.";
}

}  // namespace

std::optional<std::string> package_block_reason(const AppState& state) {
    // With no known executable there is nothing to look beside, so the answer is none and the
    // update is not blocked here.
    const auto& exe = state.executable;
    if (!exe || !self_update::managed_by_package_manager(*exe)) return std::nullopt;
    return package_managed_text(state);
}

self_update::UpdaterConfig updater_config(const AppState& state) {
    self_update::UpdaterConfig config;
    config.endpoints = {platform::load_endpoints(state.core.data_dir).maker_site +
                        "/launcher/latest.json"};
    config.pubkey = state.update.pubkey;
    config.current_version = state.update.version;
    config.target = std::string(vexora::build::kUpdateTarget);
    config.executable = state.executable;
    return config;
}

Deferred<self_update::UpdateInfo> check_for_update_handler(const NoArgs&, Services& services) {
    return [config = updater_config(services.state)]() -> Answer<self_update::UpdateInfo> {
        return self_update::check_for_update(config);
    };
}

CommandResult run_install_update(self_update::UpdaterConfig config, const std::string& operation_id,
                                 const JobHost& host, MainThread& main) {
    JobPlan plan;
    // The same id names the job, goes to the updater and is the key erased from cancel_flags
    // below, so the three must stay the same text.
    plan.name = operation_id;
    plan.what = fmt::format("launcher update '{}'", operation_id);
    plan.cancellable = true;
    // The lambda borrows config, host and main by reference, which holds because the job runs on
    // this thread.
    auto run =
        run_job<CommandResult>(host, std::move(plan), [&](Job& job) -> JobEnd<CommandResult> {
            EventSink& events = job.events();
            auto report = [&](const self_update::UpdaterProgress& progress) {
                (void)emit<event::UpdaterProgress>(events, progress);
            };
            auto installed = self_update::download_and_install(std::move(config), operation_id,
                                                               job.stop(), report);
            // Whatever flag the entry holds by now: a later run under the same id loses it too.
            host.cancel_flags->with([&](auto& map) { map.erase(operation_id); });
            // The flag is erased before this test, so a failed run leaves no entry under its id
            // either.
            if (!installed) return {fail(std::move(installed).error()), std::nullopt};

            // The restart is posted instead of called from inside the job, which still has its
            // answer to return.
            if (auto* control = dynamic_cast<AppControl*>(&main)) {
                main.post([control] { control->restart(); });
                return {ok_null(), std::nullopt};
            }
            return {ok_null(), job_event<event::UpdaterProgress>(self_update::UpdaterProgress{
                                   operation_id, 0, std::nullopt, true, false})};
        });
    // There are two layers of result: run_job's own failure is turned into an answer here, while
    // the install's result inside it is passed on as it stands, success or failure.
    if (!run) return fail(std::move(run).error());
    return std::move(*run);
}

Deferred<void> install_update_handler(const InstallUpdateArgs& args, Services& services) {
    // The package manager's copy is never replaced behind its back: refused before any download.
    if (auto reason = package_block_reason(services.state))
        return [text = std::move(*reason)]() -> Answer<void> { return fail(text); };
    std::string operation_id = args.operation_id.value_or(kDefaultOperation);
    // The work moves config out, hence `mutable`, so this lambda is good for one run. main is a
    // plain pointer and must outlive the work.
    return [config = updater_config(services.state), operation_id = std::move(operation_id),
            host = job_host(services), main = &services.main]() mutable -> Answer<void> {
        // Its only answer is null.
        auto run = run_install_update(std::move(config), operation_id, host, *main);
        if (!run) return fail(std::move(run).error());
        return {};
    };
}

}  // namespace app
