#include "mossbell/fabric_records/loader_lists.hpp"

#include "json/codec.hpp"
#include "json/reader_kind.hpp"

namespace mossbell {

json::ReadResult<std::vector<Game>> read_game_versions(std::string_view body) {
    return json::read_text<std::vector<Game>>(body, json::text_options(json::ReaderKind::Body));
}

json::ReadResult<std::vector<GameLoader>> read_loader_versions(std::string_view body) {
    return json::read_text<std::vector<GameLoader>>(body,
                                                    json::text_options(json::ReaderKind::Body));
}

}  // namespace mossbell
