#pragma once
// The skin operations on a Microsoft account's live profile. They read the saved session from
// msa_accounts.json (never the session cache) under the context's accounts_lock, held across
// the requests, and renew it once, then retry once, only when the game services answer 401 or
// 403. Presets in skins.json are read and changed through the store, under skins_lock only.

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "mossbell/msa/auth_error.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/accounts/msa_account.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/skins/skin_client.hpp"
#include "vexora-core/skins/skin_library.hpp"

namespace vexora {

// What the operations take from the world, so that tests can stand in for it.
struct LiveProfileDeps {
    platform::Endpoints endpoints;  // game_services
    // One renewal attempt; changes the session only on success.
    std::function<std::expected<void, mossbell::AuthError>(MsaAccount&)> refresh;
};

// The given endpoints and mossbell::sync_refresh_account against them.
LiveProfileDeps system_live_profile_deps(const platform::Endpoints& endpoints);

// The account's profile on the game services. Auth "account not found" and "Skins require a
// Microsoft account" before any lock; "Sign in again" when no session is saved (or its tokens
// no longer unprotect); the database error's debug form when it does not read.
CoreResult<SkinProfile> account_skin_profile(const CoreContext& core, const std::string& account_id,
                                             const LiveProfileDeps& deps);

// Wears the preset (skin, then its cape or none) and then marks it selected. Modpack "Skin not
// found" and the PNG's Io failure come before any account or network access.
CoreResult<void> apply_saved_skin(const CoreContext& core, const std::string& account_id,
                                  const std::string& skin_id, const LiveProfileDeps& deps);

// Shows the cape, or hides the active one when there is none; presets are left alone.
CoreResult<void> set_cape(const CoreContext& core, const std::string& account_id,
                          const std::optional<std::string>& cape_id, const LiveProfileDeps& deps);

// An account without presets gets "Current skin" from what it wears now, selected; every
// failure on the way only means no preset. Answers the account's tidied presets.
AccountSkins seed_current_skin(const CoreContext& core, const std::string& account_id,
                               const LiveProfileDeps& deps);

}  // namespace vexora
