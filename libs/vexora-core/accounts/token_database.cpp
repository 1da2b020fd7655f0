/*
 * Forwards each operation to mossbell with the stored file path. No lock is taken here:
 * with_token_database, which alone constructs a TokenDatabase, already holds accounts_lock while
 * the work runs.
 */
#include "vexora-core/accounts/token_database.hpp"

namespace vexora {

std::expected<std::optional<MsaAccount>, mossbell::DatabaseError> TokenDatabase::load(
    const uuid::Uuid& player) const {
    return mossbell::load_database_account(file_, player);
}

std::expected<void, mossbell::DatabaseError> TokenDatabase::store(const MsaAccount& session) const {
    return mossbell::store_database_account(file_, session);
}

std::expected<std::optional<MsaAccount>, mossbell::DatabaseError> TokenDatabase::remove(
    const uuid::Uuid& player) const {
    return mossbell::remove_database_account(file_, player);
}

}  // namespace vexora
