#include "modplatform/records/curseforge_records.hpp"

#include "json/codec.hpp"

namespace modplatform::curseforge {

json::ReadResult<ApiFiles> deserialize_ApiFiles(std::string_view text) {
    return json::read_text<ApiFiles>(text);
}
json::ReadResult<SearchResponse> deserialize_SearchResponse(std::string_view text) {
    return json::read_text<SearchResponse>(text);
}
json::ReadResult<DataWrap<ApiFile>> deserialize_FileAnswer(std::string_view text) {
    return json::read_text<DataWrap<ApiFile>>(text);
}
json::ReadResult<DataWrap<ApiMod>> deserialize_ModAnswer(std::string_view text) {
    return json::read_text<DataWrap<ApiMod>>(text);
}
json::ReadResult<DataWrap<std::string>> deserialize_TextAnswer(std::string_view text) {
    return json::read_text<DataWrap<std::string>>(text);
}
json::ReadResult<DataWrap<std::vector<ApiCategory>>> deserialize_CategoriesAnswer(
    std::string_view text) {
    return json::read_text<DataWrap<std::vector<ApiCategory>>>(text);
}
json::ReadResult<DataWrap<std::vector<ApiMcVersion>>> deserialize_GameVersionsAnswer(
    std::string_view text) {
    return json::read_text<DataWrap<std::vector<ApiMcVersion>>>(text);
}

}  // namespace modplatform::curseforge
