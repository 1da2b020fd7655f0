#include "vexora-core/import/icon_data.hpp"

#include <string_view>
#include <system_error>

#include "platform/base64.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/import/source_files.hpp"

namespace vexora {
namespace {

std::string_view media_type(const std::filesystem::path& file) {
    // path::extension already gives nothing for a name whose only dot is its first character.
    std::string ext = platform::path_text(file.extension());
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".webp") return "image/webp";
    if (ext == ".gif") return "image/gif";
    return "image/png";
}

}  // namespace

std::optional<std::string> icon_data_url(const std::filesystem::path& file) {
    // Asked first so that a huge file is not read only to be refused.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxImportIconBytes) return std::nullopt;
    auto bytes = import_detail::read_regular_file(file);
    if (!bytes || bytes->empty() || bytes->size() > kMaxImportIconBytes) return std::nullopt;
    std::string out = "data:";
    out += media_type(file);
    out += ";base64,";
    out += platform::encode_base64(*bytes);
    return out;
}

}  // namespace vexora
