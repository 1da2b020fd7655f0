/*
 * Turns the HTML of a site's listing page into schematic cards, and separately weeds out paid
 * entries. `scrape_listing_cards` picks the scraper by provider; each scraper walks the matching
 * links, takes an id out of the address, merges repeats and builds cards through `scraped_card`.
 * `drop_paid_listing_cards` is a second step on such cards: it gets the detail page of each
 * minecraft-schematics card and keeps the card only when that page can be read and is not paid.
 * The scrapers themselves request nothing. The only shared state is the set of prebuilt selectors.
 */
#include "vexora-core/schematic_web/listing_scraper.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "html/ascii.hpp"
#include "html/document.hpp"
#include "html/selector.hpp"
#include "html/text.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

constexpr std::string_view kAbfielder = "abfielder";
constexpr std::string_view kMinecraftSchematics = "minecraft-schematics";
constexpr std::uint64_t kDetailPageMaxAge = 604'800;  // seven days
constexpr std::size_t kMaxAbfielderIdLength = 120;

// The selectors are fixed and known to compile; each is built once and shared by every thread.
const html::Selector& abfielder_links() {
    static const html::Selector selector =
        *html::Selector::compile("a[href*='ProductDetails.php?id=']");
    return selector;
}
const html::Selector& minecraft_schematics_links() {
    static const html::Selector selector = *html::Selector::compile("a[href*='/schematic/']");
    return selector;
}
const html::Selector& pictures() {
    static const html::Selector selector = *html::Selector::compile("img");
    return selector;
}
const html::Selector& headings() {
    static const html::Selector selector = *html::Selector::compile("h3,h4,h5,h6");
    return selector;
}

// A missing attribute and an empty one look the same to the caller. The result is a copy, so views
// cut from it last only as long as that string.
std::string attribute_or_empty(html::Node node, std::string_view name) {
    return std::string(node.attribute(name).value_or(std::string_view{}));
}

// A link of the page made absolute; none when it would be built on an empty site address.
std::optional<std::string> site_link(std::string_view base, std::string_view href) {
    if (base.empty() && !href.starts_with("http://") && !href.starts_with("https://")) {
        return std::nullopt;
    }
    return join_site_url(base, href);
}

// A card goes without a picture when the link has none, when the picture has no "src", or when
// `site_link` has no base for a relative address.
std::optional<std::string> picture_link(std::string_view base, std::optional<html::Node> picture) {
    if (!picture) return std::nullopt;
    const auto src = picture->attribute("src");
    if (!src) return std::nullopt;
    return site_link(base, *src);
}

// `name` carries the site's id, not a display name: `detail_page_is_free` later builds the page
// address from it.
SchematicCard scraped_card(std::string_view provider, std::string name, std::string title,
                           std::optional<std::string> web_url,
                           std::optional<std::string> featured_image) {
    SchematicCard card;
    card.provider = std::string(provider);
    card.name = std::move(name);
    card.title = std::move(title);
    card.featured_image = std::move(featured_image);
    card.web_url = std::move(web_url);
    card.supports_views = false;
    return card;
}

// The text between the first `marker` and the next one (or the end); none without a marker.
std::optional<std::string_view> between_markers(std::string_view text, std::string_view marker) {
    const auto start = text.find(marker);
    if (start == std::string_view::npos) return std::nullopt;
    // With the marker "id=", the text "ProductDetails.php?id=abc&id=2" is first reduced to
    // "abc&id=2", then to "abc&" at the next marker. The caller's cut at "&" leaves "abc".
    text.remove_prefix(start + marker.size());
    return text.substr(0, text.find(marker));
}

std::string_view cut_before_any(std::string_view text, std::string_view stops) {
    return text.substr(0, text.find_first_of(stops));
}

// The same length and alphabet that `scrape_provider_detail` accepts, so an id taken from a
// listing can be used to ask for its detail.
bool is_abfielder_id(std::string_view id) {
    if (id.empty() || id.size() > kMaxAbfielderIdLength) return false;
    return std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// An empty id passes no test here: a card without a name has no detail page to ask for.
bool is_digits_id(std::string_view id) {
    return !id.empty() && std::ranges::all_of(id, [](char c) { return c >= '0' && c <= '9'; });
}

// Tries the heading, then "aria-label", then the picture's "alt", then the link's own text. The
// first one present wins even when it is empty, and an empty title makes the caller skip the link.
std::string abfielder_title(html::Node link, std::optional<html::Node> picture) {
    if (const auto heading = html::select_first(link, headings())) {
        return html::element_text(*heading);
    }
    if (const auto label = link.attribute("aria-label")) return std::string(*label);
    if (picture) {
        if (const auto alt = picture->attribute("alt")) return std::string(*alt);
    }
    return html::element_text(link);
}

// Cards come in page order, at most one per id, taken from the first link with that id. A page
// that does not parse within the budget gives no cards, which looks the same to the caller as a
// page without links.
std::vector<SchematicCard> scrape_abfielder(const platform::Endpoints& endpoints,
                                            std::string_view html,
                                            const html::ParseBudget& budget) {
    const auto document = html::parse_document(html, budget);
    if (!document) return {};
    const std::string& base = site_address(endpoints, SchematicSite::Abfielder);

    std::unordered_set<std::string> seen;
    std::vector<SchematicCard> cards;
    for (const html::Node link : html::select_all(document->root(), abfielder_links())) {
        const std::string href = attribute_or_empty(link, "href");
        const auto id_text = between_markers(href, "id=");
        if (!id_text) continue;
        const std::string id(cut_before_any(*id_text, "&"));
        if (!is_abfielder_id(id)) continue;
        // The id counts as met even when this link gives no card.
        if (!seen.insert(id).second) continue;

        const auto picture = html::select_first(link, pictures());
        std::string title = abfielder_title(link, picture);
        if (title.empty()) continue;
        cards.push_back(scraped_card(kAbfielder, id, std::move(title), site_link(base, href),
                                     picture_link(base, picture)));
    }
    return cards;
}

// Unlike the abfielder scraper, this one keeps no separate set of ids: the cards built so far are
// the record of what was met. A link without a title therefore leaves its id open for a later
// link, and a repeat can still fill in a missing picture.
std::vector<SchematicCard> scrape_minecraft_schematics(const platform::Endpoints& endpoints,
                                                       std::string_view html,
                                                       const html::ParseBudget& budget) {
    const auto document = html::parse_fragment(html, budget);
    if (!document) return {};
    const std::string& base = site_address(endpoints, SchematicSite::MinecraftSchematics);

    std::vector<SchematicCard> cards;
    for (const html::Node link : html::select_all(document->root(), minecraft_schematics_links())) {
        const std::string href = attribute_or_empty(link, "href");
        auto id_text = between_markers(href, "/schematic/");
        if (!id_text) continue;
        while (id_text->starts_with('/')) id_text->remove_prefix(1);
        // For "/schematic/123/download/" the marker leaves "123/download/" and the cut gives
        // "123". Links such as "/schematic/upload/" end up with a word here and fail the digits
        // test below.
        const std::string id(cut_before_any(*id_text, "&/?"));
        if (!is_digits_id(id)) continue;

        const auto picture = html::select_first(link, pictures());
        // Must run before the title is worked out: a repeat link often holds only a picture or
        // only text, and it should reach the existing card even with no title of its own.
        const auto known = std::ranges::find(cards, id, &SchematicCard::name);
        if (known != cards.end()) {
            // A later link of the same schematic only lends its picture.
            if (!known->featured_image) known->featured_image = picture_link(base, picture);
            continue;
        }

        std::string title;
        // An empty or missing "alt" falls through to the link's text, so a bare picture does not
        // cost the card its title.
        if (picture) title = attribute_or_empty(*picture, "alt");
        if (title.empty()) title = html::element_text(link);
        // No card, so a later link of this schematic may still make one.
        if (title.empty()) continue;
        cards.push_back(scraped_card(kMinecraftSchematics, id, std::move(title),
                                     site_link(base, href), picture_link(base, picture)));
    }
    return cards;
}

// True only when the page was had and read as free. A missing site address, a name that cannot
// form a path segment and a failed fetch all answer false, the same as a paid page.
bool detail_page_is_free(const platform::Endpoints& endpoints, const SchematicCard& card) {
    const auto base = require_site_base(endpoints, SchematicSite::MinecraftSchematics);
    if (!base) return false;
    const auto name = path_segment(card.name);
    if (!name) return false;
    const auto page =
        fetch_provider_page(fmt::format("{}/schematic/{}/", *base, *name), kDetailPageMaxAge);
    return page && !is_paid_content_page(*page);
}

}  // namespace

std::vector<SchematicCard> scrape_listing_cards(const platform::Endpoints& endpoints,
                                                std::string_view provider, std::string_view html,
                                                const html::ParseBudget& budget) {
    if (provider == kAbfielder) return scrape_abfielder(endpoints, html, budget);
    if (provider == kMinecraftSchematics)
        return scrape_minecraft_schematics(endpoints, html, budget);
    return {};
}

// Cards of other providers pass through untouched. For minecraft-schematics the pages are looked
// up one after another and the order of the kept cards is unchanged; if no page can be had, the
// result is empty.
std::vector<SchematicCard> drop_paid_listing_cards(const platform::Endpoints& endpoints,
                                                   std::string_view provider,
                                                   std::vector<SchematicCard> cards) {
    if (provider != kMinecraftSchematics) return cards;
    std::vector<SchematicCard> kept;
    for (SchematicCard& card : cards) {
        if (detail_page_is_free(endpoints, card)) kept.push_back(std::move(card));
    }
    return kept;
}

bool is_paid_content_page(std::string_view html, const html::ParseBudget& budget) {
    const auto document = html::parse_document(html, budget);
    // A page that cannot be parsed counts as paid, so `detail_page_is_free` rejects it.
    if (!document) return true;
    const std::string text = html::ascii_lower(html::element_text(document->root()));
    // All three words must occur somewhere in the lower-cased text. A page that mentions "payment"
    // and "subscription" but not "non-free" is still free, so an ordinary mention of paying does
    // not hide a schematic.
    for (const std::string_view word : {"non-free", "payment", "subscription"}) {
        if (text.find(word) == std::string::npos) return false;
    }
    return true;
}

}  // namespace vexora
