#include "vexora-core/content/content_install.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/commands/content.hpp"
#include "app/frame/operation_flag.hpp"
#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"

namespace app {

runtime::ProgressSink<vexora::ContentProgress> content_progress_events(EventSink& events) {
    return [&events](const vexora::ContentProgress& progress) {
        (void)events.emit("content://progress", json::to_text(progress, json::Layout::Compact));
    };
}

namespace {

template <class Request, class Work>
BlockingWork install_work(Services& services, std::string key, Request request, Work work) {
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags, std::move(key));
    return [core = services.state.core, events = &services.events, flag,
            request = std::move(request), work]() -> CommandResult {
        return flag->run([&](const runtime::StopToken& cancelled) {
            return answer(work(core, platform::load_endpoints(core.data_dir), request, cancelled,
                               content_progress_events(*events)));
        });
    };
}

}  // namespace

std::expected<BlockingWork, std::string> install_content_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                          key<std::string>("projectType"), key<std::string>("source"),
                          key<modplatform::SearchFilters>("filters"),
                          optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project, type, source, filters, operation] = *read;
    std::string op_key = vexora::content_operation_key(operation, id, project);
    vexora::ContentInstall request{
        std::move(id),      std::move(project),
        std::move(type),    modplatform::requested_source(std::move(source)),
        std::move(filters), op_key};
    return install_work(services, std::move(op_key), std::move(request),
                        [](const auto&... a) { return vexora::install_content(a...); });
}

std::expected<BlockingWork, std::string> install_content_version_command(const Args& args,
                                                                         Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                          key<std::string>("versionId"), key<std::string>("projectType"),
                          key<std::string>("source"), key<modplatform::SearchFilters>("filters"),
                          optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project, version, type, source, filters, operation] = *read;
    std::string op_key = vexora::content_operation_key(operation, id, project);
    vexora::ContentVersionInstall request{
        {std::move(id), std::move(project), std::move(type),
         modplatform::requested_source(std::move(source)), std::move(filters), op_key},
        std::move(version)};
    return install_work(services, std::move(op_key), std::move(request),
                        [](const auto&... a) { return vexora::install_content_version(a...); });
}

}  // namespace app
