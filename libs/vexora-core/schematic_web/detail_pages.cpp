/*
 * Reads a schematic's detail out of a provider's HTML page, for the two sites that scraped_site
 * tells apart. The id is checked, the page address built, the page fetched and parsed, and a base
 * detail filled from the id; a reader for that site then overwrites what the page supplies. One
 * reader relies mostly on the page's JSON-LD product data, the other on table rows and headings. A
 * refused id, an unknown provider, a failed fetch, an unreadable page or paid content ends in an
 * error, while a value missing from the page only leaves its field at a default.
 */
#include "vexora-core/schematic_web/detail_pages.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <re2/re2.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "html/ascii.hpp"
#include "html/document.hpp"
#include "html/selector.hpp"
#include "html/serialize.hpp"
#include "html/text.hpp"
#include "html/walk.hpp"
#include "json/value.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/schematic_web/detail_values.hpp"
#include "vexora-core/schematic_web/listing_scraper.hpp"
#include "vexora-core/schematic_web/page_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

constexpr std::uint64_t kDetailPageMaxAge = 604'800;  // seven days
// Counted in bytes, which equal characters here because is_valid_id admits ASCII only.
constexpr std::size_t kMaxIdLength = 120;

// The fixed selectors compile; each is built once and shared by every thread.
const html::Selector& json_ld_scripts() {
    static const html::Selector s = *html::Selector::compile("script[type='application/ld+json']");
    return s;
}
const html::Selector& first_heading() {
    static const html::Selector s = *html::Selector::compile("h1");
    return s;
}
const html::Selector& pictures_with_source() {
    static const html::Selector s = *html::Selector::compile("img[src]");
    return s;
}
const html::Selector& user_links() {
    static const html::Selector s = *html::Selector::compile("a[href*='/user/']");
    return s;
}
const html::Selector& section_headings() {
    static const html::Selector s = *html::Selector::compile("h2,h3");
    return s;
}
const html::Selector& table_rows() {
    static const html::Selector s = *html::Selector::compile("tr");
    return s;
}

// A run of digits (any script's, as scraped text may hold) and thousands separators.
const re2::RE2& digit_run() {
    static const re2::RE2 regex(R"([\p{Nd},]+)");
    return regex;
}

// The id goes into the page address unescaped, so only letters, digits, "-" and "_" pass. A slash,
// "?", "&" or "%" could change which address is asked for. The ranges are spelled out to stay
// independent of the locale.
bool is_valid_id(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    return std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

std::string trimmed(std::string_view text) {
    return std::string(platform::trim_unicode_space(text));
}

// Lets unique_ptr free the curl handle on every early return of gallery_image_url.
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The member a JSON pointer ("/brand/name") names; nullptr when it names nothing.
const json::Value* at_pointer(const json::Value& root, std::string_view pointer) {
    // Walks one token per round. For "/brand/name" the first round takes "brand" and leaves
    // "/name", the second takes "name" and leaves nothing, which ends the loop. An empty pointer
    // names the root itself.
    const json::Value* value = &root;
    while (!pointer.empty()) {
        if (!pointer.starts_with('/')) return nullptr;
        pointer.remove_prefix(1);
        const std::size_t end = pointer.find('/');
        std::string token(pointer.substr(0, end));
        pointer = end == std::string_view::npos ? std::string_view{} : pointer.substr(end);
        // Undoes the pointer escapes, "~1" for "/" and "~0" for "~". The search resumes after the
        // replaced character, so "~01" becomes "~1" and is not decoded a second time into "/". A
        // "~" followed by anything else makes the pointer name nothing.
        for (std::size_t at = token.find('~'); at != std::string::npos;
             at = token.find('~', at + 1)) {
            if (at + 1 >= token.size() || (token[at + 1] != '0' && token[at + 1] != '1'))
                return nullptr;
            token.replace(at, 2, token[at + 1] == '0' ? "~" : "/");
        }
        if (value->kind() == json::Value::Kind::Object) {
            value = value->find(token);
        } else if (value->kind() == json::Value::Kind::Array) {
            std::size_t index = 0;
            const char* last = token.data() + token.size();
            const auto [ptr, ec] = std::from_chars(token.data(), last, index);
            // An array index must be plain digits without a leading zero: "0" and "12" pass, while
            // "01", "-1" and the empty token do not. The bounds check on the next line keeps the
            // access below valid.
            const bool canonical = !token.empty() && (token == "0" || token.front() != '0');
            if (ec != std::errc() || ptr != last || !canonical || index >= value->items().size())
                return nullptr;
            value = &value->items()[index];
        } else {
            return nullptr;
        }
        if (value == nullptr) return nullptr;
    }
    return value;
}

std::optional<std::string> string_at(const json::Value& product, std::string_view pointer) {
    const json::Value* value = at_pointer(product, pointer);
    if (value == nullptr || value->kind() != json::Value::Kind::String) return std::nullopt;
    return value->as_string();
}

// The first JSON-LD block that reads as a Product object.
std::optional<json::Value> product_data(html::Node root) {
    // Blocks are tried in page order, and one that is not valid JSON, not an object or of another
    // type is skipped instead of ending the search, since a page may carry several.
    for (const html::Node script : html::select_all(root, json_ld_scripts())) {
        std::string text;
        // The script's text is gathered from all its text nodes, because the JSON has to be parsed
        // as one piece.
        html::for_each_descendant(script, [&](html::Node node) {
            if (node.is_text()) text.append(node.text());
        });
        auto value = json::parse_value(text);
        if (!value || value->kind() != json::Value::Kind::Object) continue;
        const json::Value* type = value->find("@type");
        if (type != nullptr && type->kind() == json::Value::Kind::String &&
            type->as_string() == "Product")
            return std::move(*value);
    }
    return std::nullopt;
}

// Product data comes first and the page's visible content fills in the rest. Without a product
// block, the values from scraped_detail_base stay, and the formats and gallery are still read.
void read_abfielder(html::Node root, const std::string& page_address, SchematicDetail& detail) {
    if (const auto product = product_data(root)) {
        if (auto name = string_at(*product, "/name")) detail.title = std::move(*name);
        const auto description = string_at(*product, "/description");
        // One source text serves both fields; a missing description leaves both empty.
        detail.description_html = description.value_or("");
        detail.excerpt = description.value_or("");
        detail.featured_image = string_at(*product, "/image");
        detail.author = string_at(*product, "/brand/name");
        detail.uploaded_at = string_at(*product, "/datePublished").value_or("");
        // A counter that is absent or does not read as an integer counts as 0 downloads.
        detail.downloads =
            json_int64_or_zero(at_pointer(*product, "/interactionStatistic/userInteractionCount"));
    }

    // scraped_detail_base sets title and name to the same id, so equality means that no better
    // title was found yet; only then is the first h1 used.
    if (detail.title == detail.name) {
        if (const auto heading = html::select_first(root, first_heading()))
            detail.title = html::element_text(*heading);
    }

    // Formats are recognised by their extension anywhere in the page's text, in any letter case.
    // If none is found the list stays empty, and finish_schematic_detail later supplies the
    // provider's own formats.
    const std::string text = html::ascii_lower(html::element_text(root));
    for (const std::string_view format : {"litematic", "schem", "mcstructure"}) {
        if (text.find(fmt::format(".{}", format)) != std::string::npos)
            detail.formats.emplace_back(format);
    }
    // std::unique drops only neighbouring repeats, so the list has to be sorted first.
    std::ranges::sort(detail.formats);
    detail.formats.erase(std::unique(detail.formats.begin(), detail.formats.end()),
                         detail.formats.end());

    for (const html::Node picture : html::select_all(root, pictures_with_source())) {
        // Dereferencing the attribute is sound because the selector matches only images that have
        // a src. Pictures that gallery_image_url turns down are left out.
        if (auto url = gallery_image_url(*picture.attribute("src"), page_address))
            detail.gallery.push_back(std::move(*url));
    }
}

// The picture links of a minecraft-schematics page: on its picture host, under /pictures/.
std::vector<std::string> picture_links(const platform::Endpoints& endpoints, html::Node root) {
    std::string_view host = site_address(endpoints, SchematicSite::MinecraftSchematicsPictures);
    // Without a configured host no link can be told to be one of its pictures.
    if (host.empty()) return {};
    // Drops everything up to and including "://", so that the selector matches links to the host
    // whatever scheme they are written with.
    if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos)
        host.remove_prefix(scheme + 3);
    // Compiled on each call and checked, unlike the fixed selectors above, because the host comes
    // from the endpoints and might not form a valid selector.
    const auto selector = html::Selector::compile(fmt::format("a[href*='{}/pictures/']", host));
    if (!selector) return {};
    std::vector<std::string> links;
    for (const html::Node link : html::select_all(root, *selector))
        links.emplace_back(*link.attribute("href"));
    return links;
}

// The first non-empty element after a heading that reads "description".
void read_description(html::Node root, SchematicDetail& detail) {
    for (const html::Node heading : html::select_all(root, section_headings())) {
        // The heading's whole text must be the word, in any letter case; "Description of the
        // build" does not count.
        if (!html::ascii_iequals(html::element_text(heading), "description")) continue;
        // Siblings include text nodes, which are skipped, as are elements without text, such as
        // one holding only a picture. If nothing is left after this heading, the search goes on
        // with the next matching one.
        for (auto sibling = heading.next_sibling(); sibling; sibling = sibling->next_sibling()) {
            if (!sibling->is_element()) continue;
            std::string text = html::element_text(*sibling);
            if (text.empty()) continue;
            // The HTML keeps the markup inside the element, while the excerpt keeps its plain
            // text. The text is moved last, after the emptiness test.
            detail.description_html = html::inner_html(*sibling);
            detail.excerpt = std::move(text);
            return;
        }
    }
}

// Reads the first run of digits and commas: "1,234 times" matches "1,234", loses its comma and
// gives 1234. A row without such a run, the empty one included, gives 0.
std::int64_t download_count(std::string_view row) {
    re2::StringPiece match;
    if (!digit_run().Match(re2::StringPiece(row.data(), row.size()), 0, row.size(),
                           re2::RE2::UNANCHORED, &match, 1))
        return 0;
    std::string digits(match.data(), match.size());
    std::erase(digits, ',');
    std::int64_t value = 0;
    const char* last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), last, value);
    // from_chars reads ASCII digits only, so a run that holds another script's digits gives 0, as
    // does a count too large for 64 bits.
    return ec == std::errc() && ptr == last ? value : 0;
}

void read_minecraft_schematics(const platform::Endpoints& endpoints, html::Node root,
                               SchematicDetail& detail) {
    if (const auto heading = html::select_first(root, first_heading()))
        detail.title = html::element_text(*heading);
    if (const auto user = html::select_first(root, user_links())) {
        std::string name = html::element_text(*user);
        // An empty link text must not replace the unset author with an empty name.
        if (!name.empty()) detail.author = std::move(name);
    }
    detail.uploaded_at = table_row_value(root, "Posted on");

    const std::string row = table_row_value(root, "File Format");
    // A view into `row`, which therefore has to outlive it. ".Schematic" loses its leading dot and
    // is lowercased to "schematic"; an empty row leaves the formats for the finishing step to
    // fill.
    std::string_view format_row = row;
    while (format_row.starts_with('.')) format_row.remove_prefix(1);
    if (!format_row.empty()) detail.formats = {html::ascii_lower(format_row)};

    detail.gallery = picture_links(endpoints, root);
    // Copied, not moved, so the first picture is both the featured one and part of the gallery.
    if (!detail.gallery.empty()) detail.featured_image = detail.gallery.front();

    read_description(root, detail);

    // The page gives at most one category and one theme, so each becomes a list of one; an empty
    // value leaves the list empty instead of adding a blank entry.
    if (std::string category = table_row_value(root, "Category"); !category.empty())
        detail.categories = {std::move(category)};
    if (std::string theme = table_row_value(root, "Theme"); !theme.empty())
        detail.tags = {std::move(theme)};
    detail.downloads = download_count(table_row_value(root, "Download(s)"));
}

}  // namespace

CoreResult<SchematicDetail> scrape_provider_detail(const platform::Endpoints& endpoints,
                                                   const std::string& provider,
                                                   const std::string& id) {
    // First of all the checks, because the id is formatted into the address below as it stands.
    if (!is_valid_id(id)) return std::unexpected(CoreError::remote("invalid schematic id"));
    const std::optional<SchematicSite> site = scraped_site(provider);
    if (!site) return std::unexpected(unknown_schematic_provider(provider));
    auto base = require_site_base(endpoints, *site);
    if (!base) return std::unexpected(std::move(base.error()));
    const std::string address = *site == SchematicSite::Abfielder
                                    ? fmt::format("{}/Products/ProductDetails.php?id={}", *base, id)
                                    : fmt::format("{}/schematic/{}/", *base, id);

    auto page = fetch_provider_page(address, kDetailPageMaxAge);
    if (!page) return std::unexpected(std::move(page.error()));
    // Parsed before the paid-content check, so that a page past the parser's budget is
    // reported as such rather than as paid.
    const auto document = html::parse_document(*page);
    if (!document)
        return std::unexpected(
            CoreError::remote(fmt::format("{}: page too complex to read", address)));
    // Applies to this site only and reads the raw page text, not the parsed document.
    if (*site == SchematicSite::MinecraftSchematics && is_paid_content_page(*page))
        return std::unexpected(
            CoreError::remote("non-free Minecraft schematic is not available in VEXORANE"));

    // The base has to be filled before either reader runs: they overwrite only part of it, and
    // read_abfielder compares title with name to see whether a title was found.
    SchematicDetail detail = scraped_detail_base(provider, id, address);
    if (*site == SchematicSite::Abfielder) {
        read_abfielder(document->root(), address, detail);
    } else {
        read_minecraft_schematics(endpoints, document->root(), detail);
    }
    return detail;
}

SchematicDetail scraped_detail_base(const std::string& provider, const std::string& id,
                                    const std::string& page_address) {
    SchematicDetail detail;
    detail.provider = provider;
    detail.id = id;
    detail.name = id;
    detail.title = id;
    detail.web_url = page_address;
    detail.supports_views = false;
    return detail;
}

std::string table_row_value(html::Node page, std::string_view label) {
    const std::string lower_label = html::ascii_lower(label);
    for (const html::Node row : html::select_all(page, table_rows())) {
        const std::string text = html::element_text(row);
        // Only the start of a row's text is compared, so the label cell and the value cell are
        // read as one string.
        if (!html::ascii_lower(text).starts_with(lower_label)) continue;
        // Lowercasing ASCII keeps the length, so the label's size is also where the value starts
        // in the original text. For "Category: Castles" this leaves ": Castles", then " Castles"
        // without the colon, and "Castles" after the last trim.
        std::string_view value =
            platform::trim_unicode_space(std::string_view(text).substr(label.size()));
        while (value.starts_with(':')) value.remove_prefix(1);
        // The first matching row decides, even when its value is empty. The result is a copy,
        // since `value` points into the local `text`.
        return trimmed(value);
    }
    return {};
}

// Filters by parts of the source path, then resolves it against the page's address. A source such
// as "UploadedImages/a.png" on a page under /Products/ becomes a full address ending in
// "/Products/UploadedImages/a.png".
std::optional<std::string> gallery_image_url(std::string_view src, std::string_view page_address) {
    if (src.find("UploadedImages") == std::string_view::npos ||
        src.find("/320/") != std::string_view::npos)
        return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return std::nullopt;
    // curl needs null-terminated text, which a string_view does not promise, hence the copies. The
    // page address must be set first, as the base for the reference.
    const std::string page(page_address);
    if (curl_url_set(url.get(), CURLUPART_URL, page.c_str(), 0) != CURLUE_OK) return std::nullopt;
    // Setting a relative reference on a parsed address resolves it against that address.
    const std::string reference(src);
    if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
    // curl allocates the text and the caller owns it, so it is copied and then released with
    // curl_free.
    std::string resolved(text);
    curl_free(text);
    return resolved;
}

}  // namespace vexora
