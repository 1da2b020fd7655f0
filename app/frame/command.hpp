#pragma once
// The command table: every command's name, kind and handler. Handlers answer compact JSON or a
// failure text; asynchronous handlers read their arguments and copy what their work needs, then
// hand back the blocking work, which runs on the blocking pool.

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/app_state.hpp"
#include "app/frame/args.hpp"
#include "app/frame/events.hpp"
#include "app/frame/login_window.hpp"
#include "app/frame/main_thread.hpp"
#include "app/frame/workers.hpp"
#include "json/codec.hpp"
#include "vexora-core/core/core_error.hpp"

namespace app {

enum class CommandKind { Synchronous, Asynchronous, Inline };

// What the shell supplies besides the arguments: the managed state and the application.
struct Services {
    AppState& state;
    EventSink& events;
    MainThread& main;
    Workers& workers;
    // The sign-in window; none without a window shell.
    LoginWindow* login_window = nullptr;
};

using CommandResult = std::expected<std::string, std::string>;
using SyncHandler = std::function<CommandResult(const Args&, Services&)>;
using BlockingWork = std::function<CommandResult()>;
using AsyncHandler =
    std::function<std::expected<BlockingWork, std::string>(const Args&, Services&)>;

struct Command {
    std::string name;
    CommandKind kind = CommandKind::Synchronous;
    SyncHandler sync;    // synchronous and inline commands
    AsyncHandler async;  // asynchronous commands
};

using CommandTable = std::vector<Command>;

inline CommandResult ok_null() { return std::string("null"); }

template <class T>
CommandResult ok(const T& value) {
    return json::to_text(value, json::Layout::Compact);
}

inline CommandResult fail(const vexora::CoreError& error) {
    return std::unexpected(error.message());
}
inline CommandResult fail(std::string text) { return std::unexpected(std::move(text)); }

// A feature's result as the command's answer: its value in compact JSON (null for none), or
// the error's text.
template <class T>
CommandResult answer(const vexora::CoreResult<T>& r) {
    if (!r) return fail(r.error());
    return ok(*r);
}
inline CommandResult answer(const vexora::CoreResult<void>& r) {
    if (!r) return fail(r.error());
    return ok_null();
}

// The failure of a command whose handler is not part of this build.
std::string not_available(std::string_view command);

}  // namespace app
