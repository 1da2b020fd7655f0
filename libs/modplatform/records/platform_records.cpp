/*
 * Turns the platform-neutral records into JSON text and back through the tables in the header.
 * Reading goes through json::read_text, or json::read_value where the input is already parsed, and
 * writing through the one helper compact, so all output has the same layout. The codec templates
 * are instantiated here, so users of the header need not include them.
 */
#include "modplatform/records/platform_records.hpp"

#include "json/codec.hpp"

namespace modplatform {

namespace {

// Takes lists as well as single records. A change of layout here alters every serialize function
// below.
template <class T>
std::string compact(const T& value) {
    return json::to_text(value, json::Layout::Compact);
}

}  // namespace

json::ReadResult<ResolvedVersion> deserialize_ResolvedVersion(std::string_view text) {
    return json::read_text<ResolvedVersion>(text);
}
json::ReadResult<SearchHit> deserialize_SearchHit(std::string_view text) {
    return json::read_text<SearchHit>(text);
}
json::ReadResult<FilterOptions> deserialize_FilterOptions(std::string_view text) {
    return json::read_text<FilterOptions>(text);
}
json::ReadResult<ModrinthProject> deserialize_ModrinthProject(std::string_view text) {
    return json::read_text<ModrinthProject>(text);
}
json::ReadResult<CurseforgeProject> deserialize_CurseforgeProject(std::string_view text) {
    return json::read_text<CurseforgeProject>(text);
}
// Takes a parsed value because the filters arrive as part of a command's arguments, so there is no
// text to parse again.
json::ReadResult<SearchFilters> deserialize_SearchFilters(const json::Value& value) {
    return json::read_value<SearchFilters>(value);
}

std::string serialize_ResolvedVersion(const ResolvedVersion& version) { return compact(version); }
std::string serialize_SearchHit(const SearchHit& hit) { return compact(hit); }
std::string serialize_FilterOptions(const FilterOptions& options) { return compact(options); }
std::string serialize_ModrinthProject(const ModrinthProject& project) { return compact(project); }
std::string serialize_CurseforgeProject(const CurseforgeProject& project) {
    return compact(project);
}
std::string serialize_resolved_versions(const std::vector<ResolvedVersion>& versions) {
    return compact(versions);
}
std::string serialize_search_hits(std::vector<SearchHit> hits) { return compact(hits); }
// VersionSummary has a writer but no reader here.
std::string serialize_version_summaries(std::vector<VersionSummary> summaries) {
    return compact(summaries);
}

}  // namespace modplatform
