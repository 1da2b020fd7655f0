// Writes a square RGBA picture at the sizes of an icon theme:
//
//   vexora-icon-sizes <source.png> <icon name> <output folder> <size>...
//
// Each size N becomes <output folder>/NxN/apps/<icon name>.png, the layout of the hicolor theme.
// The source must be square; a size above the source's is refused, since scaling up only blurs.

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/path_text.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 4;  // RGBA
constexpr int kAlpha = 3;

struct ImageFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

int fail(const std::string& text) {
    std::fprintf(stderr, "vexora-icon-sizes: %s\n", text.c_str());
    return 1;
}

bool parse_size(std::string_view text, int& size) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return fail("usage: <source.png> <icon name> <output folder> <size>...");
    const std::string source = argv[1];
    const std::string name = argv[2];
    const fs::path output = argv[3];

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, ImageFree> pixels(
        stbi_load(source.c_str(), &width, &height, &channels, kChannels));
    if (!pixels) return fail("cannot read " + source + ": " + stbi_failure_reason());
    if (width != height)
        return fail(source + " is " + std::to_string(width) + "x" + std::to_string(height) +
                    ", not square");

    for (int i = 4; i < argc; ++i) {
        int size = 0;
        if (!parse_size(argv[i], size)) return fail(std::string("not a size: ") + argv[i]);
        if (size > width)
            return fail("size " + std::to_string(size) + " is larger than the source's " +
                        std::to_string(width));
        // Resized in linear light with the alpha weighting the colours, so that transparent
        // edges do not darken.
        std::vector<unsigned char> scaled(static_cast<std::size_t>(size) * size * kChannels);
        if (!stbir_resize_uint8_srgb(pixels.get(), width, height, 0, scaled.data(), size, size, 0,
                                     kChannels, kAlpha, 0))
            return fail("cannot resize " + source + " to " + std::to_string(size));
        const std::string side = std::to_string(size);
        const fs::path folder = output / platform::path_from_text(side + "x" + side) / "apps";
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            return fail("cannot create " + platform::path_text(folder) + ": " + error.message());
        const fs::path file = folder / platform::path_from_text(name + ".png");
        if (!stbi_write_png(platform::path_text(file).c_str(), size, size, kChannels, scaled.data(),
                            size * kChannels))
            return fail("cannot write " + platform::path_text(file));
    }
    return 0;
}
