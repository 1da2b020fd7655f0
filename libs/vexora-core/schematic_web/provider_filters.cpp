/*
 * Builds the filter choices of a provider from whichever source can answer. One provider is read
 * from an API mirror, and its raw answer is reshaped into the common lists. The others ask the
 * cache service, and only a reply without a body leads to lists built here, from fixed tables or
 * from a tag list parsed out of a cached browse page. Failures are treated differently along the
 * way: the mirror gives empty lists and the tag page falls back to built-in tags, while errors of
 * the cache service reach the caller.
 */
#include "vexora-core/schematic_web/provider_filters.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "html/ascii.hpp"
#include "html/document.hpp"
#include "html/selector.hpp"
#include "html/text.hpp"
#include "json/codec.hpp"
#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/filter_tables.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

// In seconds: the browse page is fetched again once its cached copy is five minutes old.
constexpr std::uint64_t kBrowsePageMaxAge = 300;

// Fixed selectors, known to compile; built once and shared by every thread.
const html::Selector& selects() {
    static const html::Selector selector = *html::Selector::compile("select");
    return selector;
}
const html::Selector& options() {
    static const html::Selector selector = *html::Selector::compile("option");
    return selector;
}

// Value and label must match on the same choice, and exactly, case included.
bool has_choice(const std::vector<FilterOption>& choices, std::string_view value,
                std::string_view label) {
    for (const FilterOption& choice : choices)
        if (choice.value == value && choice.label == label) return true;
    return false;
}

// The tag list of the browse page; the built-in tags without a page.
std::vector<FilterOption> abfielder_tags(const platform::Endpoints& endpoints) {
    // Neither a missing site address nor a failed fetch is passed on; both end in the built-in
    // tags, so this list cannot make the whole answer fail.
    auto base = require_site_base(endpoints, SchematicSite::Abfielder);
    if (!base) return abfielder_builtin_tags();
    auto page = fetch_provider_page(
        *base + "/Products/BrowseProducts.php?game=minecraft&productType=1", kBrowsePageMaxAge);
    if (!page) return abfielder_builtin_tags();
    return abfielder_tag_options(*page);
}

// The lists built without the cache service, by provider id.
CoreResult<SchematicFilters> rate_limited_filters(const platform::Endpoints& endpoints,
                                                  const std::string& provider) {
    // Only the lists assigned below are filled; the Minecraft and Create version lists stay empty
    // on this path.
    SchematicFilters filters;
    if (provider == "abfielder") {
        filters.categories = abfielder_tags(endpoints);
    } else if (provider == "minecraft-schematics") {
        filters.categories = minecraft_schematics_categories();
        filters.themes = minecraft_schematics_themes();
        filters.sizes = minecraft_schematics_sizes();
    } else {
        return std::unexpected(unknown_schematic_provider(provider));
    }
    filters.formats = format_options(provider);
    return filters;
}

}  // namespace

json::ReadResult<RawFilters> read_raw_filters(std::string_view text) {
    return json::read_text<RawFilters>(text);
}

// Flattens the raw answer into pairs of value and label. A category without a key is dropped,
// since there would be nothing to filter by.
SchematicFilters filters_from_raw(const RawFilters& raw) {
    SchematicFilters filters;
    for (const RawFilterOpt& category : raw.categories)
        if (!category.key.empty()) filters.categories.push_back({category.key, category.name});
    for (const std::string& version : raw.minecraft_versions)
        filters.mc_versions.push_back({version, version});
    // One entry can give several choices: its own value, labelled with its group, then each of its
    // versions. Value "6" with no group and versions "6.0.1" and "6.0.4" gives 6/All, 6.0.1/6.0.1
    // and 6.0.4/6.0.4. An entry with an empty value still gives its versions.
    for (const RawFilterOpt& entry : raw.create_versions) {
        if (!entry.value.empty())
            filters.create_versions.push_back(
                {entry.value, entry.group.empty() ? std::string("All") : entry.group});
        for (const std::string& version : entry.versions)
            filters.create_versions.push_back({version, version});
    }
    filters.formats = format_options("createmod");
    return filters;
}

SchematicFilters createmod_filters(const platform::Endpoints& endpoints) {
    auto address = createmod_api_address(endpoints, "/api/schematics/filters");
    if (!address) return {};
    const platform::HttpClient client = build_schematic_http_client();
    platform::HttpRequest request;
    request.url = *address;
    request.headers = {{"Accept", "application/json"}};
    auto response = send_capped(client, request, *address);
    // The status can only be read once a response is known to exist, so the order of the two tests
    // matters.
    if (!response || !platform::is_success_status(response->status)) return {};
    auto raw = read_raw_filters(response->body);
    if (!raw) return {};
    return filters_from_raw(*raw);
}

std::vector<FilterOption> select_filter_options(html::Node select) {
    std::vector<FilterOption> choices;
    for (const html::Node option : html::select_all(select, options())) {
        const auto attribute = option.attribute("value");
        // An option without the attribute is skipped, although HTML would take its text as the
        // value.
        if (!attribute) continue;
        const std::string_view value = trim_unicode(*attribute);
        if (value.empty() || value == "-1") continue;
        std::string label = html::element_text(option);
        if (html::ascii_iequals(label, "any")) continue;
        choices.push_back(FilterOption{std::string(value), std::move(label)});
    }
    return choices;
}

std::vector<FilterOption> abfielder_tag_options(std::string_view page) {
    // A page past the parse budget is one that could not be read.
    const auto document = html::parse_document(page);
    if (!document) return abfielder_builtin_tags();
    for (const html::Node select : html::select_all(document->root(), selects())) {
        // A missing attribute counts as empty. The space keeps the two from forming the word
        // across their border: name "sta" and id "grid" give "sta grid", which does not hold
        // "tag", while "stagrid" would.
        const std::string key = html::ascii_lower(
            fmt::format("{} {}", select.attribute("name").value_or(std::string_view{}),
                        select.attribute("id").value_or(std::string_view{})));
        // Read before the element is accepted, because the second test looks at the choices
        // themselves. It recognises the list by two known tags when its name and id say nothing.
        std::vector<FilterOption> choices = select_filter_options(select);
        const bool accepted =
            key.find("tag") != std::string::npos ||
            (has_choice(choices, "28", "House") && has_choice(choices, "18", "Castle"));
        if (!accepted) continue;
        // The first accepted element decides, even when it offers nothing.
        return choices.empty() ? abfielder_builtin_tags() : std::move(choices);
    }
    return abfielder_builtin_tags();
}

// The reply has three outcomes: an error, which is returned; success without a body, which means a
// rate limit and leads to the lists built here; and a body, which is decoded. Createmod is
// answered before the service is asked, so it never takes the rate-limit path.
CoreResult<SchematicFilters> provider_filters(const platform::Endpoints& endpoints,
                                              const std::string& provider) {
    if (provider == "createmod") return createmod_filters(endpoints);
    auto reply = ask_provider_service(endpoints, provider, "filters");
    if (!reply) return std::unexpected(std::move(reply.error()));
    if (!*reply) return rate_limited_filters(endpoints, provider);
    return decode_reply(**reply, read_schematic_filters);
}

}  // namespace vexora
