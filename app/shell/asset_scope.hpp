#pragma once
// The asset protocol: the page shows local images by path, as
// asset://localhost/<absolute path, percent-encoded>, but only from the folders the front end
// shows images from: instances, shared/skins, thumbnails and image-cache of the data folder.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace app::shell {

// The file that an asset address's path (as requested, still encoded) names, when it is a
// regular file inside the scope. Links are followed, but only to a file inside one of the
// scope's folders (each with its own links resolved).
std::expected<std::filesystem::path, std::string> asset_file(std::string_view request_path,
                                                             const std::filesystem::path& data_dir);

// The content type by file extension (any case); unknown ones are plain bytes.
std::string_view content_type_for(const std::filesystem::path& file);

}  // namespace app::shell
