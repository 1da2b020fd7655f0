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
CommandResult answer_java(const std::expected<void, std::string>& result) {
    if (!result) return fail(vexora::CoreError::modpack(result.error()));
    return ok_null();
}

// An instance that cannot be read is taken for the current release line.
std::string game_version_of(const vexora::path& data_dir, const std::string& id) {
    auto instance = vexora::load_instance(data_dir, id);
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

CommandResult delete_java_runtime_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("path"));
    if (!read) return fail(read.error());
    auto& [path] = *read;
    return answer_java(
        java::delete_managed_runtime(vexora::jvm_dir(services.state.core.data_dir), path));
}

std::expected<BlockingWork, std::string> list_java_runtimes_command(const Args&,
                                                                    Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core]() { return ok(java::list_managed_runtimes(vexora::jvm_dir(core.data_dir))); };
}

std::expected<BlockingWork, std::string> download_java_command(const Args& args,
                                                               Services& services) {
    auto read = args.read(key<std::uint32_t>("major"));
    if (!read) return std::unexpected(read.error());
    auto& [major] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, major]() {
        const auto source = java::temurin_source(platform::load_endpoints(core.data_dir));
        auto installed =
            java::install_temurin_runtime(vexora::jvm_dir(core.data_dir), major, source);
        // The executable's path is not answered: the runtime shows in the next listing.
        if (!installed) return fail(vexora::CoreError::modpack(installed.error()));
        return ok_null();
    };
}

std::expected<BlockingWork, std::string> java_info_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    auto& [id] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(id)]() {
        return ok(java::java_status(
            vexora::jvm_dir(core.data_dir), game_version_of(core.data_dir, id),
            java_settings(core.data_dir), java::SystemJavaPlaces::from_environment()));
    };
}

}  // namespace app
