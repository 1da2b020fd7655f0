/*
 * Searches the API for projects that fit a query, a set of filters and, when given, an instance.
 * modrinth_search derives the default loader and game version from the instance,
 * modrinth_search_facets writes them and the filters as one JSON text, and
 * modrinth_search_response decodes the hits. An explicit list of versions or loaders in the
 * filters takes the place of the defaults. One request is sent, with no retry and no cache.
 */
#include <array>

#include "modplatform/modrinth/api_request.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/http_status.hpp"

namespace modplatform {

namespace {

using namespace modrinth_detail;

constexpr std::string_view kPageSize = "20";

// One condition in double quotes; its own quotes are dropped, nothing else is escaped.
std::string quoted_condition(std::string_view prefix, std::string_view value) {
    std::string out = "\"";
    for (const char c : prefix)
        if (c != '"') out += c;
    for (const char c : value)
        if (c != '"') out += c;
    out += '"';
    return out;
}

// Conditions inside one group are alternatives: the values 1.20 and 1.20.1 with prefix versions:
// give ["versions:1.20","versions:1.20.1"], which a project meets with either version.
std::string group_of(std::string_view prefix, const std::vector<std::string>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += quoted_condition(prefix, values[i]);
    }
    out += ']';
    return out;
}

std::string single_group(std::string_view prefix, std::string_view value) {
    return "[" + quoted_condition(prefix, value) + "]";
}

// Joined without quoted_condition: the field names passed in are fixed words and to_string gives
// only digits and perhaps a minus sign, so there are no quotes to drop.
std::string timestamp_group(std::string_view field, std::int64_t value) {
    return "[\"" + std::string(field) + "\",\">=\",\"" + std::to_string(value) + "\"]";
}

// The comparison is exact, so an absent, unknown or differently cased value such as "Newest" falls
// back to relevance. The returned view points at a string literal and does not depend on the
// lifetime of sort.
std::string_view search_index(const std::optional<std::string>& sort) {
    constexpr std::array<std::string_view, 4> kIndexes = {"newest", "follows", "updated",
                                                          "downloads"};
    if (sort) {
        for (const auto index : kIndexes)
            if (*sort == index) return index;
    }
    return "relevance";
}

}  // namespace

std::string modrinth_search_facets(std::string_view project_type,
                                   const std::optional<std::string>& default_loader,
                                   std::string_view game_version, const SearchFilters& filters) {
    std::vector<std::string> groups;
    groups.push_back(single_group("project_type:", project_type));
    // The allow_any flags matter only while the matching list is empty; a filled list is used
    // whatever the flag says.
    if (!filters.game_versions.empty()) {
        groups.push_back(group_of("versions:", filters.game_versions));
    } else if (!filters.allow_any_version && !game_version.empty()) {
        groups.push_back(single_group("versions:", game_version));
    }
    if (!filters.loaders.empty()) {
        groups.push_back(group_of("categories:", filters.loaders));
    } else if (default_loader && !filters.allow_any_loader) {
        groups.push_back(single_group("categories:", *default_loader));
    }
    // One group per category, so a project must carry them together, whereas the loaders above
    // share a group and one of them is enough.
    for (const auto& category : filters.categories) {
        groups.push_back(single_group("categories:", category));
    }
    // The prefix already holds the whole condition, hence the empty value. Any other environment
    // text adds no group.
    if (filters.environment == "client") {
        groups.push_back(single_group("client_side:required", ""));
    } else if (filters.environment == "server") {
        groups.push_back(single_group("server_side:required", ""));
    }
    if (filters.open_source) groups.push_back(single_group("open_source:true", ""));
    if (filters.license) groups.push_back(single_group("license:", *filters.license));
    if (filters.created_after) {
        groups.push_back(timestamp_group("created_timestamp", *filters.created_after));
    }
    if (filters.updated_after) {
        groups.push_back(timestamp_group("modified_timestamp", *filters.updated_after));
    }
    std::string out = "[";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) out += ',';
        out += groups[i];
    }
    out += ']';
    return out;
}

PackResult<std::vector<SearchHit>> modrinth_search(const ModrinthClient& client,
                                                   const std::string& query,
                                                   const std::string& project_type,
                                                   const SearchFilters& filters,
                                                   std::uint32_t offset,
                                                   const std::optional<SearchInstance>& instance) {
    std::optional<std::string> default_loader;
    std::string game_version;
    if (instance) {
        // A missing game version becomes empty text, which the facets read as no version
        // condition.
        game_version = instance->game_version.value_or("");
        // A mod must fit the instance's loader. A datapack is searched under the fixed category
        // datapack, and other project types get no loader from the instance.
        if (project_type == "mod" && instance->loader && !instance->loader->empty()) {
            default_loader = instance->loader;
        } else if (project_type == "datapack") {
            default_loader = "datapack";
        }
    } else if (!filters.loaders.empty()) {
        default_loader = filters.loaders.front();
    }

    // The offset counts hits, not pages: with 20 hits to a page, the second page starts at offset
    // 20.
    const platform::QueryPairs pairs{
        {"query", query},
        {"limit", std::string(kPageSize)},
        {"offset", std::to_string(offset)},
        {"index", std::string(search_index(filters.sort))},
        {"facets", modrinth_search_facets(project_type, default_loader, game_version, filters)},
    };
    auto response = get(client, api_url(client, "/v2/search", pairs));
    if (!response) return std::unexpected(std::move(response.error()));
    if (!platform::is_success_status(response->status)) {
        return std::unexpected(status_failure("search", response->status));
    }
    auto hits = modrinth_search_response(*response);
    if (!hits) return std::unexpected(PackwizError::network(std::move(hits.error())));
    return std::move(*hits);
}

// The error is bare text; modrinth_search wraps it as a network error, so an unreadable body and a
// failed transfer reach its caller as the same kind.
std::expected<std::vector<SearchHit>, std::string> modrinth_search_response(
    const platform::HttpResponse& response) {
    auto answer = modrinth::deserialize_SearchResponse(response.body);
    if (!answer) return std::unexpected(std::string(kDecodeFailure));
    return std::move(answer->hits);
}

}  // namespace modplatform
