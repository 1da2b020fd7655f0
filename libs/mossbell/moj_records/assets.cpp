/*
 * Parses an asset index from an open file or from text in memory, with the same reader options for
 * both, so both follow the same rules.
 */
#include "mossbell/moj_records/assets.hpp"

#include "json/reader_kind.hpp"

namespace mossbell {

json::ReadResult<AssetIndex> read_asset_index(std::FILE* file) {
    return json::read_file<AssetIndex>(file, json::text_options(json::ReaderKind::File));
}

json::ReadResult<AssetIndex> read_asset_index(std::string_view text) {
    return json::read_text<AssetIndex>(text, json::text_options(json::ReaderKind::File));
}

}  // namespace mossbell
