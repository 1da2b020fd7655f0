#pragma once
// The one way the application starts a job: its name claimed, its cancel flag registered under
// that name, its thread counted by Workers for the job's whole life, and its last event sent
// once the claim and the flag have been given back. A job that cannot start leaves nothing
// behind: the claim and the flag are backed out and the failure's text answered.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/frame/app_state.hpp"
#include "app/frame/events.hpp"
#include "app/frame/page_events.hpp"
#include "app/frame/workers.hpp"
#include "json/codec.hpp"

namespace app {

struct Services;

// The event a job ends with.
struct JobEvent {
    std::string name;
    std::string payload;
};

// E with its payload as a job's last event, in compact JSON.
template <PageEvent E>
JobEvent job_event(const typename E::Payload& payload) {
    return {std::string(E::name), json::to_text(payload, json::Layout::Compact)};
}

// The same under the event's name as text, which must name a row of the record's type.
template <class T>
JobEvent job_event(std::type_identity_t<EventName<T>> name, const T& record) {
    return {std::string(name.text()), json::to_text(record, json::Layout::Compact)};
}

// What a job reaches of the application. Every part outlives every job; a job may start jobs
// of its own through the same host.
struct JobHost {
    Workers* workers = nullptr;
    EventSink* events = nullptr;
    std::shared_ptr<CancelFlags> cancel_flags;
};
JobHost job_host(Services& services);

struct JobPlan {
    // The key of the job's cancel flag, and the name it claims.
    std::string name;
    // The job in the failure to start it: "could not start the {what}: {reason}".
    std::string what;
    bool cancellable = false;
    // Claims the name, answering the refusal's text; `release` gives it back. Both may be empty.
    std::function<std::expected<void, std::string>()> claim;
    std::function<void()> release;
};

// A running job as its work sees it.
class Job {
public:
    Job(JobHost host, std::string name, CancelFlag flag, std::function<void()> release);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { finish(); }

    const std::string& name() const { return name_; }
    const JobHost& host() const { return host_; }
    EventSink& events() const { return *host_.events; }
    // The registered flag; one without a stop state for a job that cannot be cancelled.
    const CancelFlag& flag() const { return flag_; }
    bool cancelled() const { return flag_.stop_requested(); }
    // What the work looks at between its steps; never stops for a job that cannot be cancelled.
    runtime::StopToken stop() const { return flag_.get_token(); }
    // Gives back the flag (only this job's) and the claim. The starter does it after the work;
    // work with steps that must come after them calls it earlier. Only the first call counts.
    void finish();

private:
    JobHost host_;
    std::string name_;
    CancelFlag flag_;
    std::function<void()> release_;
    bool finished_ = false;
};

// The work of a job: its last event, or none for a job that sends nothing.
using JobWork = std::function<std::optional<JobEvent>(Job&)>;

// Starts the job on a thread of its own.
std::expected<void, std::string> start_job(const JobHost& host, JobPlan plan, JobWork work);
inline std::expected<void, std::string> start_job(Services& services, JobPlan plan, JobWork work) {
    return start_job(job_host(services), std::move(plan), std::move(work));
}

// The quit: every registered job asked to stop, as cancel_op asks one, and the quit's stop
// given to the work that looks at it (the commands' that stop); then up to `wait` for all of it
// to end. A running game is the player's: the quit neither stops it nor counts its launch here,
// and the caller then waits for the games (Workers::wait_games). Answers what is still running
// after the wait, by the jobs' start descriptions.
std::vector<std::string> quit_jobs(Workers& workers, CancelFlags& flags,
                                   std::chrono::milliseconds wait);

// What a job run on the calling thread ends with: the caller's answer and the last event.
template <class R>
struct JobEnd {
    R answer;
    std::optional<JobEvent> last;
};

namespace detail {
struct Claimed {
    CancelFlag flag{std::nostopstate};
    std::function<void()> release;
};
std::expected<Claimed, std::string> claim_job(const JobHost& host, const JobPlan& plan);
void send_last(const JobHost& host, const std::optional<JobEvent>& last);
}  // namespace detail

// A job claimed now whose work runs later, on the caller's thread or on one the caller hands it
// to (the blocking pool): its name and flag are registered from the claim on, so that cancel_op
// reaches it before its work starts, and it counts among the workers. Dropped without running,
// it gives back its claim and flag.
class ClaimedJob {
public:
    ClaimedJob(const JobHost& host, std::string name, detail::Claimed claimed)
        : host_(host),
          token_(host.workers->token()),
          job_(host, std::move(name), std::move(claimed.flag), std::move(claimed.release)) {}
    ClaimedJob(const ClaimedJob&) = delete;
    ClaimedJob& operator=(const ClaimedJob&) = delete;

    const Job& job() const { return job_; }

    // Runs the work once; the claim is given back before the last event is sent.
    template <class R>
    R run(const std::function<JobEnd<R>(Job&)>& work) {
        JobEnd<R> end = work(job_);
        job_.finish();
        detail::send_last(host_, end.last);
        return std::move(end.answer);
    }

private:
    JobHost host_;
    Workers::Token token_;
    Job job_;
};

// Claims the job for work run later. Fails only when the claim is refused.
std::expected<std::shared_ptr<ClaimedJob>, std::string> claim_job(const JobHost& host,
                                                                  JobPlan plan);

// Runs the job on the calling thread, for work whose command waits for it; counted the same.
// Fails only when the claim is refused.
template <class R>
std::expected<R, std::string> run_job(const JobHost& host, JobPlan plan,
                                      const std::function<JobEnd<R>(Job&)>& work) {
    auto claimed = claim_job(host, std::move(plan));
    if (!claimed) return std::unexpected(std::move(claimed).error());
    return (*claimed)->run<R>(work);
}

}  // namespace app
