/*
 * Connects the front end's Java requests to the runtimes kept in the folder that `jvm_dir` derives
 * from the data folder. Deletion runs inside the handler, whereas listing, downloading and
 * checking return closures over a copy of the core context. Failures of deletion and download pass
 * through `answer_java`, which gives them one wording. The status check leans on two helpers that
 * replace unreadable data with defaults, so it still has a game version and settings to work with.
 */
#include "app/commands/java.hpp"

#include "java/java_status.hpp"
#include "java/runtime_delete.hpp"
#include "java/runtimes.hpp"
#include "java/temurin.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"

namespace app {

namespace {

// Java's own failures reach the front end as "modpack error: {}".
Answer<void> answer_java(const std::expected<void, std::string>& result) {
    // The plain error text gets wrapped: `no space` would reach the page as `modpack error: no
    // space`.
    if (!result) return std::unexpected(vexora::CoreError::modpack(result.error()).message());
    return {};
}

// An instance that cannot be read is taken for the current release line.
std::string game_version_of(const vexora::path& data_dir, const std::string& id) {
    auto instance = vexora::load_instance(data_dir, id);
    // The fallback has the same form as a stored version, so the status check needs no case of its
    // own for a failed load.
    return instance ? instance->minecraft_version : "1.21.1";
}

// Settings that cannot be read are the defaults.
java::JavaSettings java_settings(const vexora::path& data_dir) {
    auto settings = vexora::load_settings(data_dir);
    const vexora::LauncherSettings chosen =
        settings ? *settings : vexora::default_launcher_settings();
    return {chosen.java_policy, chosen.java_path};
}

}  // namespace

Answer<void> delete_java_runtime_handler(const DeleteJavaRuntimeArgs& args, Services& services) {
    const auto& [path] = args;
    return answer_java(
        java::delete_managed_runtime(vexora::jvm_dir(services.state.core.data_dir), path));
}

Deferred<std::vector<java::JavaRuntime>> list_java_runtimes_handler(const NoArgs&,
                                                                    Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core]() -> Answer<std::vector<java::JavaRuntime>> {
        return java::list_managed_runtimes(vexora::jvm_dir(core.data_dir));
    };
}

DeferredStoppable<void> download_java_handler(const DownloadJavaArgs& args, Services& services) {
    const auto& [major] = args;
    vexora::CoreContext core = services.state.core;
    // The return type must be written out, as `return {}` gives nothing to deduce it from. `stop`
    // goes down into the installation, so a stop request can reach the download.
    return [core, major](const runtime::StopToken& stop) -> Answer<void> {
        const auto source = java::temurin_source(platform::load_endpoints(core.data_dir));
        auto installed =
            java::install_temurin_runtime(vexora::jvm_dir(core.data_dir), major, source, stop);
        // The executable's path is not answered: the runtime shows in the next listing.
        if (!installed) return answer_java(std::unexpected(installed.error()));
        return {};
    };
}

Deferred<java::JavaInfo> java_info_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    vexora::CoreContext core = services.state.core;
    // Instance and settings are read when the closure runs, so a change saved before that moment
    // is taken into account.
    return [core, id]() -> Answer<java::JavaInfo> {
        return (java::java_status(vexora::jvm_dir(core.data_dir),
                                  game_version_of(core.data_dir, id), java_settings(core.data_dir),
                                  java::SystemJavaPlaces::from_environment()));
    };
}

}  // namespace app
