#pragma once
// Addresses of the schematic web sources: the providers' sites, the cache service's provider
// addresses and createmod API mirror, the picture addresses handed to the front end, and the
// links found on scraped pages.

#include <optional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "platform/url_encoding.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

enum class SchematicSite { Createmod, Abfielder, MinecraftSchematics, MinecraftSchematicsPictures };

// The endpoint name of the site: "createmod_site", "abfielder_site",
// "minecraft_schematics_site", "minecraft_schematics_pictures".
std::string_view site_endpoint_name(SchematicSite site);

// The site's base address as configured; empty when nothing names one.
const std::string& site_address(const platform::Endpoints& endpoints, SchematicSite site);

// The site's base address for a request: Remote "no address is configured for {name}" when
// it is empty, so nothing is sent to an address built on nothing.
CoreResult<std::string> require_site_base(const platform::Endpoints& endpoints, SchematicSite site);

// Remote "unknown schematic provider {}": a rate-limited provider without a site of its own.
CoreError unknown_schematic_provider(std::string_view provider);

// The scraped site of a provider id ("abfielder", "minecraft-schematics"); none for others.
std::optional<SchematicSite> scraped_site(std::string_view provider);

// Outside text as one path segment of a request: percent-encoded so that it cannot name
// another path; "." and ".." fail with Remote "invalid path segment '{}'".
CoreResult<std::string> path_segment(std::string_view text);

// "{base}/providers/{provider}/{rest}" on the cache service's base address, the provider id
// as one path segment; `rest` is appended as given (its names already made segments).
CoreResult<std::string> provider_address(const platform::Endpoints& endpoints,
                                         std::string_view provider, std::string_view rest);

// The cache service's base address followed directly by `path` ("/api/...").
CoreResult<std::string> createmod_api_address(const platform::Endpoints& endpoints,
                                              std::string_view path);

// Links to the createmod site: "{site}/mods/{id}" with the id as written, and
// "{site}/schematics/{name}" with the name as one path segment, as the page request sends it.
// None when the site has no address, or the name is "." or "..".
std::optional<std::string> createmod_mod_link(const platform::Endpoints& endpoints,
                                              std::string_view mod_id);
std::optional<std::string> createmod_schematic_link(const platform::Endpoints& endpoints,
                                                    std::string_view name);

// The address under which the front end loads a picture of a scraped provider through the
// cache service: "{base}/providers/{provider}/asset?url={url}". `url` itself when it is
// empty, the provider is "createmod", it already lies on the service, or no service address
// can be formed.
std::string cache_asset_url(const platform::Endpoints& endpoints, std::string_view provider,
                            const std::string& url);

// A link of a provider's page made absolute: `href` itself when it starts with "http://" or
// "https://" (lower case), else `base` and `href` joined by exactly one "/".
std::string join_site_url(std::string_view base, std::string_view href);

// `address` with the pairs appended as a form-urlencoded query; an empty list adds nothing.
// Form bodies of POST requests are platform::form_urlencoded of the same pairs.
std::string append_query_pairs(std::string address, const platform::QueryPairs& pairs);

}  // namespace vexora
