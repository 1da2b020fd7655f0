#include "app/commands/share_publish.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/frame/operation_flag.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/share_publish/publish_flow.hpp"

namespace app {

namespace {

// A lost event never stops the publish.
runtime::ProgressSink<vexora::PublishProgress> publish_progress_events(EventSink& events) {
    return [&events](const vexora::PublishProgress& progress) {
        (void)events.emit("publish://progress", json::to_text(progress, json::Layout::Compact));
    };
}

}  // namespace

std::expected<BlockingWork, std::string> publish_pack_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("configId"),
                          key<bool>("confirmEmbedded"), key<std::string>("provider"));
    if (!read) return std::unexpected(read.error());
    auto& [id, config_id, confirm, provider_text] = *read;
    auto provider = vexora::parse_forge_provider(provider_text);
    if (!provider) return std::unexpected(provider.error());

    // Registered before the worker starts, so cancel_op with the instance id reaches it at once.
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags, id);
    vexora::PublishRequest request{.instance_id = std::move(id),
                                   .config_id = std::move(config_id),
                                   .confirm_embedded = confirm,
                                   .provider = *provider,
                                   .progress = publish_progress_events(services.events),
                                   .cancel = flag->token()};
    return [core = services.state.core, flag, request = std::move(request)]() -> CommandResult {
        return flag->run([&](const runtime::StopToken&) {
            return answer(vexora::publish_share_worker(
                core, platform::load_endpoints(core.data_dir), request));
        });
    };
}

}  // namespace app
