/*
 * Builds the addresses that the schematic web code requests or hands to the front end. Configured
 * base addresses come from the endpoints, the cache service's base from schematic_cache_base, and
 * the other functions add paths and queries to them. Functions that build a request return an
 * error when a part is missing, while links and pictures fall back to no link or to the address
 * they were given. Nothing is stored or sent here.
 */
#include "vexora-core/schematic_web/site_addresses.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>

#include "vexora-core/schematic/schematic_cache.hpp"

namespace vexora {
namespace {

// Lets unique_ptr release the libcurl handle on every return path of absolute_address.
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The text as an absolute address in libcurl's normal form, when it parses as one.
std::optional<std::string> absolute_address(const std::string& text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // With no flags set, libcurl does not guess a scheme, so text without one, such as
    // "host/path", gives no result.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* full = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK) return std::nullopt;
    // libcurl allocates the string it hands out, so it is copied and then released with curl_free,
    // not with free or delete.
    std::string result(full);
    curl_free(full);
    return result;
}

// Joins base, path and encoded text without adding a slash, so `path` has to bring its own at both
// ends, as "/schematics/" does.
std::optional<std::string> site_link(const platform::Endpoints& endpoints, std::string_view path,
                                     std::string_view text) {
    const std::string& base = site_address(endpoints, SchematicSite::Createmod);
    if (base.empty()) return std::nullopt;
    auto segment = platform::encode_path_segment(text);
    if (!segment) return std::nullopt;
    return fmt::format("{}{}{}", base, path, *segment);
}

}  // namespace

std::string_view site_endpoint_name(SchematicSite site) {
    switch (site) {
        case SchematicSite::Createmod:
            return "createmod_site";
        case SchematicSite::Abfielder:
            return "abfielder_site";
        case SchematicSite::MinecraftSchematics:
            return "minecraft_schematics_site";
        case SchematicSite::MinecraftSchematicsPictures:
            return "minecraft_schematics_pictures";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that a
    // compiler can warn when a new site is not handled.
    return "createmod_site";
}

// The result refers to a member of `endpoints` and is valid only as long as that object lives and
// is not changed.
const std::string& site_address(const platform::Endpoints& endpoints, SchematicSite site) {
    switch (site) {
        case SchematicSite::Createmod:
            return endpoints.createmod_site;
        case SchematicSite::Abfielder:
            return endpoints.abfielder_site;
        case SchematicSite::MinecraftSchematics:
            return endpoints.minecraft_schematics_site;
        case SchematicSite::MinecraftSchematicsPictures:
            return endpoints.minecraft_schematics_pictures;
    }
    return endpoints.createmod_site;
}

// Returns a copy, unlike site_address, so callers can keep it or add to it.
CoreResult<std::string> require_site_base(const platform::Endpoints& endpoints,
                                          SchematicSite site) {
    const std::string& base = site_address(endpoints, site);
    if (base.empty())
        return std::unexpected(CoreError::remote(
            fmt::format("no address is configured for {}", site_endpoint_name(site))));
    return base;
}

// Only builds the error. Callers decide when a provider counts as unknown.
CoreError unknown_schematic_provider(std::string_view provider) {
    return CoreError::remote(fmt::format("unknown schematic provider {}", provider));
}

std::optional<SchematicSite> scraped_site(std::string_view provider) {
    if (provider == "abfielder") return SchematicSite::Abfielder;
    if (provider == "minecraft-schematics") return SchematicSite::MinecraftSchematics;
    return std::nullopt;
}

CoreResult<std::string> path_segment(std::string_view text) {
    auto segment = platform::encode_path_segment(text);
    if (!segment)
        return std::unexpected(CoreError::remote(fmt::format("invalid path segment '{}'", text)));
    return std::move(*segment);
}

// The base is checked before the provider id, so when both are bad the error is about the base.
CoreResult<std::string> provider_address(const platform::Endpoints& endpoints,
                                         std::string_view provider, std::string_view rest) {
    auto base = schematic_cache_base(endpoints);
    if (!base) return std::unexpected(std::move(base.error()));
    auto id = path_segment(provider);
    if (!id) return std::unexpected(std::move(id.error()));
    return fmt::format("{}/providers/{}/{}", *base, *id, rest);
}

CoreResult<std::string> createmod_api_address(const platform::Endpoints& endpoints,
                                              std::string_view path) {
    auto base = schematic_cache_base(endpoints);
    if (!base) return std::unexpected(std::move(base.error()));
    // No slash is put between the two, so `path` has to start with one.
    return *base + std::string(path);
}

std::optional<std::string> createmod_mod_link(const platform::Endpoints& endpoints,
                                              std::string_view mod_id) {
    // A link the user follows, never a request of ours: the identifier stays as it is written.
    const std::string& site = site_address(endpoints, SchematicSite::Createmod);
    if (site.empty()) return std::nullopt;
    return fmt::format("{}/mods/{}", site, mod_id);
}

std::optional<std::string> createmod_schematic_link(const platform::Endpoints& endpoints,
                                                    std::string_view name) {
    return site_link(endpoints, "/schematics/", name);
}

// Never fails: each step that cannot be done gives back the picture's own address, so a card keeps
// a usable value even without a cache service.
std::string cache_asset_url(const platform::Endpoints& endpoints, std::string_view provider,
                            const std::string& url) {
    if (url.empty() || provider == "createmod") return url;
    auto base = schematic_cache_base(endpoints);
    if (!base) return url;
    // Without this test a picture already on the service would be wrapped in a second asset
    // address.
    if (url.starts_with(*base)) return url;
    auto address = provider_address(endpoints, provider, "asset");
    if (!address) return url;
    // The address is brought to normal form before the query is added, so the picture's address
    // reaches the result only as the encoded value of "url".
    auto parsed = absolute_address(*address);
    if (!parsed) return url;
    return platform::with_query(std::move(*parsed), {{"url", url}});
}

std::string join_site_url(std::string_view base, std::string_view href) {
    // Absolute links are returned before any trimming, so their slashes stay as the page wrote
    // them.
    if (href.starts_with("http://") || href.starts_with("https://")) return std::string(href);
    while (base.ends_with('/')) base.remove_suffix(1);
    while (href.starts_with('/')) href.remove_prefix(1);
    // All slashes at the joint were removed above and one is put back: "site/" with "/a/b" gives
    // "site/a/b", and an empty href gives "site/".
    return fmt::format("{}/{}", base, href);
}

std::string append_query_pairs(std::string address, const platform::QueryPairs& pairs) {
    return platform::with_query(std::move(address), pairs);
}

}  // namespace vexora
