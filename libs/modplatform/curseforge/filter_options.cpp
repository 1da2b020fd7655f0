/*
 * Gathers what the search filters can offer for one project kind. A readable cache entry is
 * returned at once; otherwise categories and game versions are fetched one after the other and
 * joined with fixed loader and sort lists. Both fetch helpers turn a failed request into an empty
 * list, so the caller always gets a usable value. Whether the result is cached depends on the
 * categories alone.
 */
#include "modplatform/client/answer_cache.hpp"
#include "modplatform/curseforge/class_ids.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/records/game_versions.hpp"

namespace modplatform {

namespace {

constexpr std::string_view kGameId = "432";

// A failed request and an answer without categories look alike to the caller: both give an empty
// list. For kind "shader" the query carries classId "6552".
std::vector<FilterCategory> fetch_categories(const CurseforgeClient& client,
                                             std::string_view kind) {
    const platform::QueryPairs query{{"gameId", std::string(kGameId)},
                                     {"classId", std::string(curseforge_class_id(kind))}};
    auto answer = curseforge_get<curseforge::DataWrap<std::vector<curseforge::ApiCategory>>>(
        client, curseforge_api_base(client) + "/categories", query,
        curseforge::deserialize_CategoriesAnswer);
    std::vector<FilterCategory> categories;
    if (!answer) return categories;
    for (auto& category : answer->data) {
        categories.push_back(FilterCategory{std::to_string(category.id), std::move(category.name),
                                            std::move(category.icon_url)});
    }
    return categories;
}

// Asks for versions without a query, so the list does not depend on the project kind.
std::vector<std::string> fetch_game_versions(const CurseforgeClient& client) {
    auto answer = curseforge_get<curseforge::DataWrap<std::vector<curseforge::ApiMcVersion>>>(
        client, curseforge_api_base(client) + "/minecraft/version", {},
        curseforge::deserialize_GameVersionsAnswer);
    std::vector<std::string> versions;
    if (!answer) return versions;
    for (auto& entry : answer->data) {
        const std::string& text = entry.version_string;
        // Keeps only entries that start with a digit: "1.20.1" stays, an entry starting with a
        // letter is dropped, and so is an empty one. The emptiness test must come first, since
        // front() needs at least one character.
        if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
            versions.push_back(std::move(entry.version_string));
        }
    }
    sort_game_versions(versions);
    return versions;
}

}  // namespace

FilterOptions curseforge_filter_options(const CurseforgeClient& client, const std::string& kind) {
    // The kind is part of the key, as categories differ between kinds.
    const std::string key = "filteropts-v2-" + kind;
    if (auto cached = read_cache_entry(client.cache_dir, key, kCurseforgeCacheSuffix)) {
        // An entry that does not decode counts as a miss and leads to a new fetch.
        if (auto options = deserialize_FilterOptions(*cached)) return std::move(*options);
    }
    FilterOptions options;
    options.categories = fetch_categories(client, kind);
    options.game_versions = fetch_game_versions(client);
    options.loaders = {"Forge", "NeoForge", "Fabric", "Quilt", "LiteLoader"};
    // The search matches these names exactly; "relevance" gets its default sort field.
    options.sorts = {"relevance", "downloads", "updated", "newest"};
    options.supports_environment = false;
    options.supports_advanced_facets = false;
    // Without categories the fetch most likely failed: the next call tries again.
    if (!options.categories.empty()) {
        write_cache_entry(client.cache_dir, key, kCurseforgeCacheSuffix,
                          serialize_FilterOptions(options));
    }
    return options;
}

}  // namespace modplatform
