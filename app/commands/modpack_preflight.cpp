#include "app/commands/modpack_preflight.hpp"

#include <memory>
#include <utility>

#include "app/frame/modpack_events.hpp"
#include "app/frame/operation_flag.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/modpack/manual_downloads.hpp"
#include "vexora-core/modpack/modpack_preview.hpp"

namespace app {

namespace {

constexpr const char* kPreflightKey = "__preflight__";

}  // namespace

std::expected<BlockingWork, std::string> preflight_modpack_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("source"), key<std::string>("projectId"),
                          key<std::string>("versionId"));
    if (!read) return std::unexpected(read.error());
    auto& [source, project, version] = *read;
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags, kPreflightKey);
    return [core = services.state.core, events = &services.events, flag,
            request = vexora::PreviewRequest{modplatform::provider_of_source(source),
                                             std::move(project), std::move(version)}]() {
        return flag->run([&](const runtime::StopToken& cancelled) {
            return answer(vexora::preflight_modpack(
                core, platform::load_endpoints(core.data_dir), request, cancelled,
                [events](const modplatform::PackProgress& progress) {
                    (void)emit_pack_preflight(*events, progress);
                }));
        });
    };
}

std::expected<BlockingWork, std::string> preflight_modpack_file_command(const Args& args,
                                                                        Services& services) {
    auto read = args.read(key<std::string>("filePath"), key<std::string>("source"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, path = std::move(std::get<0>(*read)),
            provider = modplatform::provider_of_source(std::get<1>(*read))]() {
        return answer(vexora::preflight_modpack_file(core, platform::load_endpoints(core.data_dir),
                                                     path, provider));
    };
}

std::expected<BlockingWork, std::string> scan_manual_mods_command(const Args& args, Services&) {
    auto read = args.read(key<std::vector<std::string>>("folders"),
                          key<std::vector<vexora::ManualWant>>("wanted"));
    if (!read) return std::unexpected(read.error());
    return [folders = std::move(std::get<0>(*read)), wanted = std::move(std::get<1>(*read))]() {
        return ok(vexora::scan_manual_mods(folders, wanted));
    };
}

std::expected<BlockingWork, std::string> validate_manual_mod_command(const Args& args, Services&) {
    auto read = args.read(key<std::string>("path"), optional_key<std::string>("sha1"));
    if (!read) return std::unexpected(read.error());
    return [path = std::move(std::get<0>(*read)), sha1 = std::move(std::get<1>(*read))]() {
        return ok(vexora::validate_manual_mod(path, sha1));
    };
}

}  // namespace app
