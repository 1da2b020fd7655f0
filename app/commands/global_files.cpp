/*
 * Turns each global-files change into a closure that runs after the handler has returned. The
 * handlers take what they need from the arguments and the state at once; the closure then calls
 * the core function and passes its result through `answer`. By that time neither `args` nor
 * `services` may be touched, so everything the work uses is captured by value.
 */
#include "app/commands/global_files.hpp"

#include "vexora-core/global_files/global_files.hpp"

namespace app {

Deferred<vexora::GlobalFilesSyncResult> sync_global_files_handler(const InstanceArgs& args,
                                                                  Services& services) {
    return [data_dir = services.state.core.data_dir, id = args.instance_id]() {
        return answer(vexora::sync_global_files(data_dir, id));
    };
}

Deferred<vexora::GlobalFilesSyncResult> save_global_files_profile_handler(
    const SaveGlobalFilesProfileArgs& args, Services& services) {
    const auto& [profile, source] = args;
    // The whole context is copied, as saving takes it where the other three calls need the data
    // folder only.
    vexora::CoreContext core = services.state.core;
    return [core, profile = std::move(profile), source = std::move(source)]() {
        return answer(vexora::save_global_files_profile(core, profile, source));
    };
}

Deferred<vexora::GlobalFilesSyncResult> delete_global_files_profile_handler(
    const DeleteGlobalFilesProfileArgs& args, Services& services) {
    return [data_dir = services.state.core.data_dir, id = args.profile_id]() {
        return answer(vexora::delete_global_files_profile(data_dir, id));
    };
}

Deferred<vexora::GlobalFilesSyncResult> set_instance_global_files_handler(
    const SetInstanceGlobalFilesArgs& args, Services& services) {
    const auto& [id, enabled, profile] = args;
    // `profile` stays optional all the way, so an absent one reaches the core as empty.
    return [data_dir = services.state.core.data_dir, id = std::move(id), enabled = enabled,
            profile = std::move(profile)]() {
        return answer(vexora::set_instance_global_files(data_dir, id, enabled, profile));
    };
}

}  // namespace app
