/*
 * Instantiates the JSON reader for each Modrinth answer type, which keeps json/codec.hpp out of
 * the header; the key tables that steer the reading are the json::Record specializations there.
 */
#include "modplatform/records/modrinth_records.hpp"

#include "json/codec.hpp"

namespace modplatform::modrinth {

json::ReadResult<ApiVersion> deserialize_ApiVersion(std::string_view text) {
    return json::read_text<ApiVersion>(text);
}
json::ReadResult<std::vector<ApiVersion>> deserialize_ApiVersions(std::string_view text) {
    return json::read_text<std::vector<ApiVersion>>(text);
}
json::ReadResult<std::vector<TeamMember>> deserialize_TeamMembers(std::string_view text) {
    return json::read_text<std::vector<TeamMember>>(text);
}
// The hits are read through the SearchHit table in platform_records.hpp, so a change to that table
// also changes what this accepts.
json::ReadResult<SearchResponse> deserialize_SearchResponse(std::string_view text) {
    return json::read_text<SearchResponse>(text);
}
json::ReadResult<std::map<std::string, HashVersion>> deserialize_HashVersions(
    std::string_view text) {
    // The object's keys are data here, the file hashes, and become the map's keys.
    return json::read_text<std::map<std::string, HashVersion>>(text);
}
json::ReadResult<std::vector<ApiCategoryTag>> deserialize_ApiCategoryTags(std::string_view text) {
    return json::read_text<std::vector<ApiCategoryTag>>(text);
}
json::ReadResult<std::vector<ApiLoaderTag>> deserialize_ApiLoaderTags(std::string_view text) {
    return json::read_text<std::vector<ApiLoaderTag>>(text);
}
json::ReadResult<std::vector<ApiGameVersionTag>> deserialize_ApiGameVersionTags(
    std::string_view text) {
    return json::read_text<std::vector<ApiGameVersionTag>>(text);
}

}  // namespace modplatform::modrinth
