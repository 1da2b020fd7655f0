#include "app/commands/share_forge.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/git_hosts/forge_tokens.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"

namespace app {

namespace {

// The provider of the command's single `provider` argument, read before any work.
std::expected<vexora::ForgeProvider, std::string> provider_of(const Args& args) {
    auto read = args.read(key<std::string>("provider"));
    if (!read) return std::unexpected(read.error());
    return vexora::parse_forge_provider(std::get<0>(*read));
}

CommandResult answer_present(const vexora::CoreResult<std::optional<std::string>>& token) {
    if (!token) return fail(token.error());
    return ok(token->has_value());
}

}  // namespace

std::expected<BlockingWork, std::string> forge_connect_command(const Args& args,
                                                               Services& services) {
    auto read = args.read(key<std::string>("provider"), key<std::string>("token"),
                          optional_key<bool>("remember"));
    if (!read) return std::unexpected(read.error());
    auto& [provider_text, token, remember] = *read;
    auto provider = vexora::parse_forge_provider(provider_text);
    if (!provider) return std::unexpected(provider.error());
    vexora::CoreContext core = services.state.core;
    return [core, provider = *provider, token = std::move(token),
            remember = remember.value_or(true)]() {
        return answer(vexora::connect_forge(core, platform::load_endpoints(core.data_dir), provider,
                                            token, remember));
    };
}

std::expected<BlockingWork, std::string> forge_disconnect_command(const Args& args,
                                                                  Services& services) {
    auto provider = provider_of(args);
    if (!provider) return std::unexpected(provider.error());
    vexora::CoreContext core = services.state.core;
    return
        [core, provider = *provider]() { return answer(vexora::disconnect_forge(core, provider)); };
}

std::expected<BlockingWork, std::string> forge_remembered_command(const Args& args,
                                                                  Services& services) {
    auto provider = provider_of(args);
    if (!provider) return std::unexpected(provider.error());
    return [data_dir = services.state.core.data_dir, provider = *provider]() {
        return answer_present(vexora::remembered_forge_token(data_dir, provider));
    };
}

std::expected<BlockingWork, std::string> forge_token_present_command(const Args& args,
                                                                     Services& services) {
    auto provider = provider_of(args);
    if (!provider) return std::unexpected(provider.error());
    vexora::CoreContext core = services.state.core;
    return [core, provider = *provider]() {
        return answer_present(vexora::forge_token_for(core, provider));
    };
}

}  // namespace app
