#pragma once
// Runs the front end's commands by name: synchronous and inline ones on the calling (main)
// thread, asynchronous ones as tasks of the run time with their work on the blocking pool.
// Every handled invocation is answered exactly once, in valid UTF-8 (leaving_text).

#include <string_view>
#include <unordered_map>

#include "app/frame/command.hpp"
#include "app/frame/invocation.hpp"
#include "runtime/runtime.hpp"

namespace app {

class Dispatcher {
public:
    Dispatcher(CommandTable table, Services services, runtime::Runtime& runtime);
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // False when no command has that name: the invocation is released unanswered, and the
    // shell answers "Command {} not found".
    bool dispatch_command(Invocation invocation);

    const CommandTable& table() const { return table_; }

private:
    void run_async(const Command& command, Invocation invocation);

    CommandTable table_;
    std::unordered_map<std::string_view, const Command*> by_name_;
    Services services_;
    runtime::Runtime& runtime_;
};

// The shell's answer for a name that no command has.
std::string command_not_found(std::string_view name);
// The failure of a handler or of its work that ended with an exception.
std::string panic_text(std::string_view message);

}  // namespace app
