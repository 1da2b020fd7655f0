/*
 * Publishes an instance's pack as a cancellable job that reports its progress as events. The
 * handler parses the provider, fills a PublishRequest and hands it to CancellableWork; the closure
 * then adds the stop signal, loads the endpoints and runs the publish worker.
 */
#include "app/commands/share_publish.hpp"

#include <functional>
#include <string>
#include <utility>

#include "app/frame/page_events.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/share_publish/publish_flow.hpp"

namespace app {

namespace {

// A lost event never stops the publish.
runtime::ProgressSink<vexora::PublishProgress> publish_progress_events(EventSink& events) {
    // Captures the sink by reference, so the sink must outlive the publish job.
    return [&events](const vexora::PublishProgress& progress) {
        (void)emit<event::PublishProgress>(events, progress);
    };
}

}  // namespace

DeferredJob<vexora::PublishOutcome> publish_pack_handler(const PublishPackArgs& args,
                                                         Services& services) {
    const auto& [id, config_id, confirm, provider_text] = args;
    auto provider = vexora::parse_forge_provider(provider_text);
    if (!provider) return std::unexpected(provider.error());

    // Claimed under the instance id before the work is queued, so cancel_op reaches it at once.
    vexora::PublishRequest request{.instance_id = id,
                                   .config_id = config_id,
                                   .confirm_embedded = confirm,
                                   .provider = *provider,
                                   .progress = publish_progress_events(services.events),
                                   .cancel = {}};
    return CancellableWork<vexora::PublishOutcome>{
        id, [core = services.state.core, request = std::move(request)](Job& job) mutable {
            // The stop signal comes from the Job, which the closure receives when it runs, so
            // `cancel` starts empty and is filled here before the worker sees the request. This
            // assignment is why the lambda is mutable.
            request.cancel = job.stop();
            return answer(vexora::publish_share_worker(
                core, platform::load_endpoints(core.data_dir), request));
        }};
}

}  // namespace app
