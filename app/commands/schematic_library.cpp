#include "app/commands/schematic_library.hpp"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/commands/open.hpp"
#include "app/frame/operation_flag.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/schematic/schematic_commands.hpp"

namespace app {
namespace {

CommandResult answer_text(const vexora::CoreResult<std::string>& result) {
    if (!result) return fail(result.error());
    return ok(*result);
}

// The work's events go to the page; one that cannot be delivered is dropped.
vexora::SchematicEventSink event_sink(Services& services) {
    return [events = &services.events](std::string_view name, std::string payload) {
        (void)events->emit(name, std::move(payload));
    };
}

vexora::SchematicDetailLookup detail_lookup(
    const vexora::CoreContext& core, std::shared_ptr<const vexora::SchematicSources> sources) {
    return vexora::schematic_detail_lookup(std::move(sources),
                                           platform::load_endpoints(core.data_dir));
}

}  // namespace

std::expected<BlockingWork, std::string> schematics_status_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, id = std::move(std::get<0>(*read))]() -> CommandResult {
        auto status = vexora::run_schematics_status(core, id);
        if (!status) return fail(status.error());
        return vexora::serialize_SchematicsStatus(*status);
    };
}

std::expected<BlockingWork, std::string> list_schematics_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, id = std::move(std::get<0>(*read))]() -> CommandResult {
        auto entries = vexora::run_list_schematics(core, id);
        if (!entries) return fail(entries.error());
        return vexora::serialize_schematic_entries(*entries);
    };
}

std::expected<BlockingWork, std::string> remove_schematic_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("path"));
    if (!read) return std::unexpected(read.error());
    auto& [id, path] = *read;
    return [core = services.state.core, id = std::move(id), path = std::move(path)]() {
        return answer(vexora::run_remove_schematic(core, id, path));
    };
}

std::expected<BlockingWork, std::string> scan_schematic_downloads_command(const Args& args,
                                                                          Services&) {
    auto read = args.read(key<std::vector<std::string>>("folders"));
    if (!read) return std::unexpected(read.error());
    return [folders = std::move(std::get<0>(*read))]() -> CommandResult {
        return vexora::serialize_schematic_download_files(
            vexora::run_scan_schematic_downloads(folders));
    };
}

std::expected<BlockingWork, std::string> import_schematic_command(const Args& args,
                                                                  Services& services) {
    auto read =
        args.read(key<std::string>("instanceId"), key<std::string>("path"),
                  optional_key<std::string>("targetFormat"), optional_key<std::string>("provider"),
                  optional_key<std::string>("projectId"), optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, path, target, provider, project, operation] = *read;
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags,
                                                operation.value_or("schematic-import-" + id));
    auto progress = vexora::emit_converting_progress(event_sink(services), flag->key());
    return [core = services.state.core, sources = services.state.schematic_sources, flag,
            progress = std::move(progress), id = std::move(id), path = std::move(path),
            target = std::move(target), provider = std::move(provider),
            project = std::move(project)]() -> CommandResult {
        return flag->run([&](const auto&) {
            return answer_text(vexora::run_import_schematic(core, id, path, target, provider,
                                                            project, flag->token(), progress,
                                                            detail_lookup(core, sources)));
        });
    };
}

std::expected<BlockingWork, std::string> convert_schematic_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("path"),
                          key<std::string>("format"), key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, path, format, operation] = *read;
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags, std::move(operation));
    auto progress = vexora::emit_converting_progress(event_sink(services), flag->key());
    return [core = services.state.core, sources = services.state.schematic_sources, flag,
            progress = std::move(progress), id = std::move(id), path = std::move(path),
            format = std::move(format)]() -> CommandResult {
        return flag->run([&](const auto&) {
            return answer_text(vexora::run_convert_schematic(
                core, id, path, format, flag->token(), progress, detail_lookup(core, sources)));
        });
    };
}

std::expected<BlockingWork, std::string> download_schematic_command(const Args& args,
                                                                    Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("provider"),
                          key<std::string>("name"), key<std::string>("format"),
                          optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, provider, name, format, operation] = *read;
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags,
                                                operation.value_or("schematic-download-" + id));
    auto progress = vexora::schematic_phase_reporter(event_sink(services), flag->key());
    vexora::SchematicDownloadRequest request{std::move(id), std::move(provider), std::move(name),
                                             std::move(format)};
    return [core = services.state.core, sources = services.state.schematic_sources, flag,
            progress = std::move(progress), request = std::move(request)]() -> CommandResult {
        return flag->run([&](const auto&) {
            return answer_text(vexora::run_download_schematic(
                core, *sources, platform::load_endpoints(core.data_dir), request, flag->token(),
                progress));
        });
    };
}

CommandResult open_schematic_folder_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), optional_key<std::string>("format"));
    if (!read) return fail(read.error());
    auto& [id, format] = *read;
    auto folder = vexora::schematic_folder_to_open(services.state.core, id, format);
    if (!folder) return fail(folder.error());
    std::error_code code;
    std::filesystem::create_directories(*folder, code);
    // The I/O error's own text, as an Io error shows it after the path.
    if (code) return fail(fmt::format("{} (os error {})", code.message(), code.value()));
    if (auto opened = open_in_explorer(*folder); !opened) return fail(opened.error());
    return ok_null();
}

CommandResult cancel_schematic_operation_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("operationId"));
    if (!read) return fail(read.error());
    auto& [operation] = *read;
    services.state.cancel_flags->with([&](auto& flags) {
        if (auto found = flags.find(operation); found != flags.end()) found->second.request_stop();
    });
    return ok_null();
}

}  // namespace app
