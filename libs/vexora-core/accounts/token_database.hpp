#pragma once
// msa_accounts.json, the saved Microsoft sessions and their tokens, as this process reaches it:
// only through with_token_database, which holds the context's accounts_lock for the whole of the
// caller's work, so that a read, a renewal and the write back are never interleaved with another
// thread's. The in-process lock comes first; the work takes the data folder's lock
// (lock_data_folder) around its writes where other processes must not interleave.

#include <expected>
#include <mutex>
#include <optional>
#include <utility>

#include "mossbell/msa/database.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/accounts/msa_account.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

class TokenDatabase;

template <class Work>
decltype(auto) with_token_database(const CoreContext& core, Work&& work);

// The database while the accounts lock is held; it lives only inside with_token_database's work.
class TokenDatabase {
public:
    TokenDatabase(const TokenDatabase&) = delete;
    TokenDatabase& operator=(const TokenDatabase&) = delete;

    // The saved session of that player; none when none is saved (mossbell::load_database_account).
    std::expected<std::optional<MsaAccount>, mossbell::DatabaseError> load(
        const uuid::Uuid& player) const;
    // Replaces or appends the session's record (mossbell::store_database_account).
    std::expected<void, mossbell::DatabaseError> store(const MsaAccount& session) const;
    // Takes the player's record out (mossbell::remove_database_account).
    std::expected<std::optional<MsaAccount>, mossbell::DatabaseError> remove(
        const uuid::Uuid& player) const;

private:
    explicit TokenDatabase(path file) : file_(std::move(file)) {}
    template <class Work>
    friend decltype(auto) with_token_database(const CoreContext& core, Work&& work);

    path file_;
};

// Runs `work(const TokenDatabase&)` under the context's accounts_lock and answers what it answers.
template <class Work>
decltype(auto) with_token_database(const CoreContext& core, Work&& work) {
    std::lock_guard hold(*core.accounts_lock);
    const TokenDatabase tokens(msa_accounts_path(core.data_dir));
    return std::forward<Work>(work)(tokens);
}

}  // namespace vexora
