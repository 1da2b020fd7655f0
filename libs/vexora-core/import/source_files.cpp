/*
 * Probes paths and reads files for the import with failure folded into the result: the type checks
 * take an error_code, so a failed lookup counts as false, and the readers answer with an empty
 * optional. Text reading builds on byte reading, which checks the file type first.
 */
#include "vexora-core/import/source_files.hpp"

#include <system_error>

#include "platform/atomic_file.hpp"
#include "utf8/utf8_text.hpp"

namespace vexora::import_detail {

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool is_regular(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path) {
    if (!is_regular(path)) return std::nullopt;
    auto bytes = platform::read_file(path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
    auto bytes = read_regular_file(path);
    if (!bytes || !utf8::is_well_formed(*bytes)) return std::nullopt;
    return bytes;
}

}  // namespace vexora::import_detail
