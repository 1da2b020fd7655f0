/*
 * Supplies the fixed Other error that asks for a new sign-in.
 */
#include "vexora-core/launch/launch_hooks.hpp"

namespace vexora {

CoreError msa_session_unavailable() {
    return CoreError::other("Your Microsoft session is no longer saved — please sign in again.");
}

}  // namespace vexora
