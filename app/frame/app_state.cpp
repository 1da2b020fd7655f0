/*
 * Keeps the keyed stop flags and the exclusion between modpack jobs and running games, each step
 * under one lock that is dropped before the next is taken. A job enters `modpack_jobs` first and
 * looks at `running` second. A launch enters `running` first and then asks has_modpack_job, so
 * whichever side comes later sees the other's entry.
 */
#include "app/frame/app_state.hpp"

#include <fmt/format.h>

#include "vexora-core/core/core_error.hpp"

namespace app {

CancelFlag register_cancel_flag(CancelFlags& flags, const std::string& key) {
    CancelFlag flag;
    flags.with([&](auto& map) { map[key] = flag; });
    return flag;
}

void remove_cancel_flag(CancelFlags& flags, const std::string& key, const CancelFlag& flag) {
    flags.with([&](auto& map) {
        auto it = map.find(key);
        if (it != map.end() && it->second == flag) map.erase(it);
    });
}

std::string modpack_job_running_text(const std::string& id) {
    return vexora::CoreError::modpack(
               fmt::format("a modpack job is already running for instance '{}'", id))
        .message();
}

std::expected<void, std::string> claim_modpack_job(AppState& state, const std::string& id) {
    bool claimed = state.modpack_jobs->with([&](auto& set) { return set.insert(id).second; });
    if (!claimed) return std::unexpected(modpack_job_running_text(id));
    bool running = state.running->with([&](const auto& set) { return set.count(id) > 0; });
    // Only this call's own claim can be withdrawn here: a second job for the same id has already
    // left at the failed insert.
    if (running) {
        release_modpack_job(*state.modpack_jobs, id);
        return std::unexpected(vexora::CoreError::already_running(id).message());
    }
    return {};
}

void release_modpack_job(ModpackJobs& jobs, const std::string& id) {
    jobs.with([&](auto& set) { set.erase(id); });
}

bool has_modpack_job(ModpackJobs& jobs, const std::string& id) {
    return jobs.with([&](const auto& set) { return set.count(id) > 0; });
}

}  // namespace app
