/*
 * Carries out the front end's instance requests by passing them to the core functions for stored
 * instances, logs, settings and loaders. The synchronous handlers borrow the data folder from the
 * shared state and answer at once. Creating an instance, uninstalling the game and setting an
 * integration return a closure instead, which owns copies of the core context and the arguments
 * because it runs after the handler has returned.
 */
#include "app/commands/instances.hpp"

#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/instance/branding.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/custom_instance.hpp"
#include "vexora-core/instance/game_log.hpp"
#include "vexora-core/instance/loader_reset.hpp"
#include "vexora-core/instance/maintenance.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"

namespace app {

namespace {

// Returns a reference into the shared state, meant for use within a handler; deferred work copies
// the whole context instead.
const vexora::path& data_dir(Services& services) { return services.state.core.data_dir; }

}  // namespace

Answer<std::vector<vexora::Instance>> get_instances_handler(const NoArgs&, Services& services) {
    return answer(vexora::list_instances(data_dir(services)));
}

Answer<vexora::Instance> get_instance_handler(const GetInstanceArgs& args, Services& services) {
    const auto& [id] = args;
    return answer(vexora::load_instance(data_dir(services), id));
}

Answer<void> update_instance_handler(const UpdateInstanceArgs& args, Services& services) {
    const auto& [instance] = args;
    return answer(vexora::save_instance(data_dir(services), instance));
}

Answer<void> delete_instance_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    return answer(vexora::delete_instance_files(data_dir(services), id));
}

Answer<void> set_active_instance_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    // The callback touches one field and leaves the other settings as `modify_settings` supplies
    // them. `id` is captured by reference, so the callback must run before this call returns.
    auto changed = vexora::modify_settings(
        services.state.core,
        [&](vexora::LauncherSettings& settings) { settings.selected_instance = id; });
    // Whatever `modify_settings` yields on success is dropped; only its error goes to the front
    // end.
    if (!changed) return fail(changed.error());
    return {};
}

Answer<std::string> import_instance_branding_handler(const ImportInstanceBrandingArgs& args,
                                                     Services& services) {
    const auto& [id, kind, src] = args;
    // The request carries the source as text, and the conversion to a path happens here.
    return answer(vexora::import_instance_branding(data_dir(services), id, kind,
                                                   platform::path_from_text(src)));
}

Answer<std::string> read_log_handler(const ReadLogArgs& args, Services& services) {
    const auto& [id, since] = args;
    return vexora::read_log(data_dir(services), id, since);
}

Answer<vexora::LogTail> tail_log_handler(const TailLogArgs& args, Services& services) {
    const auto& [id, offset, since, lines] = args;
    return vexora::tail_log(data_dir(services), id, offset, since, lines);
}

Answer<void> reinstall_loader_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    return answer(
        vexora::reinstall_loader_files(vexora::instance_context(services.state.core, id)));
}

Deferred<vexora::Instance> create_custom_instance_handler(const CreateCustomInstanceArgs& args,
                                                          Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, values = args]() {
        // These names refer to the closure's own copy. The endpoints are loaded when the work
        // runs, not when the command arrives.
        const auto& [name, version, loader, loader_version] = values;
        return answer(vexora::create_custom_instance(core.data_dir,
                                                     platform::load_endpoints(core.data_dir), name,
                                                     version, loader, loader_version));
    };
}

Deferred<void> uninstall_game_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    // Nothing else would stop the deletion of a running game's files.
    bool running = services.state.running->with([&](const auto& set) { return set.count(id) > 0; });
    // Refused before a closure exists, so for a running instance this command starts no file work.
    // The core error is turned into its message, as the front end gets text.
    if (running) return std::unexpected(vexora::CoreError::already_running(id).message());
    vexora::CoreContext core = services.state.core;
    return [core, id]() { return answer(vexora::uninstall_game_files(core, id)); };
}

Deferred<void> set_integration_handler(const SetIntegrationArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, values = args]() {
        // `value` is passed on as an optional, so an empty one stays distinct from false.
        const auto& [id, name, value] = values;
        return answer(vexora::set_instance_integration(core, id, name, value));
    };
}

}  // namespace app
