#include "app/frame/launch_worker.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "app/frame/page_events.hpp"
#include "json/codec.hpp"
#include "json/date_time.hpp"
#include "platform/endpoints.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/accounts/token_database.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/featured/featured_packs.hpp"
#include "vexora-core/instance/run_lock.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/launch/hook_command.hpp"
#include "vexora-core/launch/server_play.hpp"
#include "vexora-core/settings/store.hpp"

namespace app {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(400);
// The copiers end with the game's output; a child of the game that keeps the pipes open must not
// hold up the exit report for longer than this.
constexpr auto kOutputGrace = std::chrono::seconds(2);
constexpr std::string_view kServerPlaceholder = "REPLACE_WITH_MODRINTH_SERVER_PROJECT_ID";

using vexora::CoreError;
using vexora::CoreResult;

// The hook text of the instance when it is not blank, else the settings' under the same test.
std::optional<std::string> hook_text(const std::optional<std::string>& own,
                                     const std::optional<std::string>& fallback) {
    if (own && !vexora::is_blank(*own)) return own;
    if (fallback && !vexora::is_blank(*fallback)) return fallback;
    return std::nullopt;
}

// How the game ended: its exit code, or none when the entry went away, the game died of a signal
// or its state cannot be read. A game that `stop` ended reports 1.
struct GameEnd {
    std::optional<std::int32_t> code;
};

// Until the game ends, a quit or not: the game is the player's, and its run is recorded whole.
GameEnd wait_for_exit(Processes& processes, const std::string& id) {
    for (;;) {
        std::this_thread::sleep_for(kPollInterval);
        struct Check {
            bool ended = false;
            std::optional<std::int32_t> code;
            std::optional<vexora::GameProcess> game;
        };
        Check check = processes.with([&](auto& map) {
            Check c;
            auto it = map.find(id);
            if (it == map.end()) {
                c.ended = true;
                return c;
            }
            auto status = it->second.game.child.try_wait();
            if (!status) return c;
            c.ended = true;
            if (it->second.stopped)
                c.code = 1;
            else if (!it->second.game.child.terminating_signal())
                c.code = static_cast<std::int32_t>(*status);
            c.game = std::move(it->second.game);
            map.erase(it);
            return c;
        });
        if (!check.ended) continue;
        // The log is whole before the exit is reported.
        if (check.game) (void)vexora::wait_for_output(*check.game, kOutputGrace);
        return {check.code};
    }
}

LaunchExited failed(const std::string& id, const CoreError& error) {
    LaunchExited out{id, std::nullopt, std::nullopt, false, false, false};
    if (error.is(CoreError::Kind::Cancelled)) {
        out.cancelled = true;
    } else {
        out.error = error.message();
        out.needs_relogin = error.is(CoreError::Kind::Other);
    }
    return out;
}

CoreResult<vexora::MsaAccount> launch_session(const LaunchJob& job,
                                              const platform::Endpoints& endpoints,
                                              const vexora::Account& account) {
    auto id = uuid::parse(account.uuid);
    if (!id)
        return std::unexpected(CoreError::auth(
            fmt::format("invalid account uuid: '{}' is not 32 hexadecimal digits in a UUID form",
                        account.uuid)));
    if (!job.hooks || !job.hooks->load_msa_session)
        return std::unexpected(vexora::msa_session_unavailable());
    return job.hooks->load_msa_session(job.core, endpoints, *id);
}

// The records the launch uses, the account and its session, then the flow; the game process or
// the failure. `chosen` is the account played with.
CoreResult<vexora::GameProcess> start_game(const LaunchJob& job, const Job& handle,
                                           const platform::Endpoints& endpoints,
                                           vexora::Account& chosen) {
    const auto& data = job.core.data_dir;
    auto instance = vexora::load_instance(data, job.instance_id);
    if (!instance) return std::unexpected(instance.error());
    auto store = vexora::load_account_store(data);
    if (!store) return std::unexpected(store.error());
    const vexora::Account* account = choose_launch_account(*store, *instance);
    if (account == nullptr) return std::unexpected(CoreError::no_account());
    chosen = *account;
    auto settings = vexora::load_settings(data);
    if (!settings) return std::unexpected(settings.error());
    std::optional<vexora::MsaAccount> session;
    if (chosen.kind == vexora::AccountKind::Microsoft) {
        auto loaded = launch_session(job, endpoints, chosen);
        if (!loaded) return std::unexpected(loaded.error());
        session = std::move(*loaded);
    }
    vexora::LaunchContext context{
        job.quick_play,     data,     std::move(*instance), chosen, std::move(*settings),
        std::move(session), endpoints};
    static const vexora::LaunchHooks kNoHooks;
    return job.flow(context, job.core, job.hooks ? *job.hooks : kNoHooks, handle.stop(),
                    emit_launch_progress(handle.events()));
}

// The featured server's play report, for a Microsoft account of a featured pack with a server
// of its own. Every failure drops it.
void start_server_play_report(const LaunchJob& job, const Job& handle,
                              const platform::Endpoints& endpoints, const vexora::Account& chosen) {
    if (chosen.kind != vexora::AccountKind::Microsoft) return;
    auto instance = vexora::load_instance(job.core.data_dir, job.instance_id);
    if (!instance || !instance->featured) return;
    std::optional<std::string> server;
    for (const auto& pack : vexora::builtin_featured_packs())
        if (pack.id == job.instance_id) server = pack.modrinth_server_id;
    if (!server || vexora::is_blank(*server) || *server == kServerPlaceholder) return;
    auto store = vexora::load_account_store(job.core.data_dir);
    if (!store) return;
    const vexora::Account* account = vexora::find_account(*store, chosen.id);
    if (account == nullptr || account->kind != vexora::AccountKind::Microsoft) return;
    auto id = uuid::parse(account->uuid);
    if (!id) return;
    std::string token = vexora::with_token_database(
        job.core, [&](const vexora::TokenDatabase& tokens) -> std::string {
            auto saved = tokens.load(*id);
            if (!saved || !*saved) return {};
            return (*saved)->access_token;
        });
    if (token.empty()) return;
    vexora::ServerPlayReport report{std::move(token), account->uuid, account->username, *server};
    JobPlan plan;
    plan.name = job.instance_id;
    plan.what = fmt::format("server play report of '{}'", job.instance_id);
    // No thread, no report.
    (void)start_job(handle.host(), std::move(plan),
                    [report = std::move(report), endpoints](Job&) -> std::optional<JobEvent> {
                        vexora::report_server_play(report, endpoints);
                        return std::nullopt;
                    });
}

void add_play_time(const std::filesystem::path& data, const std::string& id,
                   std::uint64_t seconds) {
    (void)vexora::modify_instance(data, id, [&](vexora::Instance& instance) {
        const std::uint64_t room =
            std::numeric_limits<std::uint64_t>::max() - instance.playtime_seconds;
        instance.playtime_seconds += std::min(seconds, room);
    });
}

}  // namespace

const vexora::Account* choose_launch_account(const vexora::AccountStore& store,
                                             const vexora::Instance& instance) {
    if (instance.account_override)
        if (const auto* account = vexora::find_account(store, *instance.account_override))
            return account;
    if (const auto* account = vexora::selected_account(store)) return account;
    return store.accounts.empty() ? nullptr : &store.accounts.front();
}

JobPlan launch_plan(AppState& state, const std::string& instance_id) {
    JobPlan plan;
    plan.name = instance_id;
    plan.what = fmt::format("launch of '{}'", instance_id);
    plan.cancellable = true;
    // The instance's game use on disk, for the launchers in other processes; held until the
    // game has ended.
    auto held = std::make_shared<vexora::InstanceClaim>();
    plan.claim = [running = state.running, jobs = state.modpack_jobs, data = state.core.data_dir,
                  held, instance_id]() -> std::expected<void, std::string> {
        const std::string already = fmt::format("'{}' is already running", instance_id);
        bool accepted = running->with([&](auto& set) { return set.insert(instance_id).second; });
        if (!accepted) return std::unexpected(already);
        auto refusal = [&](std::string text) -> std::expected<void, std::string> {
            running->with([&](auto& set) { set.erase(instance_id); });
            return std::unexpected(std::move(text));
        };
        if (has_modpack_job(*jobs, instance_id))
            return refusal(modpack_job_running_text(instance_id));
        auto claim = vexora::claim_instance_use(data, instance_id, vexora::InstanceUse::Game);
        if (!claim)
            return refusal(claim.error() == vexora::InstanceUse::Game
                               ? already
                               : modpack_job_running_text(instance_id));
        *held = std::move(*claim);
        return {};
    };
    plan.release = [running = state.running, held, instance_id] {
        held->reset();
        running->with([&](auto& set) { set.erase(instance_id); });
    };
    return plan;
}

std::optional<JobEvent> launch_worker(const LaunchJob& job, Job& handle) {
    const std::string& id = job.instance_id;
    const auto& data = job.core.data_dir;
    // Once for the launch: the flow, the presence and the play report all use these.
    const platform::Endpoints endpoints = platform::load_endpoints(data);

    // The start records decide the hooks, the presence and the play-time record.
    vexora::LauncherSettings start_settings =
        vexora::load_settings(data).value_or(vexora::default_launcher_settings());
    std::optional<vexora::Instance> start_instance;
    if (auto loaded = vexora::load_instance(data, id)) start_instance = std::move(*loaded);
    const auto pre_launch =
        hook_text(start_instance ? start_instance->pre_launch_command : std::nullopt,
                  start_settings.pre_launch_command);
    const auto post_exit =
        hook_text(start_instance ? start_instance->post_exit_command : std::nullopt,
                  start_settings.post_exit_command);
    if (pre_launch) vexora::run_hook_command(*pre_launch);

    if (job.hooks && job.hooks->sync_instance_from_pack)
        (void)job.hooks->sync_instance_from_pack(job.core, id);

    vexora::Account chosen;
    auto game = start_game(job, handle, endpoints, chosen);

    LaunchExited outcome;
    std::optional<Workers::GameWatch> watch;
    if (game) {
        // Reloaded and changed under the instance's lock: saving the record loaded before the
        // launch would undo what the launch changed (a pack update).
        (void)vexora::modify_instance(data, id,
                                      [](vexora::Instance& i) { i.last_played = json::utc_now(); });
        start_server_play_report(job, handle, endpoints, chosen);
        job.processes->with([&](auto& map) {
            map.insert_or_assign(id, GameProcess{std::move(*game), false});
        });
        (void)emit<event::LaunchStarted>(handle.events(), id);
        if (start_settings.discord_rpc && job.presence)
            set_game_presence(*job.presence, start_instance ? &*start_instance : nullptr, endpoints,
                              job.discord_app_id);

        // A quit meanwhile waits for this launch past its bound, to its report.
        watch.emplace(handle.host().workers->watch_game());
        const auto started = std::chrono::steady_clock::now();
        const GameEnd end = wait_for_exit(*job.processes, id);
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
        if (seconds >= 1 && start_settings.record_playtime)
            add_play_time(data, id, static_cast<std::uint64_t>(seconds));
        outcome = {id, end.code, std::nullopt, false, false, true};
    } else {
        outcome = failed(id, game.error());
    }

    // Clean-up, one lock at a time.
    job.processes->with([&](auto& map) { map.erase(id); });
    handle.finish();  // the id leaves `running` and its flag goes, before the idle presence and the
                      // hook

    if (start_settings.discord_rpc && job.presence)
        set_idle_presence(*job.presence, job.discord_app_id);
    if (post_exit) vexora::run_hook_command(*post_exit);
    // Sent here, not by the starter, so that a quit waiting on the game outlasts it.
    (void)emit<event::LaunchExited>(handle.events(), outcome);
    return std::nullopt;
}

}  // namespace app
