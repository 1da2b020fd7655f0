/*
 * Looks up a command by name and turns its outcome, a thrown exception included, into a Reply.
 * Synchronous and inline commands run on the calling thread and are answered before
 * dispatch_command returns. Asynchronous ones take two hops: a task posted to the runtime runs the
 * handler, and the work it hands back goes to the blocking pool, whose completion callback
 * answers.
 */
#include "app/frame/dispatcher.hpp"

#include <fmt/format.h>

#include <exception>
#include <memory>

namespace app {

namespace {

// Call it only inside a catch block: the bare `throw` raises the exception being handled again to
// learn its type, and with none in flight it would terminate the process.
std::string current_exception_text() {
    try {
        throw;
    } catch (const std::exception& e) {
        return panic_text(e.what());
    } catch (...) {
        return panic_text({});
    }
}

// Every answer passes here on its way out: a failure text may quote outside bytes (a file's
// name or contents in a parser's message), which must not make the reply invalid.
Responder leaving_replies(Responder respond) {
    return [respond = std::move(respond)](Reply reply) {
        reply.body = leaving_text(std::move(reply.body));
        respond(std::move(reply));
    };
}

// Moved on, not copied: an answer can be megabytes (a log's window).
void answer(const Responder& respond, CommandResult result) {
    if (result) {
        respond({true, std::move(*result)});
    } else {
        respond({false, std::move(result.error())});
    }
}

}  // namespace

std::string not_available(std::string_view command) {
    return fmt::format("command {} is not available in this build", command);
}

std::string command_not_found(std::string_view name) {
    return fmt::format("Command {} not found", name);
}

std::string panic_text(std::string_view message) {
    // Without a usable message the short form is given; "boom" yields: task panicked with message
    // "boom".
    if (message.empty() || message == runtime::kUnknownExceptionText) return "task panicked";
    return fmt::format("task panicked with message \"{}\"", message);
}

Dispatcher::Dispatcher(CommandTable table, Services services, runtime::Runtime& runtime)
    : table_(std::move(table)), services_(services), runtime_(runtime) {
    // The index points into `table_`, so the table must not be changed once it is built.
    for (const auto& c : table_) by_name_.emplace(c.name, &c);
}

bool Dispatcher::dispatch_command(Invocation invocation) {
    auto it = by_name_.find(invocation.command);
    // False means that nothing has been sent, so the answer is left to the caller.
    if (it == by_name_.end()) return false;
    const Command& command = *it->second;
    // Wrapped before the paths part, so that asynchronous replies and early refusals are covered
    // too.
    invocation.respond = leaving_replies(std::move(invocation.respond));
    if (command.kind == CommandKind::Asynchronous) {
        run_async(command, std::move(invocation));
        return true;
    }
    if (!command.sync) {
        invocation.respond({false, not_available(command.name)});
        return true;
    }
    CommandResult result;
    try {
        Args args(command.name, invocation.args, invocation.bytes_payload);
        result = command.sync(args, services_);
    } catch (...) {
        result = std::unexpected(current_exception_text());
    }
    answer(invocation.respond, std::move(result));
    return true;
}

void Dispatcher::run_async(const Command& command, Invocation invocation) {
    // Shared between the task and this function, which still needs the responder if the post is
    // refused.
    auto call = std::make_shared<Invocation>(std::move(invocation));
    const Command* c = &command;
    // The task owns this copy of the services, but holds the command and the runtime by pointer:
    // both must outlive it.
    Services services = services_;
    runtime::Runtime* rt = &runtime_;
    bool posted = runtime_.post([call, c, services, rt]() mutable {
        if (!c->async) {
            call->respond({false, not_available(c->name)});
            return;
        }
        std::expected<BlockingWork, std::string> work;
        try {
            // Args only refers to the invocation's JSON, and the work can run after this task has
            // ended; whatever it needs must be copied out by the handler.
            Args args(c->name, call->args, call->bytes_payload);
            work = c->async(args, services);
        } catch (...) {
            work = std::unexpected(current_exception_text());
        }
        if (!work) {
            call->respond({false, work.error()});
            return;
        }
        // A copy of its own, because both the completion callback and the refusal below may need
        // it.
        auto respond = call->respond;
        bool taken = runtime::run_blocking<CommandResult>(
            rt->blocking(), std::move(*work),
            [respond](std::expected<CommandResult, std::string> done) {
                // Two layers of failure: the outer one is work that ended without a result and
                // gets the panic text, the inner one is the command's own failure, passed on by
                // `answer`.
                if (!done) {
                    respond({false, panic_text(done.error())});
                } else {
                    answer(respond, std::move(*done));
                }
            });
        if (!taken)
            respond({false,
                     fmt::format("command {} could not start: no worker thread is free", c->name)});
    });
    if (!posted)
        call->respond(
            {false,
             fmt::format("command {} could not start: the launcher is shutting down", c->name)});
}

}  // namespace app
