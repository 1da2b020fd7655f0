/*
 * Runs one page of a CurseForge search and turns each mod into a SearchHit. The filters and the
 * optional instance are first reduced to at most one game version and one loader, then written as
 * query pairs together with the class, sort and category values. The request goes through
 * curseforge_search_request, and the hits keep the order of the answer. A kind settled at the
 * start steers both the query and the hits.
 */
#include <algorithm>

#include "modplatform/curseforge/class_ids.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/curseforge/mod_fields.hpp"

namespace modplatform {

namespace {

// An unset or unknown sort falls to "2"; comparing an empty optional with text is simply false.
std::string_view sort_field(const std::optional<std::string>& sort) {
    if (sort == "downloads") return "6";
    if (sort == "updated" || sort == "newest") return "3";
    return "2";
}

// Picks one version or none: the first filter entry goes before the instance's version. With
// filters {"1.20.1", "1.19"} only "1.20.1" is used.
std::optional<std::string> chosen_game_version(const SearchFilters& filters,
                                               const std::optional<SearchInstance>& instance) {
    if (!instance) {
        if (filters.game_versions.empty()) return std::nullopt;
        return filters.game_versions.front();
    }
    if (!filters.game_versions.empty()) {
        // An empty first entry means "any version", the instance's included.
        if (filters.game_versions.front().empty()) return std::nullopt;
        return filters.game_versions.front();
    }
    // The instance's version applies only when no filter entry was given and allow_any_version is
    // off.
    if (!filters.allow_any_version && instance->game_version && !instance->game_version->empty()) {
        return instance->game_version;
    }
    return std::nullopt;
}

std::optional<std::string> chosen_loader(const SearchFilters& filters, std::string_view kind,
                                         const std::optional<SearchInstance>& instance) {
    // A loader picked in the filters applies to any kind, with or without an instance.
    if (!filters.loaders.empty()) return filters.loaders.front();
    // Only mods are bound to the instance's loader; packs and shaders are not.
    if (instance && !filters.allow_any_loader && kind == "mod") return instance->loader;
    return std::nullopt;
}

bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PackResult<std::vector<SearchHit>> curseforge_search(
    const CurseforgeClient& client, const std::string& query, const std::string& kind,
    const SearchFilters& filters, std::uint32_t offset,
    const std::optional<SearchInstance>& instance) {
    // Without an instance the caller's kind is ignored, so class number, loader choice and the
    // hits' project_type all follow "modpack".
    const std::string search_kind = instance ? kind : std::string("modpack");
    platform::QueryPairs pairs{
        {"gameId", "432"},       {"classId", std::string(curseforge_class_id(search_kind))},
        {"searchFilter", query}, {"sortField", std::string(sort_field(filters.sort))},
        {"sortOrder", "desc"},   {"index", std::to_string(offset)},
        {"pageSize", "20"},
    };
    if (auto version = chosen_game_version(filters, instance)) {
        pairs.emplace_back("gameVersion", std::move(*version));
    }
    if (auto loader = chosen_loader(filters, search_kind, instance)) {
        // A loader without a number, such as "liteloader", widens the search to all loaders.
        if (auto type = curseforge_mod_loader_type(*loader)) {
            pairs.emplace_back("modLoaderType", std::to_string(*type));
        }
    }
    std::string ids;
    for (const auto& category : filters.categories) {
        // Entries with a character that is not a digit are skipped: "12", "abc", "34" gives
        // "[12,34]". When nothing is left, no categoryIds pair is sent.
        if (!all_digits(category)) continue;
        ids += ids.empty() ? "[" : ",";
        ids += category;
    }
    if (!ids.empty()) pairs.emplace_back("categoryIds", ids + "]");

    auto answer =
        curseforge_search_request(client, curseforge_api_base(client) + "/mods/search", pairs);
    if (!answer) return std::unexpected(std::move(answer.error()));
    std::vector<SearchHit> hits;
    hits.reserve(answer->data.size());
    for (auto& mod : answer->data)
        hits.push_back(curseforge_mod_to_hit(std::move(mod), search_kind));
    return hits;
}

PackResult<curseforge::SearchResponse> curseforge_search_request(
    const CurseforgeClient& client, const std::string& url, const platform::QueryPairs& query) {
    return curseforge_get<curseforge::SearchResponse>(client, url, query,
                                                      curseforge::deserialize_SearchResponse);
}

// Takes the mod by value and moves its texts out; each field is read once, so no step sees an
// emptied string.
SearchHit curseforge_mod_to_hit(curseforge::ApiMod mod, std::string_view kind) {
    SearchHit hit;
    hit.project_id = std::to_string(mod.id);
    hit.slug = std::move(mod.slug);
    hit.title = std::move(mod.name);
    hit.description = std::move(mod.summary);
    hit.author = curseforge_first_author(mod);
    for (auto& category : mod.categories) {
        // Categories without a name are left out of the hit.
        if (!category.name.empty()) hit.categories.push_back(std::move(category.name));
    }
    // The type comes from the search that was made, not from the mod record.
    hit.project_type = std::string(kind);
    hit.downloads = curseforge_download_count(mod.download_count);
    hit.follows = mod.thumbs_up_count;
    hit.icon_url = curseforge_logo_url(mod);
    hit.date_modified = std::move(mod.date_modified);
    hit.source = "curseforge";
    return hit;
}

}  // namespace modplatform
