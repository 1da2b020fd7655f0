#pragma once
// The image steps of the thumbnails on stb: header read, full decode to 8-bit RGB, box
// resampling and JPEG encoding. Errors are the system's or the decoder's own text.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vexora {

struct ImageSize {
    int width = 0;
    int height = 0;
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width × height × 3, rows top to bottom
};

// Only the header: the format is recognised from the first bytes.
std::expected<ImageSize, std::string> read_image_size(const std::filesystem::path& file);

// The whole image; an alpha channel is dropped, not blended.
std::expected<RgbImage, std::string> decode_rgb(const std::filesystem::path& file);

// Area-averaging (box) resampling to exactly width × height.
std::expected<RgbImage, std::string> box_resize(const RgbImage& image, int width, int height);

// The JPEG bytes of the image at the given quality.
std::expected<std::string, std::string> encode_jpeg(const RgbImage& image, int quality);

}  // namespace vexora
