#pragma once
// A provider's three home lists: "createmod" from the cache service's API mirror, with the first
// page of its list standing in when that fails; every other provider from the cache service,
// with the site's newest page scraped when the service reports a rate limit.

#include <string>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"
#include "vexora-core/schematic_web/createmod_list.hpp"

namespace vexora {

// The answer of the createmod home endpoint.
struct RawHome {
    std::vector<RawSchematic> trending;
    std::vector<RawSchematic> latest;
    std::vector<RawSchematic> highest_rated;
};

// One whole answer: nothing but white space after it.
json::ReadResult<RawHome> read_raw_home(std::string_view text);

CoreResult<SchematicHome> schematics_home_provider(const platform::Endpoints& endpoints,
                                                   const std::string& provider);

}  // namespace vexora

template <>
struct json::Record<vexora::RawHome> {
    using T = vexora::RawHome;
    static constexpr std::string_view name = "RawHome";
    static constexpr auto fields = std::tuple{
        field<vexora::RawSchematicList>("trending", &T::trending),
        field<vexora::RawSchematicList>("latest", &T::latest),
        field<vexora::RawSchematicList>("highestRated", &T::highest_rated),
    };
};
