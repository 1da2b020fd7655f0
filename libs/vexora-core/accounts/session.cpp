#include "vexora-core/accounts/session.hpp"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <thread>
#include <variant>

#include "mossbell/msa/refresh.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/accounts/token_database.hpp"
#include "vexora-core/core/data_lock.hpp"

namespace vexora {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReuseFor = std::chrono::seconds(300);
constexpr int kAttempts = 3;
constexpr auto kPauseStep = std::chrono::milliseconds(250);

// A copy of the cached session while it is young enough. A stored time after `now` gives a
// negative age and so counts as young, as an elapsed time that cannot be computed.
std::optional<MsaAccount> fresh_cached(const CoreContext& core, const uuid::Uuid& id,
                                       Clock::time_point now) {
    return core.session_cache->with([&](auto& cache) -> std::optional<MsaAccount> {
        auto it = cache.find(id.to_string());
        if (it == cache.end() || !it->second.session) return std::nullopt;
        const auto age = now - it->second.obtained;
        if (std::chrono::duration_cast<std::chrono::seconds>(age) >= kReuseFor) return std::nullopt;
        return *it->second.session;
    });
}

void put_cached(const CoreContext& core, const uuid::Uuid& id, const MsaAccount& session,
                Clock::time_point now) {
    auto entry = CachedSession{std::make_shared<const MsaAccount>(session), now};
    core.session_cache->with(
        [&](auto& cache) { cache.insert_or_assign(id.to_string(), std::move(entry)); });
}

// Only the third failure is worded; an outdated or refused game token asks for a new sign-in.
CoreError unreachable(const mossbell::AuthError& last) {
    const auto* status = std::get_if<mossbell::AuthError::InvalidStatus>(&last.value);
    if (std::holds_alternative<mossbell::AuthError::OutdatedToken>(last.value) ||
        (status != nullptr && (status->status == 401 || status->status == 403)))
        return CoreError::other(
            "Microsoft rejected the refreshed game session — please sign in again.");
    return CoreError::auth(
        fmt::format("Couldn't reach Microsoft to refresh your session after {} attempts ({}). "
                    "Check your connection and try again.",
                    kAttempts, last.to_string()));
}

// Up to three attempts on copies of `saved`, so that every attempt starts from the saved record.
CoreResult<MsaAccount> renew(const MsaAccount& saved, const SessionDeps& deps) {
    for (int attempt = 1;; ++attempt) {
        MsaAccount session = saved;
        auto renewed = deps.refresh(session);
        if (renewed) return session;
        if (std::holds_alternative<mossbell::AuthError::RefreshRejected>(renewed.error().value))
            return std::unexpected(
                CoreError::other("Your Microsoft session has expired — please sign in again."));
        if (attempt == kAttempts) return std::unexpected(unreachable(renewed.error()));
        deps.sleep(attempt * kPauseStep);
    }
}

}  // namespace

SessionDeps system_session_deps(const platform::Endpoints& endpoints) {
    return {
        [] { return Clock::now(); },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        [endpoints](MsaAccount& session) {
            return mossbell::sync_refresh_account(session, endpoints);
        },
    };
}

CoreResult<MsaAccount> load_msa_session(const CoreContext& core,
                                        const platform::Endpoints& endpoints,
                                        const uuid::Uuid& account) {
    return load_msa_session(core, account, system_session_deps(endpoints));
}

CoreResult<MsaAccount> load_msa_session(const CoreContext& core, const uuid::Uuid& account,
                                        const SessionDeps& deps) {
    return with_token_database(core, [&](const TokenDatabase& tokens) -> CoreResult<MsaAccount> {
        if (auto cached = fresh_cached(core, account, deps.now())) return std::move(*cached);

        auto record = tokens.load(account);
        if (!record)
            return std::unexpected(CoreError::other(
                "Your saved Microsoft session couldn't be read — please sign in again."));
        if (!*record)
            return std::unexpected(CoreError::other(
                "Your Microsoft session is no longer saved — please sign in again."));

        auto session = renew(std::move(**record), deps);
        if (!session) return session;
        // The folder's lock around the write only: the renewal above is a request.
        auto stored = [&]() -> std::expected<void, std::string> {
            auto lock = lock_data_folder(core.data_dir);
            if (!lock) return std::unexpected(lock.error().message());
            if (auto written = tokens.store(*session); !written)
                return std::unexpected(written.error().to_string());
            return {};
        }();
        if (!stored)
            return std::unexpected(CoreError::auth(
                fmt::format("Couldn't save the refreshed Microsoft session ({})", stored.error())));
        put_cached(core, account, *session, deps.now());
        return session;
    });
}

void remember_session(const CoreContext& core, const MsaAccount& session, Clock::time_point now) {
    put_cached(core, session.uuid, session, now);
}

CoreError err_sign_in_again() { return CoreError::auth("Sign in again"); }

CoreError err_session_expired_relogin(const mossbell::AuthError& error) {
    return CoreError::auth(fmt::format("session expired, sign in again ({})", error.debug()));
}

}  // namespace vexora
