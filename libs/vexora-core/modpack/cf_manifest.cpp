/*
 * Turns manifest text into records and hands a failed read back as its message; a file's two ids,
 * 12 and 34, become "12:34".
 */
#include "vexora-core/modpack/cf_manifest.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"

namespace vexora {

std::expected<CfManifest, std::string> parse_cf_manifest(std::string_view text) {
    auto manifest = json::read_text<CfManifest>(text);
    if (!manifest) return std::unexpected(manifest.error().to_string());
    return std::move(*manifest);
}

std::string cf_file_key(const CfFile& file) {
    return fmt::format("{}:{}", file.project_id, file.file_id);
}

}  // namespace vexora
