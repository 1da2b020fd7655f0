#include "app/commands/modpack_preflight.hpp"

#include <utility>

#include "app/frame/modpack_events.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/modpack/manual_downloads.hpp"
#include "vexora-core/modpack/modpack_preview.hpp"

namespace app {

namespace {

constexpr const char* kPreflightKey = "__preflight__";

}  // namespace

DeferredJob<vexora::ModpackPreflight> preflight_modpack_handler(const PreflightModpackArgs& args,
                                                                Services& services) {
    const auto& [source, project, version] = args;
    return CancellableWork<vexora::ModpackPreflight>{
        kPreflightKey, [core = services.state.core, events = &services.events,
                        request = vexora::PreviewRequest{modplatform::provider_of_source(source),
                                                         project, version}](Job& job) {
            return answer(vexora::preflight_modpack(
                core, platform::load_endpoints(core.data_dir), request, job.stop(),
                [events](const modplatform::PackProgress& progress) {
                    (void)emit_pack_preflight(*events, progress);
                }));
        }};
}

Deferred<vexora::ModpackPreflight> preflight_modpack_file_handler(
    const PreflightModpackFileArgs& args, Services& services) {
    return [core = services.state.core, path = args.file_path,
            provider = modplatform::provider_of_source(args.source)]() {
        return answer(vexora::preflight_modpack_file(core, platform::load_endpoints(core.data_dir),
                                                     platform::path_from_text(path), provider));
    };
}

Deferred<std::vector<vexora::ManualFound>> scan_manual_mods_handler(const ScanManualModsArgs& args,
                                                                    Services&) {
    return [folders = args.folders,
            wanted = args.wanted]() -> Answer<std::vector<vexora::ManualFound>> {
        return (vexora::scan_manual_mods(folders, wanted));
    };
}

Deferred<bool> validate_manual_mod_handler(const ValidateManualModArgs& args, Services&) {
    return [path = args.path, sha1 = args.sha1]() -> Answer<bool> {
        return (vexora::validate_manual_mod(path, sha1));
    };
}

}  // namespace app
