/*
 * Connects and disconnects git hosts and tells whether a token exists for one. Each handler parses
 * the provider text first and returns the error in place of deferred work, so an unknown provider
 * never reaches the token code. The rest runs in closures that own copies of what they need. The
 * two queries pass their lookup through answer_present, which reduces the token to a bool.
 */
#include "app/commands/share_forge.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/git_hosts/forge_tokens.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"

namespace app {

namespace {

// The provider of the command's single `provider` argument, read before any work.
std::expected<vexora::ForgeProvider, std::string> provider_of(const ForgeProviderArgs& args) {
    return vexora::parse_forge_provider(args.provider);
}

// Keeps a failed lookup apart from a missing token: an error stays an error, an empty optional
// gives false, and a held token gives true whatever its text.
Answer<bool> answer_present(const vexora::CoreResult<std::optional<std::string>>& token) {
    if (!token) return fail(token.error());
    return token->has_value();
}

}  // namespace

Deferred<std::string> forge_connect_handler(const ForgeConnectArgs& args, Services& services) {
    const auto& [provider_text, token, remember] = args;
    auto provider = vexora::parse_forge_provider(provider_text);
    if (!provider) return std::unexpected(provider.error());
    vexora::CoreContext core = services.state.core;
    // An omitted `remember` counts as true, so it takes an explicit false to turn it off. The
    // endpoints are loaded inside the closure, when the token is being connected.
    return [core, provider = *provider, token = std::move(token),
            remember = remember.value_or(true)]() {
        return answer(vexora::connect_forge(core, platform::load_endpoints(core.data_dir), provider,
                                            token, remember));
    };
}

Deferred<void> forge_disconnect_handler(const ForgeProviderArgs& args, Services& services) {
    auto provider = provider_of(args);
    if (!provider) return std::unexpected(provider.error());
    vexora::CoreContext core = services.state.core;
    return
        [core, provider = *provider]() { return answer(vexora::disconnect_forge(core, provider)); };
}

// Asks about the remembered token, for which the data folder is enough;
// forge_token_present_handler asks for a usable one and passes the whole core context.
Deferred<bool> forge_remembered_handler(const ForgeProviderArgs& args, Services& services) {
    auto provider = provider_of(args);
    if (!provider) return std::unexpected(provider.error());
    return [data_dir = services.state.core.data_dir, provider = *provider]() {
        return answer_present(vexora::remembered_forge_token(data_dir, provider));
    };
}

Deferred<bool> forge_token_present_handler(const ForgeProviderArgs& args, Services& services) {
    auto provider = provider_of(args);
    if (!provider) return std::unexpected(provider.error());
    vexora::CoreContext core = services.state.core;
    return [core, provider = *provider]() {
        return answer_present(vexora::forge_token_for(core, provider));
    };
}

}  // namespace app
