#pragma once
// The shell's own commands ("plugin:NAME|COMMAND") that window `main` calls: application
// queries, the page's events, window controls, dialogs and the opener. The page channel checks
// the grant before it hands a call here.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/frame/events.hpp"
#include "app/frame/invocation.hpp"
#include "app/shell/app_config.hpp"
#include "app/shell/main_window.hpp"
#include "json/value.hpp"

namespace app::shell {

class PluginCommands {
public:
    PluginCommands(const AppConfig& config, MainWindow& window, EventSink& events)
        : config_(config), window_(window), events_(events) {}

    // Answers through `respond` exactly once: at once, or when a dialog is done. Granted
    // commands that this shell does not provide fail with a text that says so.
    void run(std::string_view key, const json::Value& args, const Responder& respond);

private:
    // None for a command of the plugin that this shell does not provide.
    std::optional<Reply> app(std::string_view command) const;
    std::optional<Reply> event(std::string_view command, const json::Value& args);
    std::optional<Reply> window(std::string_view command);
    std::optional<Reply> opener(std::string_view command, const json::Value& args) const;
    void dialog(std::string_view command, const json::Value& args, const Responder& respond);

    const AppConfig& config_;
    MainWindow& window_;
    EventSink& events_;
    std::uint64_t next_listener_ = 1;
};

}  // namespace app::shell
