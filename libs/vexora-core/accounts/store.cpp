#include "vexora-core/accounts/store.hpp"

#include <system_error>

#include "platform/atomic_file.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_lock.hpp"

namespace vexora {

namespace {

void repair(AccountStore& store) {
    for (Account& account : store.accounts) {
        if (account.kind != AccountKind::Offline || !account.uuid.empty()) continue;
        account.uuid = offline_player_uuid(account.username);
        if (account.id.empty()) account.id = account.uuid;
    }
}

}  // namespace

CoreResult<AccountStore> load_account_store(const path& data_dir) {
    path file = accounts_path(data_dir);
    auto text = platform::read_file(file);
    if (!text) {
        if (text.error() == std::errc::no_such_file_or_directory) return AccountStore{};
        return std::unexpected(CoreError::io(file, text.error()));
    }
    // Text that is not UTF-8 is a failure to read the file, not a fault of the record in it.
    if (!utf8::is_well_formed(*text))
        return std::unexpected(
            CoreError::io(file, std::string("stream did not contain valid UTF-8")));
    auto store = deserialize_AccountStore(*text);
    if (!store) return std::unexpected(CoreError::serialization("accounts", store.error()));
    repair(*store);
    return std::move(*store);
}

CoreResult<void> save_account_store(const path& data_dir, const AccountStore& store) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) return std::unexpected(CoreError::io(data_dir, ec));
    path file = accounts_path(data_dir);
    if (auto written = platform::atomic_replace(file, serialize_AccountStore_pretty(store));
        !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

CoreResult<AccountStore> modify_account_store(const path& data_dir,
                                              const std::function<bool(AccountStore&)>& change) {
    auto lock = lock_data_folder(data_dir);
    if (!lock) return std::unexpected(lock.error());
    auto store = load_account_store(data_dir);
    if (!store || !change(*store)) return store;
    if (auto saved = save_account_store(data_dir, *store); !saved)
        return std::unexpected(saved.error());
    return store;
}

}  // namespace vexora
