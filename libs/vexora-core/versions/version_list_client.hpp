#pragma once
// The small client of the version lists: the launcher's own user agent and 20 seconds for a
// whole request, body included. A new one is made for every list.

#include <string>

#include "platform/http_client.hpp"
#include "platform/http_status.hpp"

namespace vexora {

platform::HttpClient version_list_http_client();

}  // namespace vexora
