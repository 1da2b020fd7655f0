#include "vexora-core/git_hosts/forge_tokens.hpp"

#include "platform/unicode_space.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"
#include "vexora-core/settings/store.hpp"

namespace vexora {

std::optional<std::string> normalize_forge_token(std::optional<std::string_view> token) {
    if (!token) return std::nullopt;
    const std::string_view trimmed = platform::trim_unicode_space(*token);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

CoreResult<std::optional<std::string>> forge_token_for(const CoreContext& core,
                                                       ForgeProvider provider) {
    const std::string key(forge_key(provider));
    auto session = core.forge_tokens->with([&](const auto& tokens) -> std::optional<std::string> {
        auto found = tokens.find(key);
        if (found == tokens.end()) return std::nullopt;
        return found->second;
    });
    if (session) return session;
    return remembered_forge_token(core.data_dir, provider);
}

CoreResult<std::optional<std::string>> remembered_forge_token(const std::filesystem::path& data_dir,
                                                              ForgeProvider provider) {
    auto settings = load_settings(data_dir);
    if (!settings) return std::unexpected(settings.error());
    auto entry = settings->forge_tokens.find(std::string(forge_key(provider)));
    // A blank entry still decides: it hides the older GitHub token.
    if (entry != settings->forge_tokens.end()) return normalize_forge_token(entry->second);
    if (provider == ForgeProvider::GitHub && settings->github_token)
        return normalize_forge_token(*settings->github_token);
    return std::optional<std::string>{};
}

void set_session_forge_token(const CoreContext& core, ForgeProvider provider,
                             std::optional<std::string_view> token) {
    auto normalized = normalize_forge_token(token);
    core.forge_tokens->with([&](auto& tokens) {
        const std::string key(forge_key(provider));
        if (normalized)
            tokens[key] = std::move(*normalized);
        else
            tokens.erase(key);
    });
}

CoreResult<void> remember_forge_token(const CoreContext& core, ForgeProvider provider,
                                      std::optional<std::string_view> token) {
    const std::string key(forge_key(provider));
    auto changed = modify_settings(core, [&](LauncherSettings& settings) {
        // The settings store writes these values protected.
        if (auto normalized = normalize_forge_token(token))
            settings.forge_tokens[key] = std::move(*normalized);
        else
            settings.forge_tokens.erase(key);
        if (provider == ForgeProvider::GitHub) settings.github_token.reset();
    });
    if (!changed) return std::unexpected(changed.error());
    return {};
}

CoreResult<std::string> connect_forge(const CoreContext& core, const platform::Endpoints& endpoints,
                                      ForgeProvider provider, const std::string& token,
                                      bool remember) {
    // The host sees the token as the user gave it; only what is kept is trimmed.
    auto user = make_forge(provider, core, endpoints)->current_user(token);
    if (!user) return std::unexpected(user.error());
    if (remember) {
        if (auto stored = remember_forge_token(core, provider, token); !stored)
            return std::unexpected(stored.error());
        set_session_forge_token(core, provider, std::nullopt);
    } else {
        set_session_forge_token(core, provider, token);
    }
    return user;
}

CoreResult<void> disconnect_forge(const CoreContext& core, ForgeProvider provider) {
    set_session_forge_token(core, provider, std::nullopt);
    return remember_forge_token(core, provider, std::nullopt);
}

}  // namespace vexora
