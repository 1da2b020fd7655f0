#include "mossbell/moj_records/version.hpp"

#include "json/codec.hpp"
#include "json/reader_kind.hpp"

namespace mossbell {

json::ReadResult<VersionMetadata> deserialize_VersionMetadata_file(std::FILE* file) {
    return json::read_file<VersionMetadata>(file, json::text_options(json::ReaderKind::File));
}

json::ReadResult<VersionMetadata> deserialize_VersionMetadata_zip(std::string_view entry) {
    return json::read_text<VersionMetadata>(entry,
                                            json::text_options(json::ReaderKind::ArchiveEntry));
}

json::ReadResult<VersionMetadata> deserialize_VersionMetadata_body(std::string_view body) {
    return json::read_text<VersionMetadata>(body, json::text_options(json::ReaderKind::Body));
}

}  // namespace mossbell
