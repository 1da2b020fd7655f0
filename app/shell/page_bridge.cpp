/*
 * Takes the calls a page posts to the plugin commands or the dispatcher, and brings replies and
 * events back as scripts run in the window. A call passes through receive, which makes a responder
 * for it; whoever handles the call uses that responder. Replies and events both go through the
 * main loop before the page sees them, so they may start on other threads.
 */
#include "app/shell/page_bridge.hpp"

#include <fmt/format.h>

#include <functional>
#include <memory>

#include "app/shell/page_channel.hpp"
#include "app/shell/permissions.hpp"

namespace app::shell {

void PageBridge::receive(const std::string& json) {
    auto call = read_page_call(json);
    if (!call) {
        trace_.line("refused", call.error());  // without a readable id there is no one to answer
        return;
    }
    trace_.line("call", call->command);
    Responder respond = responder_for(call->id);
    // This branch comes before the dispatcher test, so the shell's own commands work before attach
    // has been called.
    if (call->command.starts_with("plugin:")) {
        if (!plugin_command_allowed(window_.label(), call->command))
            return respond({false, fmt::format("{} not allowed on window {}", call->command,
                                               window_.label())});
        return plugins_.run(call->command, call->args, respond);
    }
    if (dispatcher_ == nullptr) return respond({false, "the launcher is not ready yet"});
    // The command is moved into the invocation below, so its name is copied first for the failure
    // text.
    std::string name = call->command;
    if (!dispatcher_->dispatch_command(
            Invocation{std::move(call->command), std::move(call->args), false, respond}))
        respond({false, command_not_found(name)});
}

Responder PageBridge::responder_for(std::string id) {
    // Replies come from any thread, sometimes before dispatch returns; the page gets them later,
    // from the loop, and only if it is still the page that asked.
    const std::uint64_t generation = window_.page_generation();
    return [this, generation, id = std::move(id)](Reply reply) {
        main_.post([this, generation, id, reply = std::move(reply)] {
            deliver_reply(generation, id, reply);
        });
    };
}

void PageBridge::deliver_reply(std::uint64_t generation, const std::string& id,
                               const Reply& reply) {
    // Ids are chosen by the page, and a new page may count from the start again. A call taken at
    // generation 3 whose reply runs at generation 4 is dropped, or it could settle another call
    // with the same id.
    if (generation != window_.page_generation()) return;
    window_.evaluate(reply_script(id, reply.ok, reply.body), nullptr);
}

// Only a bad name fails here, on the calling thread. Success means the event was queued: the
// window may be gone when the loop gets to it.
std::expected<void, std::string> PageBridge::deliver(std::string_view name, std::string payload) {
    if (!valid_event_name(name))
        return std::unexpected(fmt::format("invalid event name `{}`", name));
    main_.post([this, name = std::string(name), payload = std::move(payload)] {
        if (!window_.exists()) return;
        std::function<void(std::optional<bool>)> traced;
        // The trace line copies the payload, so it is built only while tracing. A missing result
        // is traced as dropped, like false.
        if (trace_.enabled())
            traced = [this, line = name + " " + payload](std::optional<bool> handled) {
                trace_.line(handled.value_or(false) ? "event" : "dropped-event", line);
            };
        window_.evaluate(event_script(name, payload), std::move(traced));
    });
    return {};
}

}  // namespace app::shell
