#include "app/frame/jobs.hpp"

#include <fmt/format.h>

#include <system_error>

#include "app/frame/services.hpp"

namespace app {

JobHost job_host(Services& services) {
    return {&services.workers, &services.events, services.state.cancel_flags};
}

Job::Job(JobHost host, std::string name, CancelFlag flag, std::function<void()> release)
    : host_(std::move(host)),
      name_(std::move(name)),
      flag_(std::move(flag)),
      release_(std::move(release)) {}

void Job::finish() {
    if (finished_) return;
    finished_ = true;
    if (flag_.stop_possible()) remove_cancel_flag(*host_.cancel_flags, name_, flag_);
    if (release_) release_();
}

namespace detail {

std::expected<Claimed, std::string> claim_job(const JobHost& host, const JobPlan& plan) {
    if (plan.claim)
        if (auto claimed = plan.claim(); !claimed)
            return std::unexpected(std::move(claimed).error());
    Claimed out{CancelFlag(std::nostopstate), plan.release};
    if (plan.cancellable) out.flag = register_cancel_flag(*host.cancel_flags, plan.name);
    return out;
}

void send_last(const JobHost& host, const std::optional<JobEvent>& last) {
    // A refused delivery is dropped: nobody is left to tell.
    if (last) (void)host.events->emit(last->name, last->payload);
}

}  // namespace detail

std::expected<std::shared_ptr<ClaimedJob>, std::string> claim_job(const JobHost& host,
                                                                  JobPlan plan) {
    auto claimed = detail::claim_job(host, plan);
    if (!claimed) return std::unexpected(std::move(claimed).error());
    return std::make_shared<ClaimedJob>(host, std::move(plan.name), std::move(*claimed));
}

std::expected<void, std::string> start_job(const JobHost& host, JobPlan plan, JobWork work) {
    auto claimed = detail::claim_job(host, plan);
    if (!claimed) return std::unexpected(std::move(claimed).error());
    const std::string name = plan.name;
    try {
        host.workers->start(
            [host, name, flag = claimed->flag, release = claimed->release, work = std::move(work)] {
                std::optional<JobEvent> last;
                {
                    Job job(host, name, flag, release);
                    last = work(job);
                }
                detail::send_last(host, last);
            },
            plan.what);
    } catch (const std::system_error& e) {
        Job undo(host, name, claimed->flag, claimed->release);
        undo.finish();
        return std::unexpected(fmt::format("could not start the {}: {}", plan.what, e.what()));
    }
    return {};
}

std::vector<std::string> quit_jobs(Workers& workers, CancelFlags& flags,
                                   std::chrono::milliseconds wait) {
    workers.request_quit();
    flags.with([](auto& map) {
        for (auto& [name, flag] : map) flag.request_stop();
    });
    if (workers.wait_settled(wait)) return {};
    std::vector<std::string> left = workers.running();
    // Work on a caller's thread (run_job, a command's) is counted but has no thread here to
    // name.
    if (left.empty()) left.emplace_back("a job run on a command's own thread");
    return left;
}

}  // namespace app
