/*
 * Produces a cached JPEG thumbnail for a screenshot and returns its path. screenshot_thumb_work
 * first derives the thumbnail's name from the file's metadata and returns at once if that name
 * exists. Otherwise it goes from the cheapest step to the dearest: header read, size check,
 * decode, resize, encode. The file is stored last, so a failure in an earlier step leaves nothing
 * under the name, and the next call tries again.
 */
#include "vexora-core/screenshots/screenshot_thumb.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/file_info.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/screenshots/siphash.hpp"
#include "vexora-core/screenshots/stb_codecs.hpp"

namespace vexora {

namespace {

// Width × height × 4 bytes above this is refused before any pixel is decoded.
constexpr std::uint64_t kMaxDecodedBytes = 32ULL * 1024 * 1024;
constexpr int kJpegQuality = 82;

// Shifting fixes the byte order whatever the machine's own is, so keys agree between platforms.
void append_le(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A very flat image could round to zero on its short side: 10000×5 scaled by 0.048 gives 0.24,
// which is raised to 1.
int scaled(int side, double r) { return std::max(1, static_cast<int>(std::round(side * r))); }

}  // namespace

std::uint64_t thumbnail_key(std::string_view screenshot, std::int64_t mtime_seconds,
                            std::uint64_t size) {
    std::string bytes(screenshot);
    // The byte 0xFF does not occur in valid UTF-8, so it marks clearly where the path ends and the
    // numbers begin.
    bytes.push_back(static_cast<char>(0xff));
    // The clamp has to come before the cast, which would turn a negative time into a huge number.
    append_le(bytes, static_cast<std::uint64_t>(std::max<std::int64_t>(mtime_seconds, 0)));
    append_le(bytes, size);
    return siphash13(0, 0, bytes);
}

// The key does not cover the chosen size, so the suffix is what keeps the large and the small
// thumbnail apart.
std::string thumbnail_file_name(std::uint64_t key, bool large) {
    return fmt::format("{:016x}_{}.jpg", key, large ? 'l' : 's');
}

std::expected<std::string, std::string> screenshot_thumb_work(
    const std::filesystem::path& thumbnails_dir, const std::string& screenshot, bool large) {
    const std::filesystem::path file = platform::path_from_text(screenshot);
    // Links are followed, so the key reflects the time and size of the image itself and not of a
    // link to it.
    const auto info = platform::path_info(file, platform::Links::follow);
    if (!info) return std::unexpected(info.error().message());
    const auto thumbnail =
        thumbnails_dir / platform::path_from_text(thumbnail_file_name(
                             thumbnail_key(screenshot, info->modified.seconds, info->size), large));
    // Reuse answers whatever stands under the name; thumbnails are only ever moved into place
    // whole, so nothing half-written can be found here.
    if (platform::path_info(thumbnail, platform::Links::no_follow)) return display_path(thumbnail);

    std::error_code ec;
    std::filesystem::create_directories(thumbnails_dir, ec);
    if (ec) return std::unexpected(ec.message());

    auto size = read_image_size(file);
    if (!size) return std::unexpected(std::move(size.error()));
    // Widening before the multiplication avoids int overflow. 4096×2048×4 is exactly the limit and
    // passes; 4097×2048 is refused.
    if (std::uint64_t(size->width) * std::uint64_t(size->height) * 4 > kMaxDecodedBytes)
        return std::unexpected(
            fmt::format("image too large to preview ({}\u00d7{})", size->width, size->height));

    auto image = decode_rgb(file);
    if (!image) return std::unexpected(std::move(image.error()));
    const double side = large ? 1600.0 : 480.0;
    // The tighter side decides. 1920×1080 at 1600 gives min(0.833, 1.481), so 1600×900. The factor
    // may exceed 1, so small images are enlarged: 200×300 at 480 gives 1.6, so 320×480.
    const double r = std::min(side / image->width, side / image->height);
    auto resized = box_resize(*image, scaled(image->width, r), scaled(image->height, r));
    if (!resized) return std::unexpected(std::move(resized.error()));
    auto jpeg = encode_jpeg(*resized, kJpegQuality);
    if (!jpeg) return std::unexpected(std::move(jpeg.error()));
    if (auto written = platform::atomic_replace(thumbnail, *jpeg); !written)
        return std::unexpected(written.error().message());
    return display_path(thumbnail);
}

}  // namespace vexora
