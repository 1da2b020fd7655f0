/*
 * Gathers what is known about Java for one game version into a single JavaInfo, asking the system
 * lookup, the managed listing and the version rule in turn.
 */
#include "java/java_status.hpp"

#include "java/probe.hpp"
#include "java/required_major.hpp"

namespace java {

JavaInfo java_status(const std::filesystem::path& jvm_dir, std::string_view game_version,
                     JavaSettings settings, const SystemJavaPlaces& places) {
    JavaInfo info;
    // `system` stays empty only when no Java is found; a failed probe is still handed on to
    // describe_runtime.
    if (auto java = find_system_java(places)) {
        info.system = describe_runtime(*java, probe_java_version(*java), JavaRuntimeKind::System);
    }
    info.runtimes = list_managed_runtimes(jvm_dir);
    info.required_major = required_java_major(game_version);
    info.policy = std::move(settings.policy);
    info.custom_path = std::move(settings.custom_path);
    return info;
}

}  // namespace java
