#pragma once
// Renewing a saved game session with its refresh token, without the user.

#include <expected>

#include "mossbell/msa/auth_error.hpp"
#include "mossbell/msa/msa_account.hpp"
#include "platform/endpoints.hpp"

namespace mossbell {

// One renewal attempt on the calling thread: new Microsoft tokens from the refresh token, then
// a new game session. On success `account` holds the renewed tokens and identifiers; on any
// failure it is unchanged. RefreshRejected when the token endpoint refuses the refresh token.
std::expected<void, AuthError> sync_refresh_account(MsaAccount& account,
                                                    const platform::Endpoints& endpoints);

}  // namespace mossbell
