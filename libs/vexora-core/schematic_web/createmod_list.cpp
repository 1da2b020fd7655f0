/*
 * Asks the cache service's mirror for one page of createmod schematics and turns the answer into
 * cards. The search parameters become query pairs, one request goes out, its body is decoded into
 * a RawList, and the list's objects are moved into cards. A missing address, no answer, a status
 * outside success or a body that does not decode ends the call with an error, so a caller never
 * gets a partly filled page.
 */
#include "vexora-core/schematic_web/createmod_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "json/codec.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/createmod_values.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

constexpr std::string_view kListPath = "/api/schematics";

// Names are matched exactly, case included. A name not in the table, the empty one among them,
// gives "1", so the query carries a sort in every case.
std::string_view sort_digit(std::string_view sort) {
    static constexpr std::pair<std::string_view, std::string_view> kSorts[] = {
        {"newest", "2"},      {"oldest", "3"},       {"highest_rated", "4"}, {"lowest_rated", "5"},
        {"most_viewed", "6"}, {"least_viewed", "7"}, {"trending", "8"},
    };
    for (const auto& [name, digit] : kSorts)
        if (name == sort) return digit;
    return "1";
}

std::uint32_t requested_page(const SchematicSearchParams& params) {
    return params.page == 0 ? 1 : params.page;
}

}  // namespace

json::ReadResult<RawList> read_raw_list(std::string_view text) {
    return json::read_text<RawList>(text);
}

platform::QueryPairs createmod_list_query(const SchematicSearchParams& params) {
    platform::QueryPairs pairs;
    pairs.emplace_back("page", std::to_string(requested_page(params)));
    pairs.emplace_back("sort", std::string(sort_digit(params.sort)));
    if (!params.query.empty()) pairs.emplace_back("query", params.query);
    // Pointers into params, so a string is copied only when its filter is sent. With category
    // "all", mc_version "1.20.1" and create_version empty, the only pair added here is mcv=1.20.1.
    // The comparison is exact: "All" would be sent.
    const std::pair<std::string_view, const std::string*> filters[] = {
        {"category", &params.category},
        {"mcv", &params.mc_version},
        {"cv", &params.create_version},
    };
    for (const auto& [key, value] : filters)
        if (!value->empty() && *value != "all") pairs.emplace_back(key, *value);
    return pairs;
}

CoreResult<SchematicSearch> createmod_list_schematics(const platform::Endpoints& endpoints,
                                                      const SchematicSearchParams& params) {
    const platform::HttpClient client = build_schematic_http_client();
    auto address = createmod_api_address(endpoints, kListPath);
    if (!address) return std::unexpected(std::move(address.error()));

    platform::HttpRequest request;
    // The address without its query stays in `address`, which the calls below use for the
    // size-capped send and the error text.
    request.url = append_query_pairs(*address, createmod_list_query(params));
    request.headers = {{"Accept", "application/json"}};
    auto response = send_capped(client, request, *address);
    if (!response)
        return std::unexpected(unanswered(std::move(response.error()), *address, kListPath));
    if (!platform::is_success_status(response->status))
        return std::unexpected(
            CoreError::remote(status_failure(kListPath, response->status, response->body)));

    auto list = read_raw_list(response->body);
    if (!list) return std::unexpected(decode_failure(kListPath, list.error().to_string()));

    SchematicSearch search;
    // An answer that leaves the page out decodes as 0, so 0 falls back to the page that was sent:
    // asked for 0, the search reports 1.
    search.page = list->page != 0 ? list->page : requested_page(params);
    search.has_next = list->has_next;
    // Clamped while still unsigned: a total above 9223372036854775807 becomes that value, where a
    // plain cast would turn it negative.
    search.total = static_cast<std::int64_t>(
        std::min<std::uint64_t>(list->total, std::numeric_limits<std::int64_t>::max()));
    search.items = cards_from_raw_schematics(endpoints, std::move(list->items));
    return search;
}

std::vector<SchematicCard> cards_from_raw_schematics(const platform::Endpoints& endpoints,
                                                     std::vector<RawSchematic> raw) {
    std::vector<SchematicCard> cards;
    cards.reserve(raw.size());
    for (RawSchematic& item : raw) {
        SchematicCard card;
        card.provider = "createmod";
        // The name is copied, not moved, because the link and the card's own name still need it
        // below.
        card.title = item.title.empty() ? item.name : std::move(item.title);
        card.description = std::move(item.excerpt);
        card.featured_image = createmod_image_url(endpoints, item.id, item.featured_image);
        card.author = createmod_author(item.author);
        card.rating = createmod_rating(item.rating);
        card.views = item.views;
        card.downloads = item.downloads;
        card.categories = json_name_list(item.categories);
        card.tags = json_name_list(item.tags);
        if (!item.name.empty()) card.web_url = createmod_schematic_link(endpoints, item.name);
        card.formats = {"nbt"};
        card.supports_views = true;
        // Moved last: the title fallback and the link above read item.name, and after this line
        // its content is gone.
        card.name = std::move(item.name);
        cards.push_back(std::move(card));
    }
    return cards;
}

}  // namespace vexora
