/*
 * Checks the thumbnail cache from its key up to the files on disk. Small solid-colour images are
 * written with stb into a temporary folder, passed to screenshot_thumb_work, and the result is
 * decoded again to compare size and colour. Cache behaviour is observed through names and file
 * contents, and failures through the error text and what is left in the thumbnail folder. The stb
 * implementations are compiled here again as static functions, since those in the library are not
 * visible outside it.
 */
#include "vexora-core/screenshots/screenshot_thumb.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/screenshots/siphash.hpp"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Alpha defaults to opaque, so a test that names three values gets a solid colour.
struct Pixel {
    unsigned char r, g, b, a = 255;
};

std::vector<unsigned char> solid(int w, int h, Pixel p) {
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
}

// ASSERT_NE only leaves this helper; a test whose image could not be written still runs on. The
// last argument is the length of a row in bytes, four per pixel.
void write_png(const fs::path& file, int w, int h, Pixel p = {30, 120, 200}) {
    fs::create_directories(file.parent_path());
    ASSERT_NE(stbi_write_png(file.c_str(), w, h, 4, solid(w, h, p).data(), w * 4), 0);
}

// stb's JPEG writer ignores the fourth channel, so the same RGBA buffer serves both formats.
void write_jpeg(const fs::path& file, int w, int h, Pixel p = {30, 120, 200}) {
    fs::create_directories(file.parent_path());
    ASSERT_NE(stbi_write_jpg(file.c_str(), w, h, 4, solid(w, h, p).data(), 90), 0);
}

// PNG stores its integers with the highest byte first.
void put_be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// A PNG signature and IHDR with no image data: enough for a header read, never a decode.
std::string png_header_only(std::uint32_t w, std::uint32_t h) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The length of the IHDR data: four bytes each for width and height plus the five below make
    // 13.
    put_be32(bytes, 13);
    bytes += "IHDR";
    put_be32(bytes, w);
    put_be32(bytes, h);
    // The explicit length matters, as the zero bytes would otherwise end the string early.
    bytes += std::string("\x08\x02\x00\x00\x00", 5);
    put_be32(bytes, 0);  // CRC, not checked by the reader
    return bytes;
}

struct Decoded {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> rgb;
};

// The trailing 3 forces RGB output, while `channels` still reports what the file itself holds, so
// a test can tell that the JPEG has three channels. When decoding fails, `rgb` stays empty.
Decoded decode(const std::string& file) {
    Decoded d;
    unsigned char* pixels = stbi_load(file.c_str(), &d.width, &d.height, &d.channels, 3);
    if (pixels == nullptr) return d;
    d.rgb.assign(pixels, pixels + static_cast<std::size_t>(d.width) *
                                      static_cast<std::size_t>(d.height) * 3);
    stbi_image_free(pixels);
    return d;
}

bool is_jpeg(const std::string& file) {
    return test_kit::contents(file).starts_with("\xff\xd8\xff");
}

class ScreenshotThumb : public ::testing::Test {
protected:
    // The function returns a value, so it cannot use ASSERT; on failure it records the error and
    // the test goes on with an empty path.
    std::string thumb_ok(const fs::path& shot, bool large) {
        auto result = screenshot_thumb_work(thumbs_, shot.string(), large);
        EXPECT_TRUE(result) << result.error();
        return result.value_or("");
    }

    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration. Neither folder exists at the start, so the code under test has to
    // create the thumbnail folder itself.
    test_kit::TempDir dir_;
    fs::path shots_ = dir_.path() / "instances" / "a" / "screenshots";
    fs::path thumbs_ = dir_.path() / "data" / "thumbnails";
};

TEST(ThumbnailKey, SipHashMatchesTheReferenceAndTheNameHasSixteenDigits) {
    // The reference vector of SipHash-2-4: key 00..0f, message 00..0e.
    std::string message;
    for (char c = 0; c < 15; ++c) message.push_back(c);
    // The key bytes 00 to 0f are read as two little-endian halves, hence 07 at the top of the
    // first number and 0f at the top of the second.
    EXPECT_EQ(siphash(2, 4, 0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, message),
              0xa129ca6149be45e5ULL);
    EXPECT_EQ(thumbnail_file_name(0x1234, true), "0000000000001234_l.jpg");
    EXPECT_EQ(thumbnail_file_name(0xfedcba9876543210ULL, false), "fedcba9876543210_s.jpg");
    // Times before 1970 count as 0, so -5 and 0 share a key, while one second or one byte of
    // difference gives another.
    EXPECT_EQ(thumbnail_key("/s.png", -5, 10), thumbnail_key("/s.png", 0, 10));
    EXPECT_NE(thumbnail_key("/s.png", 1, 10), thumbnail_key("/s.png", 0, 10));
    EXPECT_NE(thumbnail_key("/s.png", 0, 11), thumbnail_key("/s.png", 0, 10));
    // The exact bytes hashed: the path, 0xFF, the time and the size as 8 bytes little-endian.
    EXPECT_EQ(thumbnail_key("/home/steve/.minecraft/screenshots/2024-01-01_12.00.00.png",
                            1704110400, 2073654),
              0xdef2127cb5fcc3eaULL);
}

TEST_F(ScreenshotThumb, BothSizesOfAWideScreenshotFitTheirSquares) {
    const fs::path shot = shots_ / "2024-01-01_12.00.00.png";
    write_png(shot, 1920, 1080);
    const std::string large = thumb_ok(shot, true);
    const std::string small = thumb_ok(shot, false);
    ASSERT_TRUE(large.ends_with("_l.jpg")) << large;
    ASSERT_TRUE(small.ends_with("_s.jpg")) << small;
    // Cutting the six characters of "_l.jpg" or "_s.jpg" leaves folder and key, which both sizes
    // share.
    EXPECT_EQ(large.substr(0, large.size() - 6), small.substr(0, small.size() - 6));
    EXPECT_EQ(fs::path(large).parent_path(), thumbs_);
    EXPECT_EQ(fs::path(large).filename().string().size(), 16u + 6u);
    // The width is the tighter side: 1600/1920 turns 1080 into 900, and 480/1920 turns it into
    // 270.
    for (const auto& [file, w, h] : {std::tuple{large, 1600, 900}, std::tuple{small, 480, 270}}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(is_jpeg(file));
        const Decoded d = decode(file);
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        EXPECT_EQ(d.channels, 3);
    }
}

TEST_F(ScreenshotThumb, ASmallJpegIsEnlargedToTheSquare) {
    const fs::path shot = shots_ / "small.jpg";
    write_jpeg(shot, 200, 300);
    // Here the height decides: 480/300 is 1.6, and 200 × 1.6 is 320.
    const Decoded d = decode(thumb_ok(shot, false));
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 480);
}

TEST_F(ScreenshotThumb, AnUnchangedScreenshotReusesItsThumbnailAndAChangedOneGetsANewName) {
    const fs::path shot = shots_ / "s.png";
    write_png(shot, 64, 32);
    const std::string first = thumb_ok(shot, false);
    // A marker in place of the JPEG shows that the second call neither decodes nor rewrites.
    test_kit::write_file(first, "marker");
    EXPECT_EQ(thumb_ok(shot, false), first);
    EXPECT_EQ(test_kit::contents(first), "marker");

    // The key counts whole seconds, so the time is moved by several of them; a shift within the
    // same second would go unnoticed.
    const auto touched_time = fs::last_write_time(shot) + std::chrono::seconds(5);
    fs::last_write_time(shot, touched_time);
    const std::string touched = thumb_ok(shot, false);
    EXPECT_NE(touched, first);
    EXPECT_TRUE(is_jpeg(touched));

    write_png(shot, 64, 33);
    fs::last_write_time(shot, touched_time);  // only the size differs now
    const std::string resized = thumb_ok(shot, false);
    EXPECT_NE(resized, touched);
    EXPECT_NE(resized, first);
    // Thumbnails of earlier states stay on disk; making a new one does not remove them.
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(touched));
}

TEST_F(ScreenshotThumb, TwoPathTextsOfOneFileGetTwoThumbnails) {
    const fs::path shot = shots_ / "s.png";
    write_png(shot, 16, 16);
    const std::string plain = thumb_ok(shot, true);
    // The key is taken from the path text as given, without normalising it, so "/./" leads to
    // another name although both paths reach the same file.
    const std::string dotted = thumb_ok(shots_ / "." / "s.png", true);
    EXPECT_NE(plain, dotted);
    EXPECT_TRUE(is_jpeg(plain));
    EXPECT_TRUE(is_jpeg(dotted));
}

TEST_F(ScreenshotThumb, TransparentPixelsKeepTheirColourWithoutAlpha) {
    const fs::path shot = shots_ / "clear.png";
    write_png(shot, 40, 40, {200, 40, 90, 0});
    const Decoded d = decode(thumb_ok(shot, false));
    ASSERT_EQ(d.channels, 3);
    ASSERT_FALSE(d.rgb.empty());
    // Index of the red byte of the centre pixel. 40×40 is enlarged to 480×480, so it is (240 × 480
    // + 240) × 3 = 346320.
    const std::size_t middle =
        (static_cast<std::size_t>(d.height / 2) * static_cast<std::size_t>(d.width) +
         static_cast<std::size_t>(d.width / 2)) *
        3;
    // JPEG is lossy, so the colours are compared with a tolerance. Blending the fully transparent
    // pixels with a background would have moved them much further.
    EXPECT_NEAR(d.rgb[middle], 200, 8);
    EXPECT_NEAR(d.rgb[middle + 1], 40, 8);
    EXPECT_NEAR(d.rgb[middle + 2], 90, 8);
}

TEST_F(ScreenshotThumb, TheSizeLimitIsCheckedOnTheHeaderAlone) {
    // 4097×2048 is 8,390,656 pixels, just over the 8,388,608 allowed. The size message, not a
    // decoding error, shows that the check came before any decoding.
    test_kit::write_file(shots_ / "over.png", png_header_only(4097, 2048));
    auto over = screenshot_thumb_work(thumbs_, (shots_ / "over.png").string(), true);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "image too large to preview (4097\u00d72048)");

    // Exactly at the limit passes the check and only then fails on the missing pixel data.
    test_kit::write_file(shots_ / "limit.png", png_header_only(4096, 2048));
    auto limit = screenshot_thumb_work(thumbs_, (shots_ / "limit.png").string(), true);
    ASSERT_FALSE(limit);
    EXPECT_FALSE(limit.error().starts_with("image too large")) << limit.error();
    // The folder is created before the header is read, so it exists after these failures but holds
    // no file.
    EXPECT_TRUE(fs::is_empty(thumbs_));
}

TEST_F(ScreenshotThumb, UnreadableScreenshotsFailWithTheirOwnTextAndWriteNothing) {
    auto missing = screenshot_thumb_work(thumbs_, (shots_ / "gone.png").string(), false);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              std::make_error_code(std::errc::no_such_file_or_directory).message());
    // A missing screenshot already fails when its metadata is read, before the thumbnail folder is
    // made.
    EXPECT_FALSE(fs::exists(thumbs_));

    test_kit::write_file(shots_ / "notes.png", "just some text\n");
    auto text = screenshot_thumb_work(thumbs_, (shots_ / "notes.png").string(), false);
    ASSERT_FALSE(text);
    EXPECT_FALSE(text.error().empty());
    // This file exists, so the call gets past the metadata and creates the folder, then fails at
    // the header because the content is not an image.
    EXPECT_TRUE(fs::is_empty(thumbs_));
}

}  // namespace
}  // namespace vexora
