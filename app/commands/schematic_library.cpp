#include "app/commands/schematic_library.hpp"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/commands/open.hpp"
#include "app/frame/page_events.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/schematic/schematic_commands.hpp"

namespace app {
namespace {

// The work's events go to the page; one that cannot be delivered is dropped.
vexora::SchematicEventSink event_sink(Services& services) {
    return [events = &services.events](const vexora::SchematicProgressEvent& progress) {
        (void)emit<event::SchematicProgress>(*events, progress);
    };
}

vexora::SchematicDetailLookup detail_lookup(
    const vexora::CoreContext& core, std::shared_ptr<const vexora::SchematicSources> sources) {
    return vexora::schematic_detail_lookup(std::move(sources),
                                           platform::load_endpoints(core.data_dir));
}

}  // namespace

Deferred<vexora::SchematicsStatus> schematics_status_handler(const InstanceArgs& args,
                                                             Services& services) {
    return [core = services.state.core, id = args.instance_id]() {
        return answer(vexora::run_schematics_status(core, id));
    };
}

Deferred<std::vector<vexora::SchematicEntry>> list_schematics_handler(const InstanceArgs& args,
                                                                      Services& services) {
    return [core = services.state.core, id = args.instance_id]() {
        return answer(vexora::run_list_schematics(core, id));
    };
}

Deferred<void> remove_schematic_handler(const RemoveSchematicArgs& args, Services& services) {
    const auto& [id, path] = args;
    return [core = services.state.core, id = std::move(id), path = std::move(path)]() {
        return answer(vexora::run_remove_schematic(core, id, path));
    };
}

Deferred<std::vector<vexora::SchematicDownloadFile>> scan_schematic_downloads_handler(
    const ScanSchematicDownloadsArgs& args, Services&) {
    return [folders = args.folders]() -> Answer<std::vector<vexora::SchematicDownloadFile>> {
        return vexora::run_scan_schematic_downloads(folders);
    };
}

DeferredJob<std::string> import_schematic_handler(const ImportSchematicArgs& args,
                                                  Services& services) {
    const auto& [id, path, target, provider, project, operation] = args;
    std::string key = operation.value_or("schematic-import-" + id);
    auto progress = vexora::emit_converting_progress(event_sink(services), key);
    return CancellableWork<std::string>{
        std::move(key), [core = services.state.core, sources = services.state.schematic_sources,
                         progress = std::move(progress), args](Job& job) {
            return answer(vexora::run_import_schematic(
                core, args.instance_id, args.path, args.target_format, args.provider,
                args.project_id, job.stop(), progress, detail_lookup(core, sources)));
        }};
}

DeferredJob<std::string> convert_schematic_handler(const ConvertSchematicArgs& args,
                                                   Services& services) {
    const auto& [id, path, format, operation] = args;
    auto progress = vexora::emit_converting_progress(event_sink(services), operation);
    return CancellableWork<std::string>{
        operation, [core = services.state.core, sources = services.state.schematic_sources,
                    progress = std::move(progress), id, path, format](Job& job) {
            return answer(vexora::run_convert_schematic(core, id, path, format, job.stop(),
                                                        progress, detail_lookup(core, sources)));
        }};
}

DeferredJob<std::string> download_schematic_handler(const DownloadSchematicArgs& args,
                                                    Services& services) {
    const auto& [id, provider, name, format, operation] = args;
    std::string key = operation.value_or("schematic-download-" + id);
    auto progress = vexora::schematic_phase_reporter(event_sink(services), key);
    vexora::SchematicDownloadRequest request{id, provider, name, format};
    return CancellableWork<std::string>{
        std::move(key), [core = services.state.core, sources = services.state.schematic_sources,
                         progress = std::move(progress), request = std::move(request)](Job& job) {
            return answer(vexora::run_download_schematic(core, *sources,
                                                         platform::load_endpoints(core.data_dir),
                                                         request, job.stop(), progress));
        }};
}

Answer<void> open_schematic_folder_handler(const OpenSchematicFolderArgs& args,
                                           Services& services) {
    const auto& [id, format] = args;
    auto folder = vexora::schematic_folder_to_open(services.state.core, id, format);
    if (!folder) return fail(folder.error());
    std::error_code code;
    std::filesystem::create_directories(*folder, code);
    // The I/O error's own text, as an Io error shows it after the path.
    if (code) return fail(fmt::format("{} (os error {})", code.message(), code.value()));
    return open_in_explorer(*folder);
}

Answer<void> cancel_schematic_operation_handler(const CancelSchematicOperationArgs& args,
                                                Services& services) {
    const auto& [operation] = args;
    services.state.cancel_flags->with([&](auto& flags) {
        if (auto found = flags.find(operation); found != flags.end()) found->second.request_stop();
    });
    return {};
}

}  // namespace app
