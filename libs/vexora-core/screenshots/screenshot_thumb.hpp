#pragma once
// JPEG thumbnails of screenshots in one flat cache folder. A thumbnail is named after a hash
// of the screenshot's path text, modification second and size, so an unchanged screenshot
// finds its thumbnail again without any decoding and a changed one gets a new file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vexora {

// SipHash-1-3 (keys 0) of the path's bytes, 0xFF, the modification time in whole seconds
// since 1970 (0 when earlier) and the size, both as 8 bytes little-endian.
std::uint64_t thumbnail_key(std::string_view screenshot, std::int64_t mtime_seconds,
                            std::uint64_t size);

// "<key as 16 hex digits>_l.jpg" (large) or "..._s.jpg" (small).
std::string thumbnail_file_name(std::uint64_t key, bool large);

// The full path of the screenshot's thumbnail in `thumbnails_dir`, made when missing: the
// image scaled to fit a 1600 (large) or 480 pixel square, 8-bit RGB, JPEG quality 82. Fails
// with the system's or the image library's text, or "image too large to preview (W×H)" for
// more than 8,388,608 pixels.
std::expected<std::string, std::string> screenshot_thumb_work(
    const std::filesystem::path& thumbnails_dir, const std::string& screenshot, bool large);

}  // namespace vexora
