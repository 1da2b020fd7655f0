#pragma once
// The game session of a Microsoft account for a launch or a status check: reused from the
// session cache while younger than 300 seconds, otherwise renewed from msa_accounts.json with
// its refresh token and written back. Every failure is worded for the user; kind Other means
// that only a new sign-in helps, kind Auth anything else (network trouble, a failed store).

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>

#include "mossbell/msa/auth_error.hpp"
#include "platform/endpoints.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/accounts/msa_account.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// What the session rule takes from the world, so that tests can stand in for it.
struct SessionDeps {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
    // One renewal attempt; changes the session only on success.
    std::function<std::expected<void, mossbell::AuthError>(MsaAccount&)> refresh;
};

// The steady clock, a real pause and mossbell::sync_refresh_account against `endpoints`.
SessionDeps system_session_deps(const platform::Endpoints& endpoints);

// Holds the context's accounts_lock throughout, requests and pauses included; takes the session
// cache only to look up and to update. At most three renewal attempts, 250 ms and 500 ms apart.
CoreResult<MsaAccount> load_msa_session(const CoreContext& core,
                                        const platform::Endpoints& endpoints,
                                        const uuid::Uuid& account);
CoreResult<MsaAccount> load_msa_session(const CoreContext& core, const uuid::Uuid& account,
                                        const SessionDeps& deps);

// Puts a copy of the session in the cache under its UUID as obtained at `now`, replacing any
// older entry. Callers that also write msa_accounts.json do so inside with_token_database, which
// holds accounts_lock.
void remember_session(const CoreContext& core, const MsaAccount& session,
                      std::chrono::steady_clock::time_point now);

// Auth "Sign in again": the skin operations' answer when no usable session is saved.
CoreError err_sign_in_again();
// Auth "session expired, sign in again (<the error's debug form>)": a renewal after an expired
// token failed too.
CoreError err_session_expired_relogin(const mossbell::AuthError& error);

}  // namespace vexora
