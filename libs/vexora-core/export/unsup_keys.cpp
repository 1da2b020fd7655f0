#include "vexora-core/export/unsup_keys.hpp"

namespace vexora {

// Until the key store lands no key is stored and none is made.
std::string instance_unsup_public_key(const std::filesystem::path&, std::string_view, std::string_view) { return {}; }

}  // namespace vexora
