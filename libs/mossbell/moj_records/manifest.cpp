/*
 * Reads the version manifest from an open file or from text under the same reader options, and
 * looks up one entry by its id.
 */
#include "mossbell/moj_records/manifest.hpp"

#include "json/reader_kind.hpp"

namespace mossbell {

json::ReadResult<MojangManifest> read_mojang_manifest(std::FILE* file) {
    return json::read_file<MojangManifest>(file, json::text_options(json::ReaderKind::File));
}

json::ReadResult<MojangManifest> read_mojang_manifest(std::string_view text) {
    return json::read_text<MojangManifest>(text, json::text_options(json::ReaderKind::File));
}

// The pointer leads into `manifest.versions`, so it dangles once that vector is changed or
// destroyed. Of equal ids the first wins.
const MojangManifestVersion* find_manifest_version(const MojangManifest& manifest,
                                                   std::string_view id) {
    for (const auto& v : manifest.versions)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace mossbell
