#include "app/commands/skin_changes.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/skins/live_profile.hpp"

namespace app {

std::expected<BlockingWork, std::string> skin_profile_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("accountId"));
    if (!read) return std::unexpected(read.error());
    auto& [account] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, account]() -> CommandResult {
        auto profile = vexora::account_skin_profile(
            core, account,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir)));
        if (!profile) return fail(profile.error());
        return vexora::serialize_SkinProfile(*profile);
    };
}

std::expected<BlockingWork, std::string> apply_saved_skin_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("accountId"), key<std::string>("skinId"));
    if (!read) return std::unexpected(read.error());
    auto& [account, skin] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, account, skin]() {
        return answer(vexora::apply_saved_skin(
            core, account, skin,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

std::expected<BlockingWork, std::string> set_cape_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("accountId"), optional_key<std::string>("capeId"));
    if (!read) return std::unexpected(read.error());
    auto& [account, cape] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, account, cape]() {
        return answer(vexora::set_cape(
            core, account, cape,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

std::expected<BlockingWork, std::string> seed_current_skin_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("accountId"));
    if (!read) return std::unexpected(read.error());
    auto& [account] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, account]() -> CommandResult {
        return vexora::serialize_AccountSkins(vexora::seed_current_skin(
            core, account,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

}  // namespace app
