#include <fmt/format.h>

#include "modplatform/curseforge/curseforge_client.hpp"

namespace modplatform {

std::string curseforge_cdn_url(std::string_view cdn_base, std::int64_t file_id,
                               std::string_view file_name) {
    // The CDN's own encoding is that of one path segment. "." and "..", which that refuses,
    // are written with encoded dots so the name stays a file inside the id's folder.
    const std::string name =
        platform::encode_path_segment(file_name).value_or(file_name == "." ? "%2E" : "%2E%2E");
    return fmt::format("{}/files/{}/{}/{}", cdn_base, file_id / 1000, file_id % 1000, name);
}

}  // namespace modplatform
