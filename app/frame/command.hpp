#pragma once
// The command table: every command's name, kind and command. A command reads its argument record
// (a field table read by Args), calls its typed handler and writes the handler's typed answer as
// compact JSON, or answers the failure text. Asynchronous handlers copy what their work needs,
// then hand back the blocking work, which runs on the blocking pool; cancellable work runs there
// as a job claimed before it is queued, and work that a quit stops gets the quit's stop. The
// dispatcher sees every command as the untyped handlers below; the typed rows tell the page's
// types (tools/record_types).

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/frame/args.hpp"
#include "app/frame/jobs.hpp"
#include "app/frame/services.hpp"
#include "json/codec.hpp"
#include "vexora-core/core/core_error.hpp"

namespace app {

enum class CommandKind { Synchronous, Asynchronous, Inline };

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
    // Asynchronous work run as a job under a cancel flag that cancel_op reaches.
    bool cancellable = false;
};

using CommandTable = std::vector<Command>;

inline CommandResult ok_null() { return std::string("null"); }

template <class T>
CommandResult ok(const T& value) {
    return json::to_text(value, json::Layout::Compact);
}

// A failure, of any command's answer.
inline std::unexpected<std::string> fail(const vexora::CoreError& error) {
    return std::unexpected(error.message());
}
inline std::unexpected<std::string> fail(std::string text) {
    return std::unexpected(std::move(text));
}

// ---------------------------------------------------------------------------------------------
// Typed commands

// A handler's answer: its value, written by the command as compact JSON (null for void), or the
// failure text.
template <class T>
using Answer = std::expected<T, std::string>;
// The blocking work of an asynchronous handler.
template <class T>
using Work = std::function<Answer<T>()>;
// What an asynchronous handler hands back: its work, or the failure that ends the command before
// any work.
template <class T>
using Deferred = std::expected<Work<T>, std::string>;

// Cancellable work: the command claims it as a job named `name` (the key that cancel_op and the
// work's progress events name) before it is queued, and runs it with the job, whose stop token
// the work looks at between its steps.
template <class T>
struct CancellableWork {
    std::string name;
    std::function<Answer<T>(Job&)> work;
};
template <class T>
using DeferredJob = std::expected<CancellableWork<T>, std::string>;

// Work that a quit stops: it looks at the quit's stop between its steps and cleans up as on a
// cancel. It counts among the workers from the command's acceptance until its answer is sent,
// so that the quit waits for that clean-up.
template <class T>
using StoppableWork = std::function<Answer<T>(const runtime::StopToken&)>;
template <class T>
using DeferredStoppable = std::expected<StoppableWork<T>, std::string>;

// A feature's result as the handler's answer: its value, or the error's text.
template <class T>
Answer<T> answer(vexora::CoreResult<T> r) {
    if (!r) return std::unexpected(r.error().message());
    return std::move(*r);
}
inline Answer<void> answer(const vexora::CoreResult<void>& r) {
    if (!r) return std::unexpected(r.error().message());
    return {};
}

// The arguments of a command that takes none.
struct NoArgs {};
// The arguments of the many commands that name one instance and nothing else.
struct InstanceArgs {
    std::string instance_id;
};

// A typed answer as the page receives it.
template <class T>
CommandResult encoded(const Answer<T>& a) {
    if (!a) return std::unexpected(a.error());
    if constexpr (std::is_void_v<T>)
        return ok_null();
    else
        return ok(*a);
}

// Every command below reads `A` with Args::read_record and answers `T`.
template <class A, class T>
struct SyncCommand {
    using Arguments = A;
    using Value = T;
    Answer<T> (*handler)(const A&, Services&);

    CommandResult operator()(const Args& args, Services& services) const {
        auto read = args.read_record<A>();
        if (!read) return fail(std::move(read).error());
        return encoded(handler(*read, services));
    }
};
template <class A, class T>
SyncCommand(Answer<T> (*)(const A&, Services&)) -> SyncCommand<A, T>;

// The arguments read and the handler run: its deferred work, or the failure of either.
template <class A, class W>
std::expected<W, std::string> start_work(const Args& args, Services& services,
                                         std::expected<W, std::string> (*handler)(const A&,
                                                                                  Services&)) {
    auto read = args.read_record<A>();
    if (!read) return std::unexpected(std::move(read).error());
    return handler(*read, services);
}

template <class A, class T>
struct AsyncCommand {
    using Arguments = A;
    using Value = T;
    Deferred<T> (*handler)(const A&, Services&);

    std::expected<BlockingWork, std::string> operator()(const Args& args,
                                                        Services& services) const {
        auto work = start_work(args, services, handler);
        if (!work) return std::unexpected(std::move(work).error());
        return [work = std::move(*work)]() -> CommandResult { return encoded(work()); };
    }
};
template <class A, class T>
AsyncCommand(Deferred<T> (*)(const A&, Services&)) -> AsyncCommand<A, T>;

template <class A, class T>
struct CancellableCommand {
    using Arguments = A;
    using Value = T;
    DeferredJob<T> (*handler)(const A&, Services&);

    std::expected<BlockingWork, std::string> operator()(const Args& args,
                                                        Services& services) const {
        auto job = start_work(args, services, handler);
        if (!job) return std::unexpected(std::move(job).error());
        JobPlan plan;
        plan.name = std::move(job->name);
        plan.what = std::string(args.command());
        plan.cancellable = true;
        auto claimed = claim_job(job_host(services), std::move(plan));
        if (!claimed) return std::unexpected(std::move(claimed).error());
        return [claimed = std::move(*claimed), work = std::move(job->work)]() -> CommandResult {
            return claimed->run<CommandResult>([&](Job& running) -> JobEnd<CommandResult> {
                return {encoded(work(running)), {}};
            });
        };
    }
};
template <class A, class T>
CancellableCommand(DeferredJob<T> (*)(const A&, Services&)) -> CancellableCommand<A, T>;

template <class A, class T>
struct StoppableCommand {
    using Arguments = A;
    using Value = T;
    DeferredStoppable<T> (*handler)(const A&, Services&);

    std::expected<BlockingWork, std::string> operator()(const Args& args,
                                                        Services& services) const {
        auto work = start_work(args, services, handler);
        if (!work) return std::unexpected(std::move(work).error());
        // Shared: the blocking work is copyable, the count is not. It drops with the work, after
        // the answer.
        return [counted = std::make_shared<Workers::Token>(services.workers.token()),
                stop = services.workers.quit_token(),
                work = std::move(*work)]() -> CommandResult { return encoded(work(stop)); };
    }
};
template <class A, class T>
StoppableCommand(DeferredStoppable<T> (*)(const A&, Services&)) -> StoppableCommand<A, T>;

// The failure of a command whose handler is not part of this build.
std::string not_available(std::string_view command);

}  // namespace app

template <>
struct json::Record<app::NoArgs> {
    static constexpr auto fields = std::tuple{};
};
template <>
struct json::Record<app::InstanceArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::InstanceArgs::instance_id, json::Presence::Required)};
};
