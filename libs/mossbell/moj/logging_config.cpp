#include "mossbell/moj/command_line.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/install_steps.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

std::expected<void, BaseError> plan_logging(InstallContext& ctx, const VersionMetadata& version,
                                            InstallPlan& plan) {
    auto logging = version.logging.find("client");
    if (logging == version.logging.end()) return {};
    const VersionLoggingFile& config = logging->second.file;
    InstallEvent start{InstallEvent::LoadLogger{config.id}};
    ctx.handler.on_event(start);
    auto file = platform::checked_join(ctx.installer.assets_dir / "log_configs", config.id);
    if (!file) return std::unexpected(unsafe_path_error(config.id));
    auto present = check_file(*file, config.download.size, config.download.sha1);
    if (!present) return std::unexpected(present.error());
    if (!*present)
        queue_download(plan, config.download.url, *file, config.download.size,
                       config.download.sha1);
    plan.logging_argument =
        fill_template(logging->second.argument, {{"path", platform::path_text(*file)}});
    InstallEvent done{InstallEvent::LoadedLogger{config.id}};
    ctx.handler.on_event(done);
    return {};
}

}  // namespace mossbell
