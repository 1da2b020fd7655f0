/*
 * Models a published instance as nested records: a PackShare holds two SharePackParams, and each
 * of those may hold one SharedNews. Every record has its own JSON table at the end of the header,
 * and the readers and writers declared in between work from those tables. Since the parameters are
 * kept twice, `params` and `published_params` can be compared with == to see whether they differ
 * from what was last published.
 */
#pragma once
// The link of an instance to the git repository in which it is published, with the pack
// parameters to publish next and those of the last publication.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/date_time.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Value;
class Writer;
}  // namespace json

namespace vexora {

// The enumerators are paired with their JSON names by position, so their order must stay that of
// the name list in json::Enum below.
enum class ForgeProvider { GitHub, GitLab };

struct SharedNews {
    std::string title;
    std::string body;
    friend bool operator==(const SharedNews&, const SharedNews&) = default;
};

// Each member has an empty state, so a default-built value means that nothing was specified. An
// absent `description` and an empty one still compare unequal.
struct SharePackParams {
    std::optional<std::string> author;
    std::optional<std::string> description;
    std::optional<std::uint32_t> min_memory_mb;
    std::optional<std::uint32_t> max_memory_mb;
    std::vector<std::string> jvm_args;
    std::optional<std::string> news_url;
    std::optional<std::string> playercount_url;
    std::optional<SharedNews> news;
    friend bool operator==(const SharePackParams&, const SharePackParams&) = default;
};

// Addresses, publication results and both parameter sets travel together, so copying an Instance
// copies its link to the repository too.
struct PackShare {
    std::string repo_owner;
    std::string repo_name;
    std::string repo_url;
    std::string branch = "main";
    // Stored rather than computed, so code that changes the repository or `branch` has to replace
    // this address as well.
    std::string pack_url;  // raw-file address of pack.toml on `branch`
    std::string config_id;
    json::UtcInstant created_at;
    // Absent in a new link, like the three `published_` strings after it, which lets a link exist
    // before anything has been published.
    std::optional<json::UtcInstant> last_published;
    std::optional<std::string> published_version;
    std::optional<std::string> published_index_hash;
    std::optional<std::string> published_signature;
    bool incomplete = false;
    ForgeProvider provider = ForgeProvider::GitHub;
    SharePackParams params;
    // Not optional: a default-built value here looks the same as a publication without any
    // parameters, so it can't tell by itself whether one took place.
    SharePackParams published_params;
    friend bool operator==(const PackShare&, const PackShare&) = default;
};

// Readers of the three records and the host value; text readers take one whole document.
json::ReadResult<std::optional<PackShare>> deserialize_PackShare(std::string_view text);
// Three outcomes are possible: a read error, an empty optional, or a record. Test the result first
// and then the optional inside it; the SharedNews readers work the same way.
json::ReadResult<std::optional<PackShare>> deserialize_PackShare_from_value(
    const json::Value& value);
json::ReadResult<SharePackParams> deserialize_SharePackParams(std::string_view text);
json::ReadResult<SharePackParams> deserialize_SharePackParams_from_value(const json::Value& value);
json::ReadResult<std::optional<SharedNews>> deserialize_SharedNews(std::string_view text);
json::ReadResult<std::optional<SharedNews>> deserialize_SharedNews_from_value(
    const json::Value& value);
json::ReadResult<ForgeProvider> deserialize_ForgeProvider(std::string_view text);
json::ReadResult<ForgeProvider> deserialize_ForgeProvider_from_value(const json::Value& value);

// Compact forms for the front end.
std::string serialize_PackShare(const PackShare& share);
std::string serialize_SharePackParams(const SharePackParams& params);
// One named entry in a pretty-written object: `"key": { ... }`.
void serialize_SharePackParams_field(json::Writer& w, std::string_view key,
                                     const SharePackParams& params);

}  // namespace vexora

template <>
struct json::Enum<vexora::ForgeProvider> {
    // GitLab has the value 1 and names[1] is "gitlab". A new provider needs its name at the
    // matching place and a larger array size.
    static constexpr std::array<std::string_view, 2> names{"github", "gitlab"};
};

template <>
struct json::Record<vexora::SharedNews> {
    using T = vexora::SharedNews;
    static constexpr std::string_view name = "SharedNews";
    static constexpr auto fields = std::tuple{field("title", &T::title), field("body", &T::body)};
};

template <>
struct json::Record<vexora::SharePackParams> {
    using T = vexora::SharePackParams;
    static constexpr std::string_view name = "SharePackParams";
    // No row is marked Required, in keeping with a struct whose members can all be empty.
    static constexpr auto fields = std::tuple{
        field("author", &T::author),
        field("description", &T::description),
        field("min_memory_mb", &T::min_memory_mb),
        field("max_memory_mb", &T::max_memory_mb),
        field("jvm_args", &T::jvm_args),
        field("news_url", &T::news_url),
        field("playercount_url", &T::playercount_url),
        field("news", &T::news),
    };
};

template <>
struct json::Record<vexora::PackShare> {
    using T = vexora::PackShare;
    static constexpr std::string_view name = "PackShare";
    // `branch` is not Required, as the struct starts it at "main"; the other address fields and
    // `config_id` have no such fallback and are.
    static constexpr auto fields = std::tuple{
        field("repo_owner", &T::repo_owner, Presence::Required),
        field("repo_name", &T::repo_name, Presence::Required),
        field("repo_url", &T::repo_url, Presence::Required),
        field("branch", &T::branch),
        field("pack_url", &T::pack_url, Presence::Required),
        field("config_id", &T::config_id, Presence::Required),
        field("created_at", &T::created_at, Presence::Required),
        field("last_published", &T::last_published),
        field("published_version", &T::published_version),
        field("published_index_hash", &T::published_index_hash),
        field("published_signature", &T::published_signature),
        field("incomplete", &T::incomplete),
        field("provider", &T::provider),
        field("params", &T::params),
        field("published_params", &T::published_params),
    };
};
