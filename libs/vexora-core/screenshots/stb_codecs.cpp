/*
 * Wraps the stb libraries behind functions that return a value or an error text. The two readers
 * open the file anew on each call, so a header read and a later decode do not share a handle or
 * position. Pixels travel between decode, resize and encode as RgbImage, three bytes per pixel
 * without row padding, and the resizer and encoder count on that layout. This is also where the
 * stb implementations are compiled, as static functions.
 */
#include "vexora-core/screenshots/stb_codecs.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

// Static, so that another library of the program may carry its own copy of stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "platform/path_text.hpp"

namespace vexora {

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed fopen does not lead to
// fclose(nullptr).
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::expected<File, std::string> open_file(const std::filesystem::path& file) {
    File f(std::fopen(platform::path_text(file).c_str(), "rb"));
    if (!f) return std::unexpected(std::error_code(errno, std::generic_category()).message());
    return f;
}

// stb keeps only the reason of its latest failure, so this has to be called right after the
// failing call. The fixed text covers the case where stb gives no reason.
std::string decoder_error() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? std::string(reason) : std::string("image could not be decoded");
}

}  // namespace

std::expected<ImageSize, std::string> read_image_size(const std::filesystem::path& file) {
    auto f = open_file(file);
    if (!f) return std::unexpected(std::move(f.error()));
    ImageSize size;
    int channels = 0;
    // stb reports failure as 0, and does so for any content it does not recognise as an image.
    if (stbi_info_from_file(f->get(), &size.width, &size.height, &channels) == 0)
        return std::unexpected(decoder_error());
    return size;
}

std::expected<RgbImage, std::string> decode_rgb(const std::filesystem::path& file) {
    auto f = open_file(file);
    if (!f) return std::unexpected(std::move(f.error()));
    RgbImage image;
    int channels = 0;
    // The final 3 makes stb deliver RGB whatever the file holds; `channels` receives the file's
    // own count and is not used further. The buffer belongs to stb's allocator, so it is released
    // with stbi_image_free, even if the copy below throws.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load_from_file(f->get(), &image.width, &image.height, &channels, 3), &stbi_image_free);
    if (!pixels) return std::unexpected(decoder_error());
    // The factors are widened first, so the product is not computed in int.
    const std::size_t bytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    image.pixels.assign(pixels.get(), pixels.get() + bytes);
    return image;
}

std::expected<RgbImage, std::string> box_resize(const RgbImage& image, int width, int height) {
    // stb writes into memory the caller provides, so the output gets its full size, width × height
    // × 3 bytes, beforehand.
    RgbImage out{width, height,
                 std::vector<unsigned char>(static_cast<std::size_t>(width) *
                                            static_cast<std::size_t>(height) * 3)};
    // A stride of 0 tells stb that rows follow each other without padding. The linear colour space
    // means the stored byte values are averaged as they are, without an sRGB conversion.
    if (stbir_resize_uint8_generic(image.pixels.data(), image.width, image.height, 0,
                                   out.pixels.data(), width, height, 0, 3, STBIR_ALPHA_CHANNEL_NONE,
                                   0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR,
                                   nullptr) == 0)
        return std::unexpected(std::string("image could not be resampled"));
    return out;
}

std::expected<std::string, std::string> encode_jpeg(const RgbImage& image, int quality) {
    std::string bytes;
    // stb hands over the JPEG in many pieces, so each call has to append. The lambda captures
    // nothing because stb expects a plain function pointer; the string reaches it through
    // `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (stbi_write_jpg_to_func(append, &bytes, image.width, image.height, 3, image.pixels.data(),
                               quality) == 0)
        return std::unexpected(std::string("JPEG encoding failed"));
    return bytes;
}

}  // namespace vexora
