#pragma once
// The filter choices of one provider: "createmod" from the cache service's API mirror, every
// other provider from the cache service, and, when the service reports a rate limit, lists the
// launcher builds itself (the abfielder browse page's tag list, or built-in tables).
// Every list keeps the order and repeats of its source.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "html/node.hpp"
#include "json/error.hpp"
#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

// One entry of the createmod answer's `categories` (key, name) or `createVersions` (value,
// group, versions).
struct RawFilterOpt {
    std::string key;
    std::string name;
    std::string value;
    std::string group;
    std::vector<std::string> versions;
};

// The createmod filters answer. Strict: null or another type anywhere fails the whole answer.
struct RawFilters {
    std::vector<RawFilterOpt> categories;
    std::vector<std::string> minecraft_versions;
    std::vector<RawFilterOpt> create_versions;
};

// One whole answer: nothing but white space after it.
json::ReadResult<RawFilters> read_raw_filters(std::string_view text);

// The choices of a decoded createmod answer, with "nbt" as its one format.
SchematicFilters filters_from_raw(const RawFilters& raw);

// "{base}/api/schematics/filters"; never fails: any failure gives six empty lists.
SchematicFilters createmod_filters(const platform::Endpoints& endpoints);

// The choices of one `select` element: options with a value that is neither blank nor "-1"
// once trimmed, and a label other than "any" (ASCII case ignored).
std::vector<FilterOption> select_filter_options(html::Node select);

// The tag list of the abfielder browse page: the first `select` whose "name id" holds "tag",
// or whose choices hold "28" "House" and "18" "Castle". The built-in tags when there is none,
// it offers no choice, or the page cannot be read.
std::vector<FilterOption> abfielder_tag_options(std::string_view page);

CoreResult<SchematicFilters> provider_filters(const platform::Endpoints& endpoints,
                                              const std::string& provider);

}  // namespace vexora

template <>
struct json::Record<vexora::RawFilterOpt> {
    using T = vexora::RawFilterOpt;
    static constexpr std::string_view name = "RawFilterOpt";
    static constexpr auto fields = std::tuple{
        field("key", &T::key),     field("name", &T::name),         field("value", &T::value),
        field("group", &T::group), field("versions", &T::versions),
    };
};

template <>
struct json::Record<vexora::RawFilters> {
    using T = vexora::RawFilters;
    static constexpr std::string_view name = "RawFilters";
    static constexpr auto fields = std::tuple{
        field("categories", &T::categories),
        field("minecraftVersions", &T::minecraft_versions),
        field("createVersions", &T::create_versions),
    };
};
