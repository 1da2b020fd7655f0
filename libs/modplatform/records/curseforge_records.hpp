/*
 * Pairs plain structs for the answers with json::Record specializations, further down, that tie
 * each JSON key to a member and say which keys must be there. The deserialize functions take a
 * whole text through these tables and hand back a json::ReadResult, so a caller looks at the
 * outcome before using the value. Payloads sit under a "data" key: DataWrap holds single values
 * and the category and version lists, while file lists and search answers have structs of their
 * own. Member names are snake_case and the keys camelCase, so only the tables connect the two.
 */
#pragma once
// The CurseForge v1 API's answers, read and never written: the envelopes, mods, files,
// categories and game versions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"

namespace modplatform::curseforge {

// The envelope of every single-value answer.
template <class T>
struct DataWrap {
    // Value-initialized, so the payload type must be default-constructible. Unlike the other
    // structs here the envelope has no operator==; compare the payloads instead.
    T data{};
};

// A mod's picture can be missing at two levels: ApiMod::logo may be none, and a logo that is there
// may still have no url. Both need a check before use.
struct ApiLogo {
    std::optional<std::string> url;
    friend bool operator==(const ApiLogo&, const ApiLogo&) = default;
};

// Two levels of absence here as well: the whole links object, or just the web site inside it.
struct ApiLinks {
    std::optional<std::string> website_url;
    friend bool operator==(const ApiLinks&, const ApiLinks&) = default;
};

struct ApiAuthor {
    std::string name;
    friend bool operator==(const ApiAuthor&, const ApiAuthor&) = default;
};

// Inside a mod a category is known by name alone; ApiCategory, from the category list, also has
// the id and the icon.
struct ApiCategoryRef {
    std::string name;
    friend bool operator==(const ApiCategoryRef&, const ApiCategoryRef&) = default;
};

// One project of any kind.
struct ApiMod {
    std::int64_t id = 0;
    std::string name;
    std::string slug;
    std::string summary;
    std::optional<ApiLogo> logo;
    // The platform records count downloads in std::uint64_t, so a copy into them drops the
    // fraction: 1234.5 becomes 1234.
    double download_count = 0;  // a JSON number that may carry a fraction
    // May be empty, so check before taking the first author.
    std::vector<ApiAuthor> authors;
    std::optional<ApiLinks> links;
    std::vector<ApiCategoryRef> categories;
    std::optional<std::string> date_modified;
    std::uint64_t thumbs_up_count = 0;
    friend bool operator==(const ApiMod&, const ApiMod&) = default;
};

// A file can list several hashes. Choose one by algo and not by its place in the list; an algo
// left at 0 matches no SHA-1 lookup.
struct ApiHash {
    std::string value;
    std::uint32_t algo = 0;  // 1 is SHA-1
    friend bool operator==(const ApiHash&, const ApiHash&) = default;
};

// The dependency names a mod and no particular file, so there is nothing here to fill
// VersionDep::version_id from.
struct ApiDep {
    std::int64_t mod_id = 0;
    std::uint32_t relation_type = 0;  // 3 required, 2 optional; others are dropped
    friend bool operator==(const ApiDep&, const ApiDep&) = default;
};

// One file, that is one version of a mod.
struct ApiFile {
    // Numeric here, but ResolvedVersion::version_id carries it as decimal text: 4712 becomes
    // "4712". It is distinct from mod_id, which names the project the file belongs to.
    std::int64_t id = 0;
    std::int64_t mod_id = 0;
    std::string display_name;
    std::string file_name;
    std::optional<std::string> download_url;  // none or empty when downloads are withheld
    // For example ["1.20.1", "Fabric"]. parse_dotted_version accepts the first and refuses the
    // second, but it refuses 1.20-pre1 too, so a refusal alone does not prove that an entry is a
    // loader.
    std::vector<std::string> game_versions;   // game versions and loader names mixed
    std::vector<ApiHash> hashes;
    std::vector<ApiDep> dependencies;
    friend bool operator==(const ApiFile&, const ApiFile&) = default;
};

// Has the same JSON shape as DataWrap around a list of files, but is a type of its own that can be
// compared.
struct ApiFiles {
    std::vector<ApiFile> data;
    friend bool operator==(const ApiFiles&, const ApiFiles&) = default;
};

// Modrinth has a struct of the same name whose list is called hits; only the namespace keeps them
// apart.
struct SearchResponse {
    std::vector<ApiMod> data;
    friend bool operator==(const SearchResponse&, const SearchResponse&) = default;
};

// The id is a number, whereas FilterCategory::id is text, so filling a filter choice from this
// takes a conversion.
struct ApiCategory {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> icon_url;
    friend bool operator==(const ApiCategory&, const ApiCategory&) = default;
};

struct ApiMcVersion {
    std::string version_string;
    friend bool operator==(const ApiMcVersion&, const ApiMcVersion&) = default;
};

// One whole JSON text (white space around the value allowed) to the answer.
json::ReadResult<ApiFiles> deserialize_ApiFiles(std::string_view text);
json::ReadResult<SearchResponse> deserialize_SearchResponse(std::string_view text);
json::ReadResult<DataWrap<ApiFile>> deserialize_FileAnswer(std::string_view text);
json::ReadResult<DataWrap<ApiMod>> deserialize_ModAnswer(std::string_view text);
// For answers whose "data" is itself a JSON string, such as {"data": "some text"}.
json::ReadResult<DataWrap<std::string>> deserialize_TextAnswer(std::string_view text);
json::ReadResult<DataWrap<std::vector<ApiCategory>>> deserialize_CategoriesAnswer(
    std::string_view text);
json::ReadResult<DataWrap<std::vector<ApiMcVersion>>> deserialize_GameVersionsAnswer(
    std::string_view text);

}  // namespace modplatform::curseforge

// One partial specialization serves every payload type; the payload must be readable itself. Being
// members of json, these specializations find field and Presence without a qualifier, though they
// are written outside that namespace.
template <class P>
struct json::Record<modplatform::curseforge::DataWrap<P>> {
    using T = modplatform::curseforge::DataWrap<P>;
    static constexpr std::string_view name = "DataWrap";
    // Required, so {} is an error and cannot pass for an empty payload.
    static constexpr auto fields = std::tuple{field("data", &T::data, Presence::Required)};
};

template <>
struct json::Record<modplatform::curseforge::ApiLogo> {
    using T = modplatform::curseforge::ApiLogo;
    static constexpr std::string_view name = "ApiLogo";
    static constexpr auto fields = std::tuple{field("url", &T::url)};
};

template <>
struct json::Record<modplatform::curseforge::ApiLinks> {
    using T = modplatform::curseforge::ApiLinks;
    static constexpr std::string_view name = "ApiLinks";
    static constexpr auto fields = std::tuple{field("websiteUrl", &T::website_url)};
};

template <>
struct json::Record<modplatform::curseforge::ApiAuthor> {
    using T = modplatform::curseforge::ApiAuthor;
    static constexpr std::string_view name = "ApiAuthor";
    static constexpr auto fields = std::tuple{field("name", &T::name)};
};

template <>
struct json::Record<modplatform::curseforge::ApiCategoryRef> {
    using T = modplatform::curseforge::ApiCategoryRef;
    static constexpr std::string_view name = "ApiCategoryRef";
    static constexpr auto fields = std::tuple{field("name", &T::name)};
};

template <>
struct json::Record<modplatform::curseforge::ApiMod> {
    using T = modplatform::curseforge::ApiMod;
    static constexpr std::string_view name = "ApiMod";
    // Only id and name are demanded: {"id": 7, "name": "X"} is a complete mod with empty lists,
    // zero counts and no logo.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("slug", &T::slug),
        field("summary", &T::summary),
        field("logo", &T::logo),
        field("downloadCount", &T::download_count),
        field("authors", &T::authors),
        field("links", &T::links),
        field("categories", &T::categories),
        field("dateModified", &T::date_modified),
        field("thumbsUpCount", &T::thumbs_up_count),
    };
};

template <>
struct json::Record<modplatform::curseforge::ApiHash> {
    using T = modplatform::curseforge::ApiHash;
    static constexpr std::string_view name = "ApiHash";
    static constexpr auto fields = std::tuple{field("value", &T::value), field("algo", &T::algo)};
};

template <>
struct json::Record<modplatform::curseforge::ApiDep> {
    using T = modplatform::curseforge::ApiDep;
    static constexpr std::string_view name = "ApiDep";
    // Without relationType the member stays 0, which is neither 3 nor 2, so such an entry counts
    // among the dropped ones.
    static constexpr auto fields =
        std::tuple{field("modId", &T::mod_id), field("relationType", &T::relation_type)};
};

template <>
struct json::Record<modplatform::curseforge::ApiFile> {
    using T = modplatform::curseforge::ApiFile;
    static constexpr std::string_view name = "ApiFile";
    // A short array names the elements it holds, though defaulted fields precede fileName.
    static constexpr bool length_counts_present = true;
    // The order matters for the array form: id is element 0 and fileName element 3, with two
    // defaulted fields between them. downloadUrl is not required, since a file with withheld
    // downloads must still be readable.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("modId", &T::mod_id),
        field("displayName", &T::display_name),
        field("fileName", &T::file_name, Presence::Required),
        field("downloadUrl", &T::download_url),
        field("gameVersions", &T::game_versions),
        field("hashes", &T::hashes),
        field("dependencies", &T::dependencies),
    };
};

template <>
struct json::Record<modplatform::curseforge::ApiFiles> {
    using T = modplatform::curseforge::ApiFiles;
    static constexpr std::string_view name = "ApiFiles";
    // An empty list is a valid answer; a missing one is an error.
    static constexpr auto fields = std::tuple{field("data", &T::data, Presence::Required)};
};

template <>
struct json::Record<modplatform::curseforge::SearchResponse> {
    using T = modplatform::curseforge::SearchResponse;
    static constexpr std::string_view name = "SearchResponse";
    static constexpr auto fields = std::tuple{field("data", &T::data, Presence::Required)};
};

template <>
struct json::Record<modplatform::curseforge::ApiCategory> {
    using T = modplatform::curseforge::ApiCategory;
    static constexpr std::string_view name = "ApiCategory";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name),
        field("iconUrl", &T::icon_url),
    };
};

template <>
struct json::Record<modplatform::curseforge::ApiMcVersion> {
    using T = modplatform::curseforge::ApiMcVersion;
    static constexpr std::string_view name = "ApiMcVersion";
    // An entry without the key yields an empty text, which parse_dotted_version refuses and
    // sort_game_versions therefore places last.
    static constexpr auto fields = std::tuple{field("versionString", &T::version_string)};
};
