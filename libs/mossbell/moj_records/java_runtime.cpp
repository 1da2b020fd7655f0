/*
 * Parses the runtime index and the build manifest from a file or from text under one shared set of
 * options, and looks up a build in a parsed index.
 */
#include "mossbell/moj_records/java_runtime.hpp"

#include "json/reader_kind.hpp"

namespace mossbell {

namespace {

constexpr auto kFile = json::text_options(json::ReaderKind::File);

}  // namespace

json::ReadResult<JvmMetaManifest> read_jvm_meta_manifest(std::FILE* file) {
    return json::read_file<JvmMetaManifest>(file, kFile);
}

json::ReadResult<JvmMetaManifest> read_jvm_meta_manifest(std::string_view text) {
    return json::read_text<JvmMetaManifest>(text, kFile);
}

json::ReadResult<JvmManifest> read_jvm_manifest(std::FILE* file) {
    return json::read_file<JvmManifest>(file, kFile);
}

json::ReadResult<JvmManifest> read_jvm_manifest(std::string_view text) {
    return json::read_text<JvmManifest>(text, kFile);
}

// The result points into `index`, which must outlive it and keep that build list unchanged.
std::expected<const JvmMetaManifestVariant*, RuntimeLookupError> find_runtime_build(
    const JvmMetaManifest& index, std::string_view platform, std::string_view component) {
    auto p = index.find(std::string(platform));
    if (p == index.end()) return std::unexpected(RuntimeLookupError::NoPlatform);
    auto c = p->second.find(std::string(component));
    // A component listed with an empty array counts as having no build, which also keeps `front()`
    // off an empty vector.
    if (c == p->second.end() || c->second.empty())
        return std::unexpected(RuntimeLookupError::NoBuild);
    return &c->second.front();
}

}  // namespace mossbell
