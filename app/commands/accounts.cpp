#include "app/commands/accounts.hpp"

#include "json/writer.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/accounts/operations.hpp"
#include "vexora-core/accounts/store.hpp"

namespace app {

namespace {

CommandResult respond_AccountStore(const vexora::CoreResult<vexora::AccountStore>& store) {
    if (!store) return fail(store.error());
    return vexora::serialize_AccountStore(*store);
}

}  // namespace

CommandResult get_accounts_command(const Args&, Services& services) {
    return respond_AccountStore(vexora::load_account_store(services.state.core.data_dir));
}

CommandResult select_account_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("id"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    return respond_AccountStore(vexora::select_account(services.state.core.data_dir, id));
}

CommandResult remove_account_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("id"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    return respond_AccountStore(vexora::remove_account(services.state.core, id));
}

CommandResult add_offline_account_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("username"));
    if (!read) return fail(read.error());
    auto& [username] = *read;
    return respond_AccountStore(
        vexora::add_offline_account(services.state.core.data_dir, username));
}

std::expected<BlockingWork, std::string> account_status_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("id"));
    if (!read) return std::unexpected(read.error());
    auto& [id] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, id]() {
        return ok(vexora::account_status(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace app
