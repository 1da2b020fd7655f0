/*
 * Builds the full detail of one schematic by one of two roads and ends both in
 * finish_schematic_detail. For createmod, the mirror's object is decoded and converted first, and
 * the site's page is then matched with two regular expressions that add to or replace parts of
 * that detail. For other providers the cache service is asked, and the page scraper takes over
 * when its reply is empty. The object or reply is required and its failure ends the call, whereas
 * the createmod page is optional.
 */
#include "vexora-core/schematic_web/detail_lookup.hpp"

#include <fmt/format.h>
#include <re2/re2.h>

#include <optional>
#include <string_view>
#include <utility>

#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/createmod_object.hpp"
#include "vexora-core/schematic_web/createmod_values.hpp"
#include "vexora-core/schematic_web/detail_pages.hpp"
#include "vexora-core/schematic_web/detail_values.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"
#include "vexora-core/schematic_web/text_charset.hpp"

namespace vexora {
namespace {

constexpr std::string_view kCreatemod = "createmod";

// The expressions as the createmod pages are matched. `\s` stands for any Unicode white
// space, which RE2's own `\s` (ASCII only) is not.
constexpr std::string_view kRequiredModPattern =
    R"re((?s)<a href="/mods/([^"]+)" class="cm-modchip[^"]*">\s*<img src="([^"]+)"[^>]*>\s*([^<]+?)\s*</a>)re";
constexpr std::string_view kVersionHistoryPattern =
    R"re((?s)<div class="cm-vtable__row">\s*<span class="v">([^<]*)</span>\s*<span class="d">([^<]*)</span>\s*<span class="c">([^<]*)</span>\s*</div>)re";

// Copies the pattern and puts an explicit character class in place of each `\s`. The replacement
// brings its own brackets, so a pattern may use `\s` only outside a bracketed class; `\s*` becomes
// the class followed by `*`, as intended.
std::string with_unicode_spaces(std::string_view pattern) {
    std::string out;
    for (std::size_t at = pattern.find("\\s"); at != std::string_view::npos;
         at = pattern.find("\\s")) {
        out.append(pattern.substr(0, at));
        out.append(R"([\t\n\x0B\f\r\x{85}\p{Z}])");
        // Steps over the two characters of `\s`, so the next find starts on text not yet copied.
        pattern.remove_prefix(at + 2);
    }
    out.append(pattern);
    return out;
}

std::string trimmed(std::string_view text) {
    return std::string(platform::trim_unicode_space(text));
}

// Takes the object by value and empties it member by member, so the order matters: whatever is
// read more than once (id, name, mods) is moved only after its last use.
SchematicDetail detail_of_object(const platform::Endpoints& endpoints, RawSchematic raw) {
    SchematicDetail detail;
    detail.provider = std::string(kCreatemod);
    // The name stands in for an empty title and is copied, since the link and detail.name still
    // need it.
    detail.title = raw.title.empty() ? raw.name : std::move(raw.title);
    detail.author = createmod_author(raw.author);
    detail.uploaded_at = std::move(raw.created);
    detail.description_html = trimmed(raw.html_content);
    // Tested after trimming, so HTML content made up of white space alone also falls back to the
    // plain content.
    if (detail.description_html.empty()) detail.description_html = trimmed(raw.content);
    detail.excerpt = std::move(raw.excerpt);
    detail.featured_image = createmod_image_url(endpoints, raw.id, raw.featured_image);
    for (const std::string& picture : raw.gallery) {
        // A picture that gives no address, such as a bare file name in an object without an id, is
        // left out; the others keep their order.
        if (auto url = createmod_image_url(endpoints, raw.id, picture))
            detail.gallery.push_back(std::move(*url));
    }
    detail.video = std::move(raw.video);
    detail.categories = json_name_list(raw.categories);
    detail.tags = json_name_list(raw.tags);
    // Must come before the next line, which moves the ids away. These details are provisional:
    // read_page replaces them when the site's page shows mod chips.
    detail.required_mod_details = mod_details_from_ids(endpoints, raw.mods);
    detail.required_mods = std::move(raw.mods);
    detail.dependencies_html = std::move(raw.html_dependencies);
    detail.materials = parse_materials(raw.materials);
    detail.minecraft_version = std::move(raw.minecraft_version);
    detail.createmod_version = std::move(raw.createmod_version);
    detail.block_count = raw.block_count;
    detail.dimensions = SchematicDimensions{raw.dim_x, raw.dim_y, raw.dim_z};
    detail.views = raw.views;
    detail.downloads = raw.downloads;
    detail.rating = createmod_rating(raw.rating);
    detail.rating_count = raw.rating_count;
    detail.comment_count = raw.comment_count;
    if (!raw.name.empty()) detail.web_url = createmod_schematic_link(endpoints, raw.name);
    detail.formats = {"nbt"};
    detail.supports_views = true;
    // Moved only now because the featured picture and the gallery above build their addresses from
    // it.
    detail.id = std::move(raw.id);
    detail.name = std::move(raw.name);
    return detail;
}

// The schematic's page on the createmod site as text; none on any failure, which only costs
// the detail the page's contributions.
std::optional<std::string> createmod_page(const platform::Endpoints& endpoints,
                                          std::string_view name) {
    const auto url = createmod_schematic_link(endpoints, name);
    if (!url) return std::nullopt;
    const platform::HttpClient client = build_schematic_http_client();
    platform::HttpRequest request;
    request.url = *url;
    auto response = send_capped(client, request, *url);
    // No answer and an unsuccessful status are treated alike: the caller skips read_page and keeps
    // the detail built from the object.
    if (!response || !platform::is_success_status(response->status)) return std::nullopt;
    return decode_text_body(response->body, response->header("Content-Type"));
}

// Scans the page text twice, once for mod chips and once for version rows. Neither scan fails: a
// page without matches leaves the detail as it was.
void read_page(const platform::Endpoints& endpoints, std::string_view page,
               SchematicDetail& detail) {
    std::vector<SchematicRequiredMod> mods;
    re2::StringPiece input(page.data(), page.size());
    std::string id, image, text;
    // Each match moves `input` past itself, which is what ends the loop, and overwrites the three
    // strings, so they are decoded into a new record at once.
    while (re2::RE2::FindAndConsume(&input, required_mod_regex(), &id, &image, &text)) {
        SchematicRequiredMod mod;
        // Captures are raw HTML, so entities are decoded before use: "&amp;" in a picture source
        // becomes "&". The link below is built from the decoded id.
        mod.id = decode_html_entities(id);
        mod.name = decode_html_entities(text);
        mod.image_url = decode_html_entities(image);
        mod.web_url = createmod_mod_link(endpoints, mod.id);
        mods.push_back(std::move(mod));
    }
    // The page's chips replace the list made from the object's ids instead of joining it, so no
    // mod appears twice; with no chips the earlier list stays.
    if (!mods.empty()) detail.required_mod_details = std::move(mods);

    // The first scan has consumed `input`, so it is set back to the whole page; version rows above
    // the last mod chip would be missed otherwise.
    input = re2::StringPiece(page.data(), page.size());
    std::string version, date, changes;
    while (re2::RE2::FindAndConsume(&input, version_history_regex(), &version, &date, &changes)) {
        detail.version_history.push_back(SchematicVersionHistory{decode_html_entities(version),
                                                                 decode_html_entities(date),
                                                                 decode_html_entities(changes)});
    }
}

}  // namespace

// A function-local static is initialised once even when several threads arrive together, and
// matching on a const RE2 is thread-safe, so the reference can be shared freely.
const re2::RE2& required_mod_regex() {
    static const re2::RE2 regex(with_unicode_spaces(kRequiredModPattern));
    return regex;
}

const re2::RE2& version_history_regex() {
    static const re2::RE2 regex(with_unicode_spaces(kVersionHistoryPattern));
    return regex;
}

CoreResult<SchematicDetail> fetch_createmod_detail(const platform::Endpoints& endpoints,
                                                   const std::string& name) {
    // Checked and turned into a path segment before any request, so a name that is refused costs
    // no network traffic.
    auto segment = path_segment(name);
    if (!segment) return std::unexpected(std::move(segment.error()));
    auto address = createmod_api_address(endpoints, "/api/schematics/" + *segment);
    if (!address) return std::unexpected(std::move(address.error()));

    const platform::HttpClient client = build_schematic_http_client();
    platform::HttpRequest request;
    request.url = *address;
    request.headers = {{"Accept", "application/json"}};
    auto response = send_capped(client, request, *address);
    if (!response)
        return std::unexpected(unanswered(std::move(response.error()), *address, *address));
    if (!platform::is_success_status(response->status))
        return std::unexpected(
            CoreError::remote(status_failure(*address, response->status, response->body)));

    auto raw = read_raw_schematic(response->body);
    // An object that does not decode ends the call here, before the site's page is requested.
    if (!raw) return std::unexpected(decode_failure(*address, raw.error().to_string()));
    SchematicDetail detail = detail_of_object(endpoints, std::move(*raw));

    // The page asked for by the name the caller gave, which the object's may differ from.
    if (const auto page = createmod_page(endpoints, name)) read_page(endpoints, *page, detail);
    return detail;
}

// The common last step of both roads. It overwrites whatever provider the detail held with the one
// asked for, so the result matches the caller's request.
SchematicDetail finish_schematic_detail(const platform::Endpoints& endpoints,
                                        const std::string& provider, SchematicDetail detail) {
    detail.provider = provider;
    if (detail.featured_image)
        detail.featured_image = cache_asset_url(endpoints, provider, *detail.featured_image);
    for (std::string& picture : detail.gallery)
        picture = cache_asset_url(endpoints, provider, picture);
    // Fills in only an empty list, for instance when a scraped page named no format; formats that
    // were found stay untouched.
    if (detail.formats.empty()) detail.formats = provider_native_formats(provider);
    return detail;
}

CoreResult<SchematicDetail> fetch_schematic_detail(const platform::Endpoints& endpoints,
                                                   const std::string& provider,
                                                   const std::string& name) {
    // createmod is handled before the provider service is asked and never falls back to the
    // scraper: an error from its mirror goes straight to the caller.
    if (provider == kCreatemod) {
        auto detail = fetch_createmod_detail(endpoints, name);
        if (!detail) return std::unexpected(std::move(detail.error()));
        return finish_schematic_detail(endpoints, provider, std::move(*detail));
    }

    auto segment = path_segment(name);
    if (!segment) return std::unexpected(std::move(segment.error()));
    // Three outcomes: an error, which is returned; a reply, which is decoded; or success without a
    // reply, which leads to the scraper.
    auto reply = ask_provider_service(endpoints, provider, "schematics/" + *segment);
    if (!reply) return std::unexpected(std::move(reply.error()));
    // The scraper gets the name as the caller gave it, not the path segment, and applies its own
    // check to it.
    auto detail = *reply ? decode_reply(**reply, read_schematic_detail)
                         : scrape_provider_detail(endpoints, provider, name);
    if (!detail) return std::unexpected(std::move(detail.error()));
    return finish_schematic_detail(endpoints, provider, std::move(*detail));
}

}  // namespace vexora
