#pragma once
// The Microsoft game session, as the sign-in library defines it.

#include "mossbell/msa/msa_account.hpp"

namespace vexora {

using MsaAccount = mossbell::MsaAccount;

}  // namespace vexora
