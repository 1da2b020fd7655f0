#pragma once
// The policy that admits scripts by their content-security hashes.

#include <span>
#include <string>
#include <string_view>

namespace app::shell {

// The policy with each hash added to its `script-src` directive as a source ('sha256-...'). A
// policy without that directive is returned as it is: its `default-src` governs scripts, and
// adding the directive would drop the sources it inherits from there.
std::string policy_with_script_hashes(std::string_view policy, std::span<const std::string> hashes);

}  // namespace app::shell
