#pragma once
// The records the mod platforms' clients answer with, whatever the platform: a resolved file,
// a search hit, filter options, a search's filters and a project's details. Keys are snake_case
// but for FilterOptions and SearchFilters, which the front end reads and sends in camelCase.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Value;
}

namespace modplatform {

struct VersionDep {
    std::optional<std::string> project_id;  // for CurseForge, the mod id in decimal
    std::optional<std::string> version_id;  // where the platform names one
    bool required = false;
    friend bool operator==(const VersionDep&, const VersionDep&) = default;
};

// One downloadable file chosen for a project.
struct ResolvedVersion {
    std::string version_id;  // for CurseForge, the file id in decimal
    std::string version_number;
    std::string filename;
    std::string url;
    std::optional<std::string> sha512;  // hexadecimal, as the platform gave it
    std::optional<std::string> sha1;
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;  // as the platform spells them
    std::vector<VersionDep> dependencies;
    // The platform withholds automatic downloads: `url` is the CDN address, for the user to
    // fetch by hand.
    bool manual_only = false;
    friend bool operator==(const ResolvedVersion&, const ResolvedVersion&) = default;
};

struct SearchHit {
    std::string project_id;
    std::string slug;
    std::string title;
    std::string description;
    std::optional<std::string> icon_url;
    std::uint64_t downloads = 0;
    std::string author;
    std::string project_type;
    std::vector<std::string> versions;
    std::string source = "modrinth";  // "modrinth" or "curseforge"
    std::vector<std::string> categories;
    std::optional<std::string> date_modified;
    std::optional<std::uint64_t> follows;
    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

struct FilterCategory {
    std::string id;  // what a search sends back for this choice
    std::string name;
    std::optional<std::string> icon;
    friend bool operator==(const FilterCategory&, const FilterCategory&) = default;
};

// What a browse view can filter and sort by, for one source and project kind.
struct FilterOptions {
    std::vector<FilterCategory> categories;
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;
    std::vector<FilterCategory> licenses;
    std::vector<std::string> sorts;
    bool supports_environment = false;
    bool supports_advanced_facets = false;
    friend bool operator==(const FilterOptions&, const FilterOptions&) = default;
};

// The filters the front end sends with a search; each source honours some of them.
struct SearchFilters {
    std::vector<std::string> categories;
    std::optional<std::string> sort;
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;
    std::optional<std::string> environment;  // "client" or "server"
    bool open_source = false;
    std::optional<std::string> license;
    std::optional<std::int64_t> updated_after;
    std::optional<std::int64_t> created_after;
    // When false and the lists are empty, an instance's content search keeps to its game
    // version and loader.
    bool allow_any_version = false;
    bool allow_any_loader = false;
    friend bool operator==(const SearchFilters&, const SearchFilters&) = default;
};

// Read straight from the platform's project answer, whose keys these are.
struct ModrinthProject {
    std::string id;
    std::string slug;
    std::string title;
    std::string description;
    std::string body;
    std::optional<std::string> icon_url;
    std::uint64_t downloads = 0;
    friend bool operator==(const ModrinthProject&, const ModrinthProject&) = default;
};

struct CurseforgeProject {
    std::string id;  // the mod id in decimal
    std::string title;
    std::string description;
    std::string body;  // the long description as the platform returns it
    std::optional<std::string> icon_url;
    std::string slug;
    std::optional<std::string> url;  // its web site
    std::uint64_t downloads = 0;
    std::string author;
    friend bool operator==(const CurseforgeProject&, const CurseforgeProject&) = default;
};

// One version in a version list for the front end; written only.
struct VersionSummary {
    std::string version_id;
    std::string version_number;
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;
    friend bool operator==(const VersionSummary&, const VersionSummary&) = default;
};

// What an instance's content search takes of the instance: its game version and loader, either
// possibly absent. A search without one is of modpacks.
struct SearchInstance {
    std::optional<std::string> game_version;
    std::optional<std::string> loader;
};

// One whole JSON text (white space around the value allowed) to the record.
json::ReadResult<ResolvedVersion> deserialize_ResolvedVersion(std::string_view text);
json::ReadResult<SearchHit> deserialize_SearchHit(std::string_view text);
json::ReadResult<FilterOptions> deserialize_FilterOptions(std::string_view text);
json::ReadResult<ModrinthProject> deserialize_ModrinthProject(std::string_view text);
json::ReadResult<CurseforgeProject> deserialize_CurseforgeProject(std::string_view text);
// The search commands' argument, already parsed by the command layer.
json::ReadResult<SearchFilters> deserialize_SearchFilters(const json::Value& value);

// Compact JSON, every key in field order, none as null.
std::string serialize_ResolvedVersion(const ResolvedVersion& version);
std::string serialize_SearchHit(const SearchHit& hit);
std::string serialize_FilterOptions(const FilterOptions& options);
std::string serialize_ModrinthProject(const ModrinthProject& project);
std::string serialize_CurseforgeProject(const CurseforgeProject& project);
std::string serialize_resolved_versions(const std::vector<ResolvedVersion>& versions);
std::string serialize_search_hits(std::vector<SearchHit> hits);
std::string serialize_version_summaries(std::vector<VersionSummary> summaries);

}  // namespace modplatform

template <>
struct json::Record<modplatform::VersionDep> {
    using T = modplatform::VersionDep;
    static constexpr std::string_view name = "VersionDep";
    static constexpr auto fields = std::tuple{
        field("project_id", &T::project_id, Presence::Optional),
        field("version_id", &T::version_id, Presence::Optional),
        field("required", &T::required, Presence::Required),
    };
};

template <>
struct json::Record<modplatform::ResolvedVersion> {
    using T = modplatform::ResolvedVersion;
    static constexpr std::string_view name = "ResolvedVersion";
    static constexpr auto fields = std::tuple{
        field("version_id", &T::version_id, Presence::Required),
        field("version_number", &T::version_number, Presence::Required),
        field("filename", &T::filename, Presence::Required),
        field("url", &T::url, Presence::Required),
        field("sha512", &T::sha512, Presence::Optional),
        field("sha1", &T::sha1, Presence::Optional),
        field("game_versions", &T::game_versions),
        field("loaders", &T::loaders),
        field("dependencies", &T::dependencies),
        field("manual_only", &T::manual_only),
    };
};

template <>
struct json::Record<modplatform::SearchHit> {
    using T = modplatform::SearchHit;
    static constexpr std::string_view name = "SearchHit";
    // ["id"] is short of one element, not of two: the defaulted slug stands before the title.
    static constexpr bool length_counts_present = true;
    static constexpr auto fields = std::tuple{
        field("project_id", &T::project_id, Presence::Required),
        field("slug", &T::slug),
        field("title", &T::title, Presence::Required),
        field("description", &T::description),
        field("icon_url", &T::icon_url),
        field("downloads", &T::downloads),
        field("author", &T::author),
        field("project_type", &T::project_type),
        field("versions", &T::versions),
        field("source", &T::source),
        field("categories", &T::categories),
        field("date_modified", &T::date_modified),
        field("follows", &T::follows),
    };
};

template <>
struct json::Record<modplatform::FilterCategory> {
    using T = modplatform::FilterCategory;
    static constexpr std::string_view name = "FilterCategory";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("icon", &T::icon),
    };
};

template <>
struct json::Record<modplatform::FilterOptions> {
    using T = modplatform::FilterOptions;
    static constexpr std::string_view name = "FilterOptions";
    static constexpr auto fields = std::tuple{
        field("categories", &T::categories, Presence::Required),
        field("gameVersions", &T::game_versions, Presence::Required),
        field("loaders", &T::loaders, Presence::Required),
        field("licenses", &T::licenses, Presence::Required),
        field("sorts", &T::sorts, Presence::Required),
        field("supportsEnvironment", &T::supports_environment, Presence::Required),
        field("supportsAdvancedFacets", &T::supports_advanced_facets, Presence::Required),
    };
};

template <>
struct json::Record<modplatform::SearchFilters> {
    using T = modplatform::SearchFilters;
    static constexpr std::string_view name = "SearchFilters";
    static constexpr auto fields = std::tuple{
        field("categories", &T::categories),
        field("sort", &T::sort),
        field("gameVersions", &T::game_versions),
        field("loaders", &T::loaders),
        field("environment", &T::environment),
        field("openSource", &T::open_source),
        field("license", &T::license),
        field("updatedAfter", &T::updated_after),
        field("createdAfter", &T::created_after),
        field("allowAnyVersion", &T::allow_any_version),
        field("allowAnyLoader", &T::allow_any_loader),
    };
};

template <>
struct json::Record<modplatform::ModrinthProject> {
    using T = modplatform::ModrinthProject;
    static constexpr std::string_view name = "ModrinthProject";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("slug", &T::slug),
        field("title", &T::title),
        field("description", &T::description),
        field("body", &T::body),
        field("icon_url", &T::icon_url),
        field("downloads", &T::downloads),
    };
};

template <>
struct json::Record<modplatform::CurseforgeProject> {
    using T = modplatform::CurseforgeProject;
    static constexpr std::string_view name = "CurseforgeProject";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("title", &T::title, Presence::Required),
        field("description", &T::description, Presence::Required),
        field("body", &T::body, Presence::Required),
        field("icon_url", &T::icon_url, Presence::Optional),
        field("slug", &T::slug, Presence::Required),
        field("url", &T::url, Presence::Optional),
        field("downloads", &T::downloads, Presence::Required),
        field("author", &T::author),
    };
};

template <>
struct json::Record<modplatform::VersionSummary> {
    using T = modplatform::VersionSummary;
    static constexpr std::string_view name = "VersionSummary";
    static constexpr auto fields = std::tuple{
        field("version_id", &T::version_id, Presence::Required),
        field("version_number", &T::version_number, Presence::Required),
        field("game_versions", &T::game_versions, Presence::Required),
        field("loaders", &T::loaders, Presence::Required),
    };
};
