/*
 * Collects the choices offered by the search filters for one project type. modrinth_filter_options
 * answers from the cache when it can; otherwise it fetches three tag lists one after another, adds
 * the fixed licenses and sort orders, and stores the result. A list that fails to arrive comes
 * back empty from its helper, so one failed request does not cost the others.
 */
#include <algorithm>

#include "modplatform/client/answer_cache.hpp"
#include "modplatform/modrinth/api_request.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/records/game_versions.hpp"
#include "platform/http_status.hpp"

namespace modplatform {

namespace {

using namespace modrinth_detail;

// The tag list's answer read by `decode`; nothing on any failure, which leaves its list empty.
template <class Decode>
auto fetch_tags(const ModrinthClient& client, std::string_view path, Decode decode)
    -> std::optional<typename decltype(decode(std::string_view{}))::value_type> {
    auto response = get(client, api_url(client, path));
    if (!response || !platform::is_success_status(response->status)) return std::nullopt;
    auto tags = decode(response->body);
    if (!tags) return std::nullopt;
    return std::move(*tags);
}

std::vector<FilterCategory> categories_of(const ModrinthClient& client,
                                          const std::string& project_type) {
    std::vector<FilterCategory> out;
    auto tags = fetch_tags(client, "/v2/tag/category", modrinth::deserialize_ApiCategoryTags);
    if (!tags) return out;
    for (auto& tag : *tags) {
        // The service's answer covers several project types, so the selection is made here: for
        // "mod", a tag of type "modpack" is skipped.
        if (tag.project_type != project_type) continue;
        std::optional<std::string> icon;
        if (!tag.icon.empty()) icon = std::move(tag.icon);
        // The name fills the first two fields and is therefore copied, while the icon is moved; an
        // empty icon text has become no icon.
        out.push_back(FilterCategory{tag.name, tag.name, std::move(icon)});
    }
    return out;
}

std::vector<std::string> loaders_of(const ModrinthClient& client, const std::string& project_type) {
    std::vector<std::string> out;
    auto tags = fetch_tags(client, "/v2/tag/loader", modrinth::deserialize_ApiLoaderTags);
    if (!tags) return out;
    for (auto& tag : *tags) {
        const auto& types = tag.supported_project_types;
        // A loader names a list of project types, so this is a membership test: one listing "mod"
        // and "modpack" is offered for both.
        if (std::find(types.begin(), types.end(), project_type) != types.end()) {
            out.push_back(std::move(tag.name));
        }
    }
    return out;
}

// Takes no project type: the same versions are offered for each, and those not marked "release"
// are left out.
std::vector<std::string> release_versions(const ModrinthClient& client) {
    std::vector<std::string> out;
    auto tags =
        fetch_tags(client, "/v2/tag/game_version", modrinth::deserialize_ApiGameVersionTags);
    if (!tags) return out;
    for (auto& tag : *tags) {
        if (tag.version_type == "release") out.push_back(std::move(tag.version));
    }
    // Puts the list in the launcher's own version order, whatever order the service answered in.
    sort_game_versions(out);
    return out;
}

// Needs no request, so the licenses are filled in even when the service cannot be reached. Each id
// also serves as its display name.
std::vector<FilterCategory> fixed_licenses() {
    std::vector<FilterCategory> out;
    for (const char* id : {"MIT", "Apache-2.0", "GPL-3.0-or-later", "LGPL-3.0-or-later", "MPL-2.0",
                           "BSD-3-Clause", "Unlicense", "CC0-1.0"}) {
        out.push_back(FilterCategory{id, id, std::nullopt});
    }
    return out;
}

}  // namespace

FilterOptions modrinth_filter_options(const ModrinthClient& client,
                                      const std::string& project_type) {
    // The project type is part of the key because categories and loaders depend on it: "mod" is
    // stored under "filteropts-v2-mod". Changing the prefix leaves entries written under the old
    // one unread.
    const std::string key = "filteropts-v2-" + project_type;
    if (auto cached = read_cache_entry(client.cache_dir, key, kModrinthCacheSuffix)) {
        // An entry that no longer decodes is treated like a missing one: the lists are fetched
        // again and a stored result goes under the same key.
        if (auto options = deserialize_FilterOptions(*cached)) return std::move(*options);
    }
    FilterOptions options;
    options.categories = categories_of(client, project_type);
    options.loaders = loaders_of(client, project_type);
    options.game_versions = release_versions(client);
    options.licenses = fixed_licenses();
    options.sorts = {"relevance", "downloads", "follows", "newest", "updated"};
    options.supports_environment = true;
    options.supports_advanced_facets = true;
    // Both empty most likely means the service was not reached: the next call asks again.
    if (!options.categories.empty() || !options.game_versions.empty()) {
        write_cache_entry(client.cache_dir, key, kModrinthCacheSuffix,
                          serialize_FilterOptions(options));
    }
    return options;
}

}  // namespace modplatform
