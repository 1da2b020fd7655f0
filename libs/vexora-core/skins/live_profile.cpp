#include "vexora-core/skins/live_profile.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/path_text.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/accounts/session.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/accounts/token_database.hpp"
#include "vexora-core/core/data_lock.hpp"

namespace vexora {

namespace {

// The skin session rule: the account checks, then, under accounts_lock, the saved session, the
// action with its access token and, after SessionExpired only, one renewal and one more action
// whose outcome is final.
template <class T, class Action>
CoreResult<T> with_saved_session(const CoreContext& core, const std::string& account_id,
                                 const LiveProfileDeps& deps, const Action& action) {
    auto store = load_account_store(core.data_dir);
    if (!store) return std::unexpected(std::move(store.error()));
    const Account* account = find_account(*store, account_id);
    if (account == nullptr) return std::unexpected(CoreError::auth("account not found"));
    if (account->kind == AccountKind::Offline)
        return std::unexpected(CoreError::auth("Skins require a Microsoft account"));

    return with_token_database(core, [&](const TokenDatabase& tokens) -> CoreResult<T> {
        auto player = uuid::parse(account->uuid);
        if (!player)
            return std::unexpected(CoreError::auth(fmt::format(
                "invalid account uuid: '{}' is not 32 hexadecimal digits in a UUID form",
                account->uuid)));
        auto record = tokens.load(*player);
        if (!record) return std::unexpected(CoreError::auth(record.error().to_string()));
        // A session whose token no longer unprotects is handed out empty: only a sign-in helps.
        if (!*record || (*record)->access_token.empty())
            return std::unexpected(err_sign_in_again());
        MsaAccount session = std::move(**record);

        CoreResult<T> first = action(session.access_token);
        if (first || !first.error().is(CoreError::Kind::SessionExpired)) return first;

        if (auto renewed = deps.refresh(session); !renewed)
            return std::unexpected(err_session_expired_relogin(renewed.error()));
        // A renewal that cannot be written back still serves the retry.
        if (auto lock = lock_data_folder(core.data_dir)) (void)tokens.store(session);
        return action(session.access_token);
    });
}

// What an apply sends, built once and sent unchanged again on the retry.
struct ApplyRequest {
    std::vector<std::uint8_t> png;
    std::string model;
    std::optional<std::string> cape_id;
};

// Modpack "Skin not found" when the account's entry (looked up, not made) has no preset of that
// id; the legacy shared list is not consulted.
CoreResult<SavedSkin> find_preset(const CoreContext& core, const std::string& account_id,
                                  const std::string& skin_id) {
    std::lock_guard hold(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    auto entry = library.accounts.find(account_id);
    if (entry != library.accounts.end())
        for (const SavedSkin& skin : entry->second.skins)
            if (skin.id == skin_id) return skin;
    return std::unexpected(CoreError::modpack("Skin not found"));
}

bool has_presets(const CoreContext& core, const std::string& account_id) {
    std::lock_guard hold(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    auto entry = library.accounts.find(account_id);
    return entry != library.accounts.end() && !entry->second.skins.empty();
}

CoreResult<std::vector<std::uint8_t>> read_png(const std::string& text) {
    const std::filesystem::path file = platform::path_from_text(text);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::unexpected(
            CoreError::io(file, std::error_code(errno, std::generic_category())));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad())
        return std::unexpected(
            CoreError::io(file, std::error_code(errno, std::generic_category())));
    return bytes;
}

}  // namespace

LiveProfileDeps system_live_profile_deps(const platform::Endpoints& endpoints) {
    return {endpoints, system_session_deps(endpoints).refresh};
}

CoreResult<SkinProfile> account_skin_profile(const CoreContext& core, const std::string& account_id,
                                             const LiveProfileDeps& deps) {
    return with_saved_session<SkinProfile>(core, account_id, deps, [&](const std::string& token) {
        return fetch_skin_profile(deps.endpoints, token);
    });
}

CoreResult<void> apply_saved_skin(const CoreContext& core, const std::string& account_id,
                                  const std::string& skin_id, const LiveProfileDeps& deps) {
    auto preset = find_preset(core, account_id, skin_id);
    if (!preset) return std::unexpected(std::move(preset.error()));
    auto png = read_png(preset->file);
    if (!png) return std::unexpected(std::move(png.error()));
    const ApplyRequest request{std::move(*png), preset->model, preset->cape_id};

    // The retry after a renewal uploads the skin again, even when the first upload went through.
    auto applied = with_saved_session<void>(core, account_id, deps, [&](const std::string& token) {
        return upload_skin_and_cape(deps.endpoints, token, request.png, request.model,
                                    request.cape_id);
    });
    if (!applied) return applied;
    return set_selected_skin(core, account_id, skin_id);
}

CoreResult<void> set_cape(const CoreContext& core, const std::string& account_id,
                          const std::optional<std::string>& cape_id, const LiveProfileDeps& deps) {
    return with_saved_session<void>(core, account_id, deps, [&](const std::string& token) {
        return set_active_cape(deps.endpoints, token, cape_id);
    });
}

AccountSkins seed_current_skin(const CoreContext& core, const std::string& account_id,
                               const LiveProfileDeps& deps) {
    [&] {
        if (has_presets(core, account_id)) return;
        auto profile = account_skin_profile(core, account_id, deps);
        if (!profile || !profile->skin_url) return;
        auto texture = download_skin_texture(*profile->skin_url);
        if (!texture) return;
        std::optional<std::string> cape;
        for (const ProfileCape& c : profile->capes)
            if (c.active) {
                cape = c.id;
                break;
            }
        auto created =
            create_saved_skin(core, account_id, "Current skin", profile->model, std::move(cape),
                              SkinTexture{std::move(*texture), std::nullopt});
        if (created) (void)set_selected_skin(core, account_id, created->id);
    }();
    return normalize_skin_names(core, account_id);
}

}  // namespace vexora
