// Which local files the page may show through the asset protocol, on a real data folder.
#include "app/shell/asset_scope.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace app::shell {
namespace {

namespace fs = std::filesystem;

// As the front end addresses a file: its absolute path with encodeURIComponent.
std::string encoded(const fs::path& path) {
    std::string out = "/";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

class AssetScope : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vexora-assets-XXXXXX";
        root_ = mkdtemp(tmpl);
        data_ = root_ / "VexoraLauncher";
        for (const char* folder :
             {"instances/a/minecraft/screenshots", "shared/skins", "shared/global-files/p",
              "thumbnails", "image-cache", "shared/versions"})
            fs::create_directories(data_ / folder);
        for (const char* file :
             {"instances/a/minecraft/screenshots/shot 1.png", "shared/skins/steve.png",
              "thumbnails/t.jpg", "image-cache/ab.webp", "shared/versions/v.json",
              "shared/global-files/p/shared.png", "settings.json"})
            std::ofstream(data_ / file) << "x";
        std::ofstream(root_ / "outside.png") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }

    bool allowed(const std::string& request) { return asset_file(request, data_).has_value(); }

    fs::path root_, data_;
};

TEST_F(AssetScope, ServesTheFoldersOfTheScopeOnly) {
    EXPECT_TRUE(allowed(encoded(data_ / "instances/a/minecraft/screenshots/shot 1.png")));
    EXPECT_TRUE(allowed(encoded(data_ / "shared/skins/steve.png")));
    EXPECT_TRUE(allowed(encoded(data_ / "thumbnails/t.jpg")));
    EXPECT_TRUE(allowed(encoded(data_ / "image-cache/ab.webp")));
    // Spelled with plain slashes: asset://localhost/tmp/...
    EXPECT_TRUE(allowed((data_ / "thumbnails/t.jpg").string()));

    EXPECT_FALSE(allowed(encoded(data_ / "settings.json")));
    EXPECT_FALSE(allowed(encoded(data_ / "shared/versions/v.json")));
    EXPECT_FALSE(allowed(encoded(root_ / "outside.png")));
    EXPECT_FALSE(allowed(encoded(data_ / "thumbnails")));  // a folder
    EXPECT_FALSE(allowed(encoded(data_ / "thumbnails/missing.png")));
    EXPECT_FALSE(allowed(encoded(data_ / "thumbnails/../settings.json")));  // climbs out
    EXPECT_FALSE(allowed(encoded(data_ / "shared/skins-evil/x.png")));      // a lookalike folder
    EXPECT_FALSE(allowed(encoded("VexoraLauncher/thumbnails/t.jpg")));  // relative: from the root
    EXPECT_FALSE(allowed("/%2Ftmp%2"));                                 // cut short
    EXPECT_FALSE(allowed("/%2Ftmp%00x"));
}

TEST_F(AssetScope, FollowsLinksOnlyIntoTheScope) {
    const fs::path shots = data_ / "instances/a/minecraft/screenshots";
    std::ofstream(data_ / "msa_accounts.json") << "tokens";
    fs::create_symlink(data_ / "shared/skins/steve.png", shots / "skin.png");
    fs::create_symlink(data_ / "msa_accounts.json", shots / "tokens.png");
    fs::create_symlink(data_ / "shared/global-files/p/shared.png", shots / "shared.png");
    fs::create_symlink(root_ / "outside.png", data_ / "thumbnails/escape.png");
    fs::create_symlink(data_, data_ / "image-cache/root");
    EXPECT_TRUE(allowed(encoded(shots / "skin.png")));  // from one folder of the scope to another
    EXPECT_FALSE(allowed(encoded(shots / "tokens.png")));
    EXPECT_FALSE(allowed(encoded(shots / "shared.png")));  // inside the data folder, not the scope
    EXPECT_FALSE(allowed(encoded(data_ / "thumbnails/escape.png")));
    EXPECT_FALSE(allowed(encoded(data_ / "image-cache/root/msa_accounts.json")));
    EXPECT_FALSE(allowed(encoded(data_ / "image-cache/root/settings.json")));

    // A folder of the scope that is itself a link, say to another disk, is the scope there.
    fs::create_directories(root_ / "elsewhere");
    std::ofstream(root_ / "elsewhere/moved.jpg") << "x";
    fs::remove_all(data_ / "thumbnails");
    fs::create_symlink(root_ / "elsewhere", data_ / "thumbnails");
    EXPECT_TRUE(allowed(encoded(data_ / "thumbnails/moved.jpg")));
    EXPECT_FALSE(allowed(encoded(root_ / "elsewhere/moved.jpg")));  // not by its own path
}

TEST(AssetContentType, ByExtensionInAnyCase) {
    EXPECT_EQ(content_type_for("/x/a.PNG"), "image/png");
    EXPECT_EQ(content_type_for("/x/a.jpeg"), "image/jpeg");
    EXPECT_EQ(content_type_for("/x/a.webp"), "image/webp");
    EXPECT_EQ(content_type_for("/x/a.json"), "application/octet-stream");
    EXPECT_EQ(content_type_for("/x/noext"), "application/octet-stream");
}

}  // namespace
}  // namespace app::shell
