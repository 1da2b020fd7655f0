/*
 * Turns one search into one page of cards, whichever source answers. The entry point asks a
 * provider's usual source first, and the two scrapers in the unnamed namespace run only after the
 * cache service reports a rate limit; its other errors go straight to the caller. Each scraper
 * builds an address or a form from the filters, gets the HTML, scrapes the cards, drops the paid
 * ones and works out the paging. Whatever the path, the cards pass through
 * normalize_provider_cards last.
 */
#include "vexora-core/schematic_web/provider_search.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "json/value.hpp"
#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "platform/url_encoding.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/card_normalize.hpp"
#include "vexora-core/schematic_web/createmod_list.hpp"
#include "vexora-core/schematic_web/listing_scraper.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

// Shared by the listing fetches and the posted form, so that both kinds of page go stale after the
// same age.
constexpr std::uint64_t kListingMaxAge = 300;
// A scraped page with this many cards is taken to have another after it: 12 cards set has_next, 11
// do not.
constexpr std::size_t kAbfielderFullPage = 12;

// The comparison is exact: "" and "all" mean no filter, while "All" counts as a chosen value.
bool is_active(std::string_view filter) { return !filter.empty() && filter != "all"; }

// 0 and 1 both ask the sites for their first page.
std::uint32_t direct_page(const SchematicSearchParams& params) {
    return params.page == 0 ? 1 : params.page;
}

// For "newest" and "oldest" the result is a view of the argument itself, so it must be copied
// before the search parameters go away.
std::string_view abfielder_sort(std::string_view sort) {
    if (sort == "newest" || sort == "oldest") return sort;
    if (sort == "most_viewed" || sort == "trending") return "popular";
    return "relevance";
}

CoreResult<SchematicSearch> search_abfielder(const platform::Endpoints& endpoints,
                                             const SchematicSearchParams& params) {
    auto base = require_site_base(endpoints, SchematicSite::Abfielder);
    if (!base) return std::unexpected(std::move(base.error()));
    const std::uint32_t page = direct_page(params);
    platform::QueryPairs pairs = {
        {"page", std::to_string(page)}, {"game", "minecraft"}, {"productType", "1"}};
    // A query of nothing but white space becomes empty here and adds no "search" pair, the same as
    // no query.
    const std::string_view query = trim_unicode(params.query);
    if (!query.empty()) pairs.emplace_back("search", std::string(query));
    if (is_active(params.category)) pairs.emplace_back("tag", params.category);
    pairs.emplace_back("sort", std::string(abfielder_sort(params.sort)));

    auto html = fetch_provider_page(
        append_query_pairs(*base + "/Products/BrowseProducts.php", pairs), kListingMaxAge);
    if (!html) return std::unexpected(std::move(html.error()));

    SchematicSearch search;
    search.items = drop_paid_listing_cards(endpoints, "abfielder",
                                           scrape_listing_cards(endpoints, "abfielder", *html));
    search.page = page;
    search.has_next = search.items.size() >= kAbfielderFullPage;
    // This is the number of cards on this page, not of all matches. It is taken before the items
    // are moved out below.
    search.total = static_cast<std::int64_t>(search.items.size());
    search.items = normalize_provider_cards(endpoints, "abfielder", std::move(search.items));
    return search;
}

// A sort that is not named here falls back to "registration_date", so the form is never sent
// without an order.
std::string_view form_order(std::string_view sort) {
    if (sort == "random") return "random";
    if (sort == "trending" || sort == "most_viewed") return "download_counter";
    return "registration_date";
}

// The HTML of the search form's answer: the "results" string of a JSON object, else nothing.
std::string form_results(const json::Value& answer) {
    if (answer.kind() != json::Value::Kind::Object) return {};
    const json::Value* results = answer.find("results");
    if (results == nullptr || results->kind() != json::Value::Kind::String) return {};
    return results->as_string();
}

// The search form's page: fresh from the page cache, else posted, else a stale cached copy.
CoreResult<std::string> post_search_form(const std::string& base,
                                         const SchematicSearchParams& params) {
    // Sorted by field name, as the site's form sends them.
    const platform::QueryPairs form = {
        {"action", "search"},
        {"category", params.category == "all" ? std::string{} : params.category},
        {"format", ""},
        {"keyword", params.query},
        {"orderby", std::string(form_order(params.sort))},
        {"orderway", "desc"},
        {"size", filter_value_or_blank(params.size)},
        {"theme", filter_value_or_blank(params.theme)},
    };
    const std::string address = base + "/ajax.php";
    const std::string body = platform::form_urlencoded(form);
    // The body is part of the key because each search posts to the same address; with the address
    // alone, two different searches would share one cached page.
    const std::string key = page_key_post(address, body);
    const std::optional<CachedPage> cached = read_cached_page(key);
    // A fresh copy ends the call before a client is even built. A stale one is kept in hand for
    // the case that the post fails.
    if (cached && is_fresh(*cached, kListingMaxAge)) return cached->body;

    // Called on the spot, so that each early return ends only the attempt to post. The choice
    // between the new page, the stale copy and the error is then made in one place below.
    const auto posted = [&]() -> CoreResult<std::string> {
        const platform::HttpClient client = build_direct_fallback_client();
        platform::HttpRequest request;
        request.method = "POST";
        request.url = address;
        request.headers = {{"Accept", "application/json"},
                           {"Content-Type", "application/x-www-form-urlencoded"}};
        request.body = body;
        auto response = send_capped(client, request, address);
        if (!response)
            return std::unexpected(CoreError::remote(std::move(response.error().message)));
        if (!platform::is_success_status(response->status))
            return std::unexpected(CoreError::remote(
                fmt::format("{} -> {}", address, platform::status_text(response->status))));
        auto answer = json::parse_value(response->body);
        // Only text that is not JSON fails here. JSON of another shape, such as a list, gives an
        // empty page instead.
        if (!answer) return std::unexpected(decode_failure(address, answer.error().to_string()));
        std::string html = form_results(*answer);
        write_cached_page(key, html);
        return html;
    }();
    if (posted) return *posted;
    // Reached after any failed post, whether there was no answer, a bad status or unreadable JSON.
    // The age of the copy no longer matters; the error is returned only when nothing was cached.
    if (cached) return cached->body;
    return std::unexpected(posted.error());
}

// Picks between two ways to ask the site. A listing address has room for one filter, so a text
// query or two or more active filters go through the search form. For example, category "houses"
// alone opens a listing, while "houses" with size "small" is posted.
CoreResult<SchematicSearch> search_minecraft_schematics(const platform::Endpoints& endpoints,
                                                        const SchematicSearchParams& params) {
    auto base = require_site_base(endpoints, SchematicSite::MinecraftSchematics);
    if (!base) return std::unexpected(std::move(base.error()));
    const std::uint32_t page = direct_page(params);
    const bool has_query = !trim_unicode(params.query).empty();
    // Each bool adds 0 or 1, so this is the number of filters in use, from 0 to 3.
    const int active =
        is_active(params.category) + is_active(params.theme) + is_active(params.size);

    CoreResult<std::string> html;
    if (has_query || active >= 2) {
        html = post_search_form(*base, params);
    } else {
        const auto listing = [&](std::string_view kind,
                                 std::string_view value) -> CoreResult<std::string> {
            auto segment = path_segment(value);
            if (!segment) return std::unexpected(std::move(segment.error()));
            return fmt::format("{}/{}/{}/", *base, kind, *segment);
        };
        // At most one filter is active on this branch, so the order of the tests below does not
        // change the result. With none, the latest schematics are listed.
        CoreResult<std::string> address = *base + "/latest/";
        if (is_active(params.category))
            address = listing("category", params.category);
        else if (is_active(params.theme))
            address = listing("theme", params.theme);
        else if (is_active(params.size))
            address = listing("size", params.size);
        if (!address) return std::unexpected(std::move(address.error()));
        // The first page has no number in its address. Page 2 of category "houses" ends in
        // "/category/houses/2/".
        if (page > 1) *address = fmt::format("{}{}/", *address, page);
        html = fetch_provider_page(*address, kListingMaxAge);
    }
    if (!html) return std::unexpected(std::move(html.error()));

    SchematicSearch search;
    search.items =
        drop_paid_listing_cards(endpoints, "minecraft-schematics",
                                scrape_listing_cards(endpoints, "minecraft-schematics", *html));
    search.page = page;
    // The next page is recognised by its number between slashes somewhere in the HTML: on page 2
    // the text "/3/" is looked for. The sum is done in 64 bits because page 4294967295 plus 1
    // would wrap to 0 in 32. A text query reports no next page.
    search.has_next =
        !has_query && html->find(fmt::format("/{}/", std::uint64_t{page} + 1)) != std::string::npos;
    search.total = static_cast<std::int64_t>(search.items.size());
    search.items =
        normalize_provider_cards(endpoints, "minecraft-schematics", std::move(search.items));
    return search;
}

}  // namespace

std::string filter_value_or_blank(std::string_view value) {
    return value == "all" ? std::string{} : std::string(value);
}

CoreResult<SchematicSearch> search_provider_schematics(const platform::Endpoints& endpoints,
                                                       const std::string& provider,
                                                       const SchematicSearchParams& params) {
    // This provider has no scraping behind it: a failed list request is returned as it is.
    if (provider == "createmod") {
        auto search = createmod_list_schematics(endpoints, params);
        if (search)
            search->items = normalize_provider_cards(endpoints, provider, std::move(search->items));
        return search;
    }

    // The filters go out unchanged, "all" and empty ones included, and page 0 stays 0. Only the
    // scrapers turn it into 1.
    auto reply = ask_provider_service(endpoints, provider, "schematics",
                                      {{"query", params.query},
                                       {"sort", params.sort},
                                       {"category", params.category},
                                       {"mc_version", params.mc_version},
                                       {"create_version", params.create_version},
                                       {"theme", params.theme},
                                       {"size", params.size},
                                       {"page", std::to_string(params.page)}});
    if (!reply) return std::unexpected(std::move(reply.error()));
    // Three outcomes are told apart: an error has already returned, a reply is decoded here, and
    // an empty optional means a rate limit and falls through to the scrapers. A reply that does
    // not decode is an error too and starts no scraping.
    if (*reply) {
        auto search = decode_reply(**reply, read_schematic_search);
        if (search)
            search->items = normalize_provider_cards(endpoints, provider, std::move(search->items));
        return search;
    }
    if (provider == "abfielder") return search_abfielder(endpoints, params);
    if (provider == "minecraft-schematics") return search_minecraft_schematics(endpoints, params);
    return std::unexpected(unknown_schematic_provider(provider));
}

}  // namespace vexora
