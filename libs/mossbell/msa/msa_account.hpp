#pragma once
// One Microsoft game session in memory: what a launch and the skin commands play with. The
// account database keeps it as one of its records, tokens protected.

#include <string>

#include "uuid/uuid.hpp"

namespace mossbell {

struct MsaAccount {
    std::string app_id;
    std::string refresh_token;
    std::string access_token;
    uuid::Uuid uuid;
    std::string username;
    std::string xuid;
    friend bool operator==(const MsaAccount&, const MsaAccount&) = default;
};

}  // namespace mossbell
