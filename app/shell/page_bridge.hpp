#pragma once
// Connects window `main`'s page with the back end: each posted call becomes an invocation of the
// dispatcher or of the shell's own commands, each answer and each event is handed into the page
// on the main thread. Answers meant for a page that has since been replaced are dropped.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/frame/dispatcher.hpp"
#include "app/frame/events.hpp"
#include "app/frame/main_thread.hpp"
#include "app/shell/main_window.hpp"
#include "app/shell/plugin_commands.hpp"
#include "app/shell/shell_trace.hpp"

namespace app::shell {

class PageBridge final : public EventSink {
public:
    PageBridge(const AppConfig& config, MainWindow& window, MainThread& main, ShellTrace& trace)
        : window_(window), main_(main), trace_(trace), plugins_(config, window, *this) {}

    // From the set-up step on, application commands go to `dispatcher`; before, they fail.
    void attach(Dispatcher& dispatcher) { dispatcher_ = &dispatcher; }

    // A message the page posted (main thread).
    void receive(const std::string& json);

private:
    // Any thread; the event reaches the page through the main thread.
    std::expected<void, std::string> deliver(std::string_view name, std::string payload) override;
    Responder responder_for(std::string id);
    void deliver_reply(std::uint64_t generation, const std::string& id, const Reply& reply);

    MainWindow& window_;
    MainThread& main_;
    ShellTrace& trace_;
    PluginCommands plugins_;
    Dispatcher* dispatcher_ = nullptr;
};

}  // namespace app::shell
