/*
 * Serves the skin screen's live profile commands with four handlers of one shape. Each copies its
 * arguments and the core context into a closure, because the work runs after the handler returns.
 * The closure loads the endpoints, builds the live profile dependencies from them and calls one
 * core function, whose result becomes the answer.
 */
#include "app/commands/skin_changes.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/skins/live_profile.hpp"

namespace app {

Deferred<vexora::SkinProfile> skin_profile_handler(const SkinProfileArgs& args,
                                                   Services& services) {
    const auto& [account] = args;
    vexora::CoreContext core = services.state.core;
    return [core, account]() {
        // The endpoints are loaded here and not in the handler, so the work uses those in force
        // when it runs.
        return answer(vexora::account_skin_profile(
            core, account,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

Deferred<void> apply_saved_skin_handler(const ApplySavedSkinArgs& args, Services& services) {
    const auto& [account, skin] = args;
    vexora::CoreContext core = services.state.core;
    return [core, account, skin]() {
        return answer(vexora::apply_saved_skin(
            core, account, skin,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

Deferred<void> set_cape_handler(const SetCapeArgs& args, Services& services) {
    // `cape` is copied as the optional it is: without a `capeId`, set_cape receives an empty one.
    const auto& [account, cape] = args;
    vexora::CoreContext core = services.state.core;
    return [core, account, cape]() {
        return answer(vexora::set_cape(
            core, account, cape,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

Deferred<vexora::AccountSkins> seed_current_skin_handler(const SeedCurrentSkinArgs& args,
                                                         Services& services) {
    const auto& [account] = args;
    vexora::CoreContext core = services.state.core;
    // The declared return type turns the core result into an Answer, which the other closures
    // leave to answer().
    return [core, account]() -> Answer<vexora::AccountSkins> {
        return (vexora::seed_current_skin(
            core, account,
            vexora::system_live_profile_deps(platform::load_endpoints(core.data_dir))));
    };
}

}  // namespace app
