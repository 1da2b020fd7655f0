/*
 * Exercises import_instance_branding against a real temporary data folder: a picked image is
 * copied into the instance's branding folder under a name made of kind, number and extension, and
 * earlier images of that kind go away. The fixture stores one instance, "pack", through the real
 * store; the tests then plant files, import, and compare the folder's names and bytes. The failure
 * tests also pin which path an error names and what stays on disk after it.
 */
#include "vexora-core/instance/branding.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

// A 1x1 PNG and a 1x1 JPEG; the import must store them byte for byte.
constexpr std::string_view kPng{
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x08\x03\x00"
    "\x00\x00\x28\xcb\x34\xbb\x00\x00\x00\x03\x50\x4c\x54\x45\xff\x00\x00\x19\xe2\x09\x37\x00\x00"
    "\x00\x0a\x49\x44"
    "\x41\x54\x08\xd7\x63\x60\x00\x00\x00\x02\x00\x01\xe2\x21\xbc\x33\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60"
    "\x82",
    82};
// The length is passed explicitly because the data holds zero bytes; a string_view built from the
// pointer alone would end at the first of them.
constexpr std::string_view kJpeg{
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00"
    "\x43\x00\x10\x0b"
    "\x0c\x0e\x0c\x0a\x10\x0e\x0d\x0e\x12\x11\x10\x13\x18\x28\x1a\x18\x16\x16\x18\x31\x23\x25\x1d"
    "\x28\x3a\x33\x3d"
    "\x3c\x39\x33\x38\x37\x40\x48\x5c\x4e\x40\x44\x57\x45\x37\x38\x50\x6d\x51\x57\x5f\x62\x67\x68"
    "\x67\x3e\x4d\x71"
    "\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xc0\x00\x0b\x08\x00\x01\x00\x01\x01\x01\x11\x00\xff\xc4"
    "\x00\x14\x00\x01"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x06\xff\xc4\x00\x14\x10\x01\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x10\xff"
    "\xd9",
    159};

// Binary mode keeps the comparison byte for byte on platforms that translate line ends. A file
// that does not open reads as an empty string, so a missing image shows up as a mismatch.
std::string read_bytes(const path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first, so a test can plant images before any import has created the
// branding folder. The temporary stream closes at the end of its statement, so the bytes are on
// disk when this returns.
void write_bytes(const path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Folders are listed as well as files, and the set makes comparisons independent of directory
// order. A missing folder throws, which fails the test.
std::set<std::string> names_in(const path& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

class Branding : public testing::TempHome {
protected:
    // Storing the instance makes its record and game folder but not `branding`, and branding_ is
    // only the path. Tests rely on that: one checks that a refused import leaves it absent,
    // another puts a plain file in its place.
    void SetUp() override {
        TempHome::SetUp();
        Instance instance;
        instance.id = "pack";
        instance.name = "Pack";
        ASSERT_TRUE(create_instance(data_, instance));
        branding_ = data_ / "instances/pack/branding";
    }
    // Picked files live outside the data folder, so a source can't be mistaken for a stored image.
    path source(std::string_view name, std::string_view bytes) {
        path p = root_ / "picked" / name;
        write_bytes(p, bytes);
        return p;
    }
    path branding_;
};

// The extension comes from the source's name, not its content: JPEG bytes in "no-extension" are
// stored as png. "Photo.JPEG" gives jpeg in lower case, "a.b.WebP" uses only its last part, and an
// unlisted one such as tiff becomes png.
TEST_F(Branding, StoresTheBytesUnderAFreshNameWithTheSourcesKnownExtension) {
    const struct {
        const char* name;
        std::string_view bytes;
        const char* ext;
    } cases[] = {
        {"shot.png", kPng, "png"},     {"Photo.JPEG", kJpeg, "jpeg"},
        {"picture.tiff", kPng, "png"}, {"no-extension", kJpeg, "png"},
        {".png", kPng, "png"},         {"a.b.WebP", kPng, "webp"},
        {"odd.\xFF", kPng, "png"},     {"trailing.", kPng, "png"},
    };
    // The cases share one instance and one kind, so each result is checked before the next import,
    // which replaces it.
    for (const auto& c : cases) {
        path src = source(c.name, c.bytes);
        auto stored = import_instance_branding(data_, "pack", "logo", src);
        ASSERT_TRUE(stored) << c.name << ": " << stored.error().message();
        path p(*stored);
        EXPECT_EQ(p.parent_path(), branding_) << c.name;
        EXPECT_TRUE(std::regex_match(p.filename().string(),
                                     std::regex(std::string("logo-[1-9][0-9]*\\.") + c.ext)))
            << c.name << " -> " << *stored;
        EXPECT_EQ(read_bytes(p), c.bytes) << c.name;
        EXPECT_EQ(read_bytes(src), c.bytes) << c.name;  // the source is copied, not moved
    }
}

// The "ghost" case is wrong in both id and kind, and its message names the instance, which fixes
// the order of the checks. "Icon" shows that kinds are case-sensitive.
TEST_F(Branding, RefusesUnknownInstancesFirstThenUnknownKinds) {
    path src = source("a.png", kPng);
    const struct {
        const char* id;
        const char* kind;
        const char* message;
    } cases[] = {
        {"ghost", "poster", "instance 'ghost' was not found"},
        {"..", "icon", "instance '..' was not found"},
        {"pack", "Icon", "modpack error: unknown branding kind 'Icon'"},
        {"pack", "", "modpack error: unknown branding kind ''"},
    };
    for (const auto& c : cases) {
        auto r = import_instance_branding(data_, c.id, c.kind, src);
        ASSERT_FALSE(r) << c.id << "/" << c.kind;
        EXPECT_EQ(r.error().message(), c.message);
    }
    // A refusal must come before anything is created, neither a folder for the unknown id nor a
    // branding folder for the known one.
    EXPECT_FALSE(std::filesystem::exists(data_ / "instances/ghost"));
    EXPECT_FALSE(std::filesystem::exists(branding_));
}

// The record file exists but doesn't parse. Importing must depend on the instance being there, not
// on its record being readable.
TEST_F(Branding, AnUnreadableRecordStillTakesImages) {
    write_bytes(data_ / "instances/pack/instance.json", "{not json");
    EXPECT_TRUE(import_instance_branding(data_, "pack", "banner", source("b.jpg", kJpeg)));
}

// An earlier image has the kind followed directly by '.' or '-': icon.png and icon-1.gif go, while
// iconic.png only shares the first letters and stays.
TEST_F(Branding, RemovesOnlyTheEarlierImagesOfItsKind) {
    for (const char* name :
         {"icon.png", "icon-1.gif", "iconic.png", "logo.png", "logo-5.png", "banner-7.jpg"})
        write_bytes(branding_ / name, kPng);
    std::filesystem::create_directories(branding_ /
                                        "icon-folder");  // cannot be removed as a file: passed over

    auto stored = import_instance_branding(data_, "pack", "icon", source("new.png", kPng));
    ASSERT_TRUE(stored) << stored.error().message();
    std::string fresh = path(*stored).filename().string();
    EXPECT_EQ(names_in(branding_), (std::set<std::string>{"iconic.png", "logo.png", "logo-5.png",
                                                          "banner-7.jpg", "icon-folder", fresh}));
}

TEST_F(Branding, ImportingAgainKeepsOnlyTheNewerImage) {
    path src = source("face.png", kPng);
    auto first = import_instance_branding(data_, "pack", "icon", src);
    ASSERT_TRUE(first);
    // Sets the two imports apart in time, so the check for different names doesn't depend on both
    // landing in the same instant.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    auto second = import_instance_branding(data_, "pack", "icon", src);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(*second, src.string());
    EXPECT_EQ(names_in(branding_), std::set<std::string>{path(*second).filename().string()});
}

// The earlier icon must survive a failed copy, so old images may be removed only once the new one
// is stored. The error names the destination, although it is the source that is missing.
TEST_F(Branding, AMissingSourceFailsOnTheNewImagesPathAndKeepsTheEarlierOne) {
    write_bytes(branding_ / "icon-1.png", kPng);
    auto r = import_instance_branding(data_, "pack", "icon", root_ / "picked/missing.png");
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error().is(CoreError::Kind::Io));
    path named = r.error().path();
    EXPECT_EQ(named.parent_path(), branding_);
    EXPECT_TRUE(std::regex_match(named.filename().string(), std::regex("icon-[0-9]+\\.png")));
    // Only the start of the message is compared; whatever follows the system's error text is left
    // open.
    EXPECT_TRUE(r.error().message().starts_with("i/o error on " + named.string() +
                                                ": No such file or directory"))
        << r.error().message();
    EXPECT_EQ(names_in(branding_), std::set<std::string>{"icon-1.png"});
}

TEST_F(Branding, AnUncreatableFolderFailsOnTheBrandingFolder) {
    // A plain file at this path makes creating the folder fail, without needing changed
    // permissions. The error must then name the folder itself rather than an image inside it.
    write_bytes(branding_, "a file where the folder belongs");
    auto r = import_instance_branding(data_, "pack", "icon", source("a.png", kPng));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is(CoreError::Kind::Io));
    EXPECT_EQ(r.error().path(), branding_);
}

}  // namespace
}  // namespace vexora
