/*
 * Describes the answers as plain structs, each with a json::Record specialization below that lists
 * its keys and marks the required ones. The deserialize functions read a text through these
 * tables, nested records through their own, and return a json::ReadResult that holds the outcome.
 * Unlike the CurseForge lists, the lists here are the top-level JSON value without an envelope,
 * except for search, whose hits go straight into the SearchHit shared by both platforms. Keys and
 * members have the same spelling.
 */
#pragma once
// The Modrinth v2 API's answers, read and never written: versions with their files and
// dependencies, team members, versions found by hash, the tag lists and the search answer.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "modplatform/records/platform_records.hpp"

namespace modplatform::modrinth {

// Each digest has its own key, so no algorithm number is needed as in the CurseForge records.
// Either may be absent without the other.
struct ApiHashes {
    std::optional<std::string> sha512;
    std::optional<std::string> sha1;
    friend bool operator==(const ApiHashes&, const ApiHashes&) = default;
};

struct ApiFile {
    std::string url;
    std::string filename;
    // False both when the platform says so and when the key is missing, so a version's list may
    // have no primary file at all.
    bool primary = false;
    ApiHashes hashes;
    friend bool operator==(const ApiFile&, const ApiFile&) = default;
};

// Either id may be none, so a dependency can name a project, a version or both; check each before
// use.
struct ApiDep {
    std::optional<std::string> project_id;
    std::optional<std::string> version_id;
    std::string dependency_type;  // "required" makes the dependency required
    friend bool operator==(const ApiDep&, const ApiDep&) = default;
};

struct ApiVersion {
    std::string id;
    std::string version_number;
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;
    // Not required by the table below, so a version can be read successfully and have no file;
    // check before taking one.
    std::vector<ApiFile> files;
    std::vector<ApiDep> dependencies;
    std::optional<std::string> changelog;
    friend bool operator==(const ApiVersion&, const ApiVersion&) = default;
};

struct TeamUser {
    std::string username;
    friend bool operator==(const TeamUser&, const TeamUser&) = default;
};

// The name sits one level down: {"role": "Owner", "user": {"username": "x"}}. An absent role is
// left as empty text.
struct TeamMember {
    std::string role;
    TeamUser user;
    friend bool operator==(const TeamMember&, const TeamMember&) = default;
};

// A cut-down version: just enough to get from a file's hash to its version and project. Neither
// key is required, so either text may be empty.
struct HashVersion {
    std::string id;
    std::string project_id;
    friend bool operator==(const HashVersion&, const HashVersion&) = default;
};

// Belongs to a single project type, whereas ApiLoaderTag lists all the types it supports.
struct ApiCategoryTag {
    std::string name;
    std::string project_type;
    std::string icon;  // plain text: null is refused
    friend bool operator==(const ApiCategoryTag&, const ApiCategoryTag&) = default;
};

struct ApiLoaderTag {
    std::string name;
    std::vector<std::string> supported_project_types;
    friend bool operator==(const ApiLoaderTag&, const ApiLoaderTag&) = default;
};

// The type lets a caller tell releases from snapshots without parsing the version text.
struct ApiGameVersionTag {
    std::string version;
    std::string version_type;  // "release", "snapshot", ...
    friend bool operator==(const ApiGameVersionTag&, const ApiGameVersionTag&) = default;
};

// Keeps only the list of hits; no other key of the answer has a member here.
struct SearchResponse {
    std::vector<SearchHit> hits;
    friend bool operator==(const SearchResponse&, const SearchResponse&) = default;
};

// One whole JSON text (white space around the value allowed) to the record or list.
json::ReadResult<ApiVersion> deserialize_ApiVersion(std::string_view text);
json::ReadResult<std::vector<ApiVersion>> deserialize_ApiVersions(std::string_view text);
json::ReadResult<std::vector<TeamMember>> deserialize_TeamMembers(std::string_view text);
json::ReadResult<SearchResponse> deserialize_SearchResponse(std::string_view text);
// The answer of a lookup by file hash: each hash sent to the version it belongs to.
json::ReadResult<std::map<std::string, HashVersion>> deserialize_HashVersions(
    std::string_view text);
json::ReadResult<std::vector<ApiCategoryTag>> deserialize_ApiCategoryTags(std::string_view text);
json::ReadResult<std::vector<ApiLoaderTag>> deserialize_ApiLoaderTags(std::string_view text);
json::ReadResult<std::vector<ApiGameVersionTag>> deserialize_ApiGameVersionTags(
    std::string_view text);

}  // namespace modplatform::modrinth

// These specializations must be visible wherever a read of their types is instantiated, which is
// why they stand in the header beside the structs.
template <>
struct json::Record<modplatform::modrinth::ApiHashes> {
    using T = modplatform::modrinth::ApiHashes;
    static constexpr std::string_view name = "ApiHashes";
    static constexpr auto fields = std::tuple{field("sha512", &T::sha512), field("sha1", &T::sha1)};
};

template <>
struct json::Record<modplatform::modrinth::ApiFile> {
    using T = modplatform::modrinth::ApiFile;
    static constexpr std::string_view name = "ApiFile";
    // A file without an address or a name is useless for a download, so both are required. Missing
    // hashes leave both digests none.
    static constexpr auto fields = std::tuple{
        field("url", &T::url, Presence::Required),
        field("filename", &T::filename, Presence::Required),
        field("primary", &T::primary),
        field("hashes", &T::hashes),
    };
};

template <>
struct json::Record<modplatform::modrinth::ApiDep> {
    using T = modplatform::modrinth::ApiDep;
    static constexpr std::string_view name = "ApiDep";
    // No key is required. A missing dependency_type leaves an empty text, which is not "required",
    // so the dependency counts as not required.
    static constexpr auto fields = std::tuple{
        field("project_id", &T::project_id),
        field("version_id", &T::version_id),
        field("dependency_type", &T::dependency_type),
    };
};

template <>
struct json::Record<modplatform::modrinth::ApiVersion> {
    using T = modplatform::modrinth::ApiVersion;
    static constexpr std::string_view name = "ApiVersion";
    // {"id": "a", "version_number": "1.0"} is enough; the lists are then empty and the changelog
    // none.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("version_number", &T::version_number, Presence::Required),
        field("game_versions", &T::game_versions),
        field("loaders", &T::loaders),
        field("files", &T::files),
        field("dependencies", &T::dependencies),
        field("changelog", &T::changelog),
    };
};

template <>
struct json::Record<modplatform::modrinth::TeamUser> {
    using T = modplatform::modrinth::TeamUser;
    static constexpr std::string_view name = "TeamUser";
    static constexpr auto fields = std::tuple{field("username", &T::username)};
};

template <>
struct json::Record<modplatform::modrinth::TeamMember> {
    using T = modplatform::modrinth::TeamMember;
    static constexpr std::string_view name = "TeamMember";
    // A short array names the elements it holds, though the defaulted role comes first.
    static constexpr bool length_counts_present = true;
    // In the array form role is element 0 and user element 1, so an array of one element has a
    // role but lacks the required user.
    static constexpr auto fields =
        std::tuple{field("role", &T::role), field("user", &T::user, Presence::Required)};
};

template <>
struct json::Record<modplatform::modrinth::HashVersion> {
    using T = modplatform::modrinth::HashVersion;
    static constexpr std::string_view name = "HashVersion";
    static constexpr auto fields =
        std::tuple{field("id", &T::id), field("project_id", &T::project_id)};
};

template <>
struct json::Record<modplatform::modrinth::ApiCategoryTag> {
    using T = modplatform::modrinth::ApiCategoryTag;
    static constexpr std::string_view name = "ApiCategoryTag";
    // The icon may be left out, giving an empty text. FilterCategory::icon is an optional instead,
    // so the two express a missing icon differently.
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("project_type", &T::project_type, Presence::Required),
        field("icon", &T::icon),
    };
};

template <>
struct json::Record<modplatform::modrinth::ApiLoaderTag> {
    using T = modplatform::modrinth::ApiLoaderTag;
    static constexpr std::string_view name = "ApiLoaderTag";
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("supported_project_types", &T::supported_project_types),
    };
};

template <>
struct json::Record<modplatform::modrinth::ApiGameVersionTag> {
    using T = modplatform::modrinth::ApiGameVersionTag;
    static constexpr std::string_view name = "ApiGameVersionTag";
    // Both are required, so an entry without a type is an error and cannot slip in as an unknown
    // kind.
    static constexpr auto fields = std::tuple{
        field("version", &T::version, Presence::Required),
        field("version_type", &T::version_type, Presence::Required),
    };
};

template <>
struct json::Record<modplatform::modrinth::SearchResponse> {
    using T = modplatform::modrinth::SearchResponse;
    static constexpr std::string_view name = "SearchResponse";
    // A search that finds nothing must still send an empty list; without the key the read fails.
    static constexpr auto fields = std::tuple{field("hits", &T::hits, Presence::Required)};
};
