#pragma once
// Local copies of the images the front end shows, one file per source in one flat folder
// (image-cache in the data folder), named by the SHA-1 of the source text. Every failure is the
// absence of a result. A local source is read only when its canonical path lies inside
// `local_root` (the data folder): outside text must not copy an arbitrary file into a folder
// the page can read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexora {

inline constexpr std::uintmax_t kImageSizeLimit = 10'485'760;

// The cache folder joined with "<sha1 of source>.<ext>"; touches nothing.
std::filesystem::path image_cache_file_name(const std::filesystem::path& cache_dir,
                                            std::string_view source);

// That path when something stands there, whatever its kind and age. Never fetches.
std::optional<std::filesystem::path> cached_image_path(const std::filesystem::path& cache_dir,
                                                       std::string_view source);

// The bytes of a web address ("http://" or "https://", lower case) or of a local file inside
// `local_root`, at most kImageSizeLimit of them. Writes nothing.
std::optional<std::string> fetch_image_bytes(std::string_view source,
                                             const std::filesystem::path& local_root);

// The path of a copy younger than a day, fetched and stored first when needed.
std::optional<std::filesystem::path> cache_image(const std::filesystem::path& cache_dir,
                                                 std::string_view source,
                                                 const std::filesystem::path& local_root);

}  // namespace vexora
