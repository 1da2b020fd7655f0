#pragma once
// The schematic metadata cache service: where it is, the HTTP client of its createmod API
// mirror, and the statistics request of `schematic_stats`.

#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

// The service's base address, without a final "/", found anew on every call: the environment
// variable SCHEMATICS_CACHE_BASE, else CREATEMOD_CACHE_BASE (each when it is valid UTF-8 and
// not blank; trimmed of Unicode white space), else the endpoint `schematic_cache`
// (endpoints.json, else the build's setting). Plain http only for a loopback host. Remote
// "no address is configured for schematic_cache" when nothing names one.
CoreResult<std::string> schematic_cache_base(const platform::Endpoints& endpoints);

// The client of the service's createmod API mirror: no User-Agent, at most 10 redirects
// (http and https, never from https to http), 20 seconds to connect and receive the answer's
// head and 20 more to read its body.
platform::HttpClient build_schematic_http_client();

// The counts of the named schematics, one request for all of them ("names" joined by ","),
// in the order and number the service answers. No names: none, without a request.
CoreResult<std::vector<SchematicStat>> fetch_schematic_stats(const platform::Endpoints& endpoints,
                                                             const std::vector<std::string>& names);

}  // namespace vexora
