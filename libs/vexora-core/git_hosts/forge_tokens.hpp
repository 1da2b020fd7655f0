#pragma once
// Where the token of a git host is found: the tokens given for this run (CoreContext), then
// those remembered in settings.json (stored protected), then, for GitHub only, the older single
// github_token. Every token is trimmed; a blank one counts as none. No token ever goes into a
// message or a log.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

// Trimmed of white space; none when nothing is left.
std::optional<std::string> normalize_forge_token(std::optional<std::string_view> token);

// The token every sharing operation uses for the host: this run's entry, else the remembered one.
CoreResult<std::optional<std::string>> forge_token_for(const CoreContext& core,
                                                       ForgeProvider provider);
// The remembered token only: forge_tokens' entry (a blank entry hides github_token), else for
// GitHub github_token. A missing settings.json holds no token.
CoreResult<std::optional<std::string>> remembered_forge_token(const std::filesystem::path& data_dir,
                                                              ForgeProvider provider);
// Sets (or, for none or blank, removes) this run's entry of the host.
void set_session_forge_token(const CoreContext& core, ForgeProvider provider,
                             std::optional<std::string_view> token);
// Stores (or, for none or blank, forgets) the remembered token of the host; for GitHub the
// older github_token is cleared either way.
CoreResult<void> remember_forge_token(const CoreContext& core, ForgeProvider provider,
                                      std::optional<std::string_view> token);

// The connection commands' work. `connect_forge` asks the host whose token it is (sending it
// unchanged), then keeps it trimmed: remembered (and this run's entry dropped) or for this run.
CoreResult<std::string> connect_forge(const CoreContext& core, const platform::Endpoints& endpoints,
                                      ForgeProvider provider, const std::string& token,
                                      bool remember);
CoreResult<void> disconnect_forge(const CoreContext& core, ForgeProvider provider);

}  // namespace vexora
