#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/install_steps.hpp"
#include "platform/path_join.hpp"

namespace mossbell {

std::expected<void, BaseError> plan_client(InstallContext& ctx, const MergedVersion& version,
                                           InstallPlan& plan) {
    InstallEvent start{InstallEvent::LoadClient{}};
    ctx.handler.on_event(start);
    auto folder = platform::checked_join(ctx.installer.versions_dir, version.jar_version);
    if (!folder) return std::unexpected(unsafe_path_error(version.jar_version));
    plan.client_jar = *folder / (version.jar_version + ".jar");

    auto download = version.metadata.downloads.find("client");
    if (download == version.metadata.downloads.end()) {
        auto present = check_file(plan.client_jar, std::nullopt, std::nullopt);
        if (!present) return std::unexpected(present.error());
        if (!*present) return std::unexpected(BaseError{BaseError::ClientNotFound{}});
    } else {
        const Download& d = download->second;
        auto present = check_file(plan.client_jar, d.size, d.sha1);
        if (!present) return std::unexpected(present.error());
        if (!*present) queue_download(plan, d.url, plan.client_jar, d.size, d.sha1);
    }
    InstallEvent done{InstallEvent::LoadedClient{plan.client_jar}};
    ctx.handler.on_event(done);
    return {};
}

}  // namespace mossbell
