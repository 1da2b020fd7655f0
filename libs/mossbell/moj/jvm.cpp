// Finding the Java that runs the game, by the installer's policy.
#include "java/probe.hpp"
#include "java/system_java.hpp"
#include "mossbell/moj/download_adapter.hpp"
#include "mossbell/moj/install_steps.hpp"

namespace mossbell {

namespace {

// What a version without javaVersion was made for.
constexpr std::uint32_t kDefaultMajor = 8;
constexpr std::string_view kDefaultComponent = "jre-legacy";

BaseError not_found(std::uint32_t major) { return BaseError{BaseError::JvmNotFound{major}}; }

bool is_stop(const BaseError& error) {
    if (std::holds_alternative<BaseError::DownloadResourcesCancelled>(error.value)) return true;
    const auto* download = std::get_if<BaseError::Download>(&error.value);
    return download != nullptr && download->batch.cancelled;
}

std::uint32_t required_major(const VersionMetadata& version) {
    return version.java_version ? version.java_version->major_version : kDefaultMajor;
}

// Exactly that executable, when it runs and is new enough.
LocalJvmChoice choose_static(const std::filesystem::path& java, std::uint32_t major) {
    auto probe = java::probe_java_version(java);
    if (!probe || !probe->major || *probe->major < major) return std::unexpected(not_found(major));
    return java;
}

LocalJvmChoice choose_system(std::uint32_t major) {
    auto found = java::choose_system_java(major);
    if (!found) return std::unexpected(not_found(major));
    return found->path;
}

std::expected<void, BaseError> use_local(LocalJvmChoice chosen, InstallPlan& plan) {
    if (!chosen) return std::unexpected(chosen.error());
    plan.java = std::move(*chosen);
    return {};
}

std::expected<void, BaseError> use_system(std::uint32_t major, InstallPlan& plan) {
    return use_local(choose_system(major), plan);
}

// Its missing files join the batch only when the plan succeeds, so a fallback after a failed
// plan downloads nothing of it.
std::expected<void, BaseError> use_mojang(InstallContext& ctx, std::string_view component,
                                          std::uint32_t major, InstallPlan& plan) {
    DownloadBatch files;
    InstallDownloadHandler progress(ctx.handler);
    const BaseInstaller& b = ctx.installer;
    auto runtime = plan_mojang_runtime(ctx.client, b.endpoints, b.jvm_dir, component, major, b.host,
                                       files, progress, ctx.stop);
    if (!runtime) return std::unexpected(runtime.error());
    for (auto& entry : files.entries)
        queue_download(plan, std::move(entry.url), std::move(entry.file), entry.size, entry.sha1);
    plan.java = runtime->java;
    plan.runtime = std::move(*runtime);
    return {};
}

}  // namespace

std::future<LocalJvmChoice> start_local_jvm_choice(const BaseInstaller& installer,
                                                   const VersionMetadata& version) {
    const std::uint32_t major = required_major(version);
    const auto& policy = installer.jvm_policy.value;
    if (const auto* fixed = std::get_if<JvmPolicy::Static>(&policy))
        return std::async(std::launch::async,
                          [java = fixed->path, major] { return choose_static(java, major); });
    if (std::holds_alternative<JvmPolicy::System>(policy))
        return std::async(std::launch::async, [major] { return choose_system(major); });
    return {};
}

std::expected<void, BaseError> plan_jvm(InstallContext& ctx, const VersionMetadata& version,
                                        InstallPlan& plan) {
    const std::uint32_t major = required_major(version);
    const std::string component = version.java_version && version.java_version->component
                                      ? *version.java_version->component
                                      : std::string(kDefaultComponent);
    InstallEvent start{InstallEvent::LoadJvm{major}};
    ctx.handler.on_event(start);

    // A local policy's look, unless the install started it already.
    if (!ctx.local_jvm.valid()) ctx.local_jvm = start_local_jvm_choice(ctx.installer, version);
    std::expected<void, BaseError> chosen;
    const auto& policy = ctx.installer.jvm_policy.value;
    if (ctx.local_jvm.valid()) {
        chosen = use_local(ctx.local_jvm.get(), plan);
    } else if (std::holds_alternative<JvmPolicy::Mojang>(policy)) {
        chosen = use_mojang(ctx, component, major, plan);
    } else if (std::holds_alternative<JvmPolicy::SystemThenMojang>(policy)) {
        chosen = use_system(major, plan);
        if (!chosen) chosen = use_mojang(ctx, component, major, plan);
    } else {
        chosen = use_mojang(ctx, component, major, plan);
        if (!chosen && !is_stop(chosen.error())) chosen = use_system(major, plan);
    }
    if (!chosen) return chosen;
    InstallEvent done{InstallEvent::LoadedJvm{plan.java, major}};
    ctx.handler.on_event(done);
    return {};
}

}  // namespace mossbell
