#include "vexora-core/content/content_install.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/commands/content.hpp"
#include "app/frame/page_events.hpp"
#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"

namespace app {

runtime::ProgressSink<vexora::ContentProgress> content_progress_events(EventSink& events) {
    return [&events](const vexora::ContentProgress& progress) {
        (void)emit<event::ContentProgress>(events, progress);
    };
}

namespace {

template <class Request, class Install>
DeferredJob<vexora::InstallContentResult> install_job(Services& services, std::string key,
                                                      Request request, Install install) {
    return CancellableWork<vexora::InstallContentResult>{
        std::move(key), [core = services.state.core, events = &services.events,
                         request = std::move(request), install](Job& job) {
            return answer(install(core, platform::load_endpoints(core.data_dir), request,
                                  job.stop(), content_progress_events(*events)));
        }};
}

}  // namespace

DeferredJob<vexora::InstallContentResult> install_content_handler(const InstallContentArgs& args,
                                                                  Services& services) {
    const auto& [id, project, type, source, filters, operation] = args;
    std::string op_key = vexora::content_operation_key(operation, id, project);
    vexora::ContentInstall request{id,      project, type, modplatform::requested_source(source),
                                   filters, op_key};
    return install_job(services, std::move(op_key), std::move(request),
                       [](const auto&... a) { return vexora::install_content(a...); });
}

DeferredJob<vexora::InstallContentResult> install_content_version_handler(
    const InstallContentVersionArgs& args, Services& services) {
    const auto& [id, project, version, type, source, filters, operation] = args;
    std::string op_key = vexora::content_operation_key(operation, id, project);
    vexora::ContentVersionInstall request{
        {id, project, type, modplatform::requested_source(source), filters, op_key}, version};
    return install_job(services, std::move(op_key), std::move(request),
                       [](const auto&... a) { return vexora::install_content_version(a...); });
}

}  // namespace app
