#include "app/commands/updates.hpp"

#include "app/frame/app_control.hpp"
#include "platform/endpoints.hpp"
#include "self_update/update_run.hpp"
#include "vexora/build_config.hpp"

namespace app {

namespace {

constexpr const char* kDefaultOperation = "launcher-update";
constexpr const char* kProgressEvent = "updater://progress";

}  // namespace

self_update::UpdaterConfig updater_config(const AppState& state) {
    self_update::UpdaterConfig config;
    config.endpoints = {platform::load_endpoints(state.core.data_dir).maker_site + "/launcher/latest.json"};
    config.pubkey = std::string(vexora::build::kUpdatePubkey);
    config.current_version = std::string(vexora::build::kVersion);
    config.target = std::string(vexora::build::kUpdateTarget);
    config.executable = state.executable;
    return config;
}

std::expected<BlockingWork, std::string> check_for_update_command(const Args&, Services& services) {
    return [config = updater_config(services.state)]() -> CommandResult {
        auto info = self_update::check_for_update(config);
        if (!info) return fail(std::move(info).error());
        return ok(*info);
    };
}

CommandResult run_install_update(self_update::UpdaterConfig config, const std::string& operation_id,
                                 CancelFlags& flags, EventSink& events, MainThread& main) {
    const CancelFlag flag = register_cancel_flag(flags, operation_id);
    auto emit = [&](const self_update::UpdaterProgress& progress) {
        (void)events.emit(kProgressEvent, json::to_text(progress, json::Layout::Compact));
    };
    auto installed = self_update::download_and_install(std::move(config), operation_id, *flag, emit);
    // Whatever flag the entry holds by now: a later run under the same id loses it too.
    flags.with([&](auto& map) { map.erase(operation_id); });
    if (!installed) return fail(std::move(installed).error());

    if (auto* control = dynamic_cast<AppControl*>(&main)) {
        main.post([control] { control->restart(); });
        return ok_null();
    }
    emit(self_update::UpdaterProgress{operation_id, 0, std::nullopt, true, false});
    return ok_null();
}

std::expected<BlockingWork, std::string> install_update_command(const Args& args, Services& services) {
    auto read = args.read(optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    std::string operation_id = std::get<0>(*read).value_or(kDefaultOperation);
    return [config = updater_config(services.state), operation_id = std::move(operation_id),
            flags = services.state.cancel_flags, events = &services.events,
            main = &services.main]() mutable -> CommandResult {
        return run_install_update(std::move(config), operation_id, *flags, *events, *main);
    };
}

}  // namespace app
