/*
 * Serves the account commands by handing the request's arguments to the core library and wrapping
 * the outcome with answer(). The four store handlers do their work before they return.
 * account_status_handler returns a closure instead, and the lookup happens when that closure is
 * run.
 */
#include "app/commands/accounts.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/accounts/operations.hpp"
#include "vexora-core/accounts/store.hpp"

namespace app {

Answer<vexora::AccountStore> get_accounts_handler(const NoArgs&, Services& services) {
    return answer(vexora::load_account_store(services.state.core.data_dir));
}

Answer<vexora::AccountStore> select_account_handler(const SelectAccountArgs& args,
                                                    Services& services) {
    // The binding goes by position and must name every field, so a second field in
    // SelectAccountArgs stops this line from compiling until it is bound too.
    const auto& [id] = args;
    return answer(vexora::select_account(services.state.core.data_dir, id));
}

Answer<vexora::AccountStore> remove_account_handler(const RemoveAccountArgs& args,
                                                    Services& services) {
    const auto& [id] = args;
    return answer(vexora::remove_account(services.state.core, id));
}

Answer<vexora::AccountStore> add_offline_account_handler(const AddOfflineAccountArgs& args,
                                                         Services& services) {
    const auto& [username] = args;
    return answer(vexora::add_offline_account(services.state.core.data_dir, username));
}

Deferred<std::string> account_status_handler(const AccountStatusArgs& args, Services& services) {
    const auto& [id] = args;
    // The closure keeps its own copies of core and id, because args and services are references
    // that may be gone by the time it runs.
    vexora::CoreContext core = services.state.core;
    return [core, id]() -> Answer<std::string> {
        // The endpoints are loaded when the closure runs, not when the request arrives.
        return (vexora::account_status(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace app
