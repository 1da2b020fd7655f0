#pragma once
// One page of the "createmod" list, sorted and filtered, through the cache service's mirror of
// the createmod API ("/api/schematics"), and the conversion of its schematic objects to cards.
// Never answered from the page cache, and with no fallback: every failure goes to the caller.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "platform/url_encoding.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"
#include "vexora-core/schematic_web/createmod_object.hpp"

namespace vexora {

// The answer of the list endpoint.
struct RawList {
    std::vector<RawSchematic> items;
    std::uint32_t page = 0;
    bool has_next = false;
    std::uint64_t total = 0;
};

// An array of schematic objects, element by element; null or anything but an array is the
// wrong type. For the records that hold such lists (the list and home answers).
template <class S>
json::ReadResult<void> read_raw_schematic_list(S& src, std::vector<RawSchematic>& out) {
    return json::CodecFor<std::vector<RawSchematic>, S>::type::read(src, out);
}

struct RawSchematicList {
    template <class S>
    static json::ReadResult<void> read(S& src, std::vector<RawSchematic>& out) {
        return read_raw_schematic_list(src, out);
    }
};

// One whole answer: nothing but white space after it.
json::ReadResult<RawList> read_raw_list(std::string_view text);

// The query of a list request, in this order: "page" (0 sent as 1); "sort" as a digit;
// "query" unless empty (untrimmed); "category", "mcv" and "cv" unless empty or exactly "all".
platform::QueryPairs createmod_list_query(const SchematicSearchParams& params);

// One request, one page: the list's "total" and "hasNext" as answered, its "page" unless 0
// (then the page asked for). Remote failures name the path "/api/schematics".
CoreResult<SchematicSearch> createmod_list_schematics(const platform::Endpoints& endpoints,
                                                      const SchematicSearchParams& params);

// One card per object, in order: provider "createmod", format "nbt", views supported.
std::vector<SchematicCard> cards_from_raw_schematics(const platform::Endpoints& endpoints,
                                                     std::vector<RawSchematic> raw);

}  // namespace vexora

template <>
struct json::Record<vexora::RawList> {
    using T = vexora::RawList;
    static constexpr std::string_view name = "RawList";
    static constexpr auto fields = std::tuple{
        field<vexora::RawSchematicList>("items", &T::items),
        field("page", &T::page),
        field("hasNext", &T::has_next),
        field("total", &T::total),
    };
};
