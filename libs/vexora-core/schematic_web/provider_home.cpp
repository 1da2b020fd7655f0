/*
 * Assembles the home page lists of a provider, trending, latest and highest rated, and normalizes
 * their cards in one last step. One provider is read from an API mirror, with its ordinary listing
 * as the second try. The others ask the cache service, and a reply without a body sends the
 * request on to the provider's own site, whose newest page is scraped. Each fallback fills fewer
 * lists than a full answer, so callers must expect empty ones.
 */
#include "vexora-core/schematic_web/provider_home.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "json/codec.hpp"
#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/card_normalize.hpp"
#include "vexora-core/schematic_web/listing_scraper.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

constexpr std::uint64_t kListingMaxAge = 300;
constexpr std::size_t kFallbackTrending = 12;

// The home endpoint of the API mirror; none on any failure, which the list then stands in for.
std::optional<SchematicHome> createmod_home_answer(const platform::Endpoints& endpoints) {
    // Each failure below gives none instead of an error, so the reason is lost here; if the list
    // fails too, its error is the one reported.
    auto address = createmod_api_address(endpoints, "/api/home");
    if (!address) return std::nullopt;
    const platform::HttpClient client = build_schematic_http_client();
    platform::HttpRequest request;
    request.url = *address;
    request.headers = {{"Accept", "application/json"}};
    auto response = send_capped(client, request, *address);
    if (!response || !platform::is_success_status(response->status)) return std::nullopt;
    auto raw = read_raw_home(response->body);
    if (!raw) return std::nullopt;
    SchematicHome home;
    // Each raw list is moved from, so `raw` must not be read again after these lines.
    home.trending = cards_from_raw_schematics(endpoints, std::move(raw->trending));
    home.latest = cards_from_raw_schematics(endpoints, std::move(raw->latest));
    home.highest = cards_from_raw_schematics(endpoints, std::move(raw->highest_rated));
    return home;
}

// The home endpoint comes first. The fallback asks for page 1 of the list sorted by trending and
// fills that list alone; latest and highest stay empty.
CoreResult<SchematicHome> createmod_home(const platform::Endpoints& endpoints) {
    if (auto home = createmod_home_answer(endpoints)) return std::move(*home);
    SchematicSearchParams params;
    params.sort = "trending";
    params.page = 1;
    auto list = createmod_list_schematics(endpoints, params);
    if (!list) return std::unexpected(std::move(list.error()));
    SchematicHome home;
    // Tested first because resize would pad a shorter list with blank cards: 30 cards become 12,
    // while 8 stay 8.
    if (list->items.size() > kFallbackTrending) list->items.resize(kFallbackTrending);
    home.trending = std::move(list->items);
    return home;
}

// The site's newest page when the service is rate-limited.
CoreResult<SchematicHome> scraped_home(const platform::Endpoints& endpoints,
                                       const std::string& provider) {
    // An id without a scraped site is refused before any address is built or page fetched.
    const std::optional<SchematicSite> site = scraped_site(provider);
    if (!site) return std::unexpected(unknown_schematic_provider(provider));
    auto base = require_site_base(endpoints, *site);
    if (!base) return std::unexpected(std::move(base.error()));
    const std::string url = *site == SchematicSite::Abfielder
                                ? *base + "/Products/BrowseProducts.php?page=1&sort=newest"
                                : *base + "/latest/";
    auto html = fetch_provider_page(url, kListingMaxAge);
    if (!html) return std::unexpected(std::move(html.error()));
    SchematicHome home;
    // Runs on a cached listing too, as the page cache holds the page and not the cards. A page
    // without usable cards is no error and gives empty lists.
    home.latest = drop_paid_listing_cards(endpoints, provider,
                                          scrape_listing_cards(endpoints, provider, *html));
    // The one scraped page serves both lists, as a copy; highest stays empty.
    home.trending = home.latest;
    return home;
}

}  // namespace

json::ReadResult<RawHome> read_raw_home(std::string_view text) {
    return json::read_text<RawHome>(text);
}

CoreResult<SchematicHome> schematics_home_provider(const platform::Endpoints& endpoints,
                                                   const std::string& provider) {
    CoreResult<SchematicHome> home;
    if (provider == "createmod") {
        home = createmod_home(endpoints);
    } else {
        auto reply = ask_provider_service(endpoints, provider, "home");
        if (!reply) return std::unexpected(std::move(reply.error()));
        // An empty reply means the service is rate-limited, so the site is scraped; otherwise the
        // body is decoded. Either way the result may be an error, which is looked at below.
        home =
            *reply ? decode_reply(**reply, read_schematic_home) : scraped_home(endpoints, provider);
    }
    // Errors leave here untouched. Whatever the source, a successful home passes through the
    // normalizer exactly once at this point, so a new source should be added above it.
    if (!home) return home;
    return normalize_provider_cards(endpoints, provider, std::move(*home));
}

}  // namespace vexora
