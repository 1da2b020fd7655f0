#include "frontend/embed/embedded_assets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "frontend/embed/asset_lookup.hpp"
#include "frontend/embed/asset_table.hpp"
#include "frontend/embed/brotli_decode.hpp"

namespace {

namespace fs = std::filesystem;

std::string page() {
    const auto index = frontend::find_embedded_asset("/index.html");
    return index ? index->bytes : std::string();
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedAssets, ServesThePageOfTheWindow) {
    const auto index = frontend::find_embedded_asset("/index.html");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->mime, "text/html; charset=utf-8");
    std::string start(index->bytes.substr(0, 15));
    std::ranges::transform(start, start.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(start, "<!doctype html>");
    EXPECT_NE(index->bytes.find("<title>Vexorane Launcher</title>"), std::string::npos);
    EXPECT_NE(index->bytes.find("id=\"root\""), std::string::npos);
}

TEST(EmbeddedAssets, DecodesEveryFileOfTheBuildFolderToItsBytes) {
    const fs::path folder = VEXORA_EMBEDDED_ASSET_DIR;
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        ++files;
        const std::string path = "/" + item.path().lexically_relative(folder).generic_string();
        const auto asset = frontend::find_embedded_asset(path);
        ASSERT_TRUE(asset.has_value()) << path;
        EXPECT_TRUE(asset->bytes == read_file(item.path())) << path;
    }
    EXPECT_EQ(frontend::embedded_asset_files().size(), files);
}

TEST(EmbeddedAssets, StoresEveryFileAsABrotliStream) {
    for (const auto& file : frontend::embedded_asset_files()) {
        const auto decoded = frontend::decode_brotli(file.stored);
        ASSERT_TRUE(decoded.has_value()) << file.path;
        EXPECT_TRUE(*decoded == frontend::find_embedded_asset(file.path)->bytes) << file.path;
    }
}

TEST(EmbeddedAssets, FindsExactPathsOnly) {
    for (const std::string_view path : {"/INDEX.HTML", "/Index.html", "index.html", "/index.html/",
                                        "//index.html", "/./index.html", "", "/", "/missing.js"}) {
        EXPECT_FALSE(frontend::find_embedded_asset(path).has_value()) << path;
    }
}

TEST(EmbeddedAssets, ADamagedStreamIsNotFound) {
    const auto stored = frontend::embedded_asset_files();
    const auto index =
        std::ranges::find(stored, std::string_view("/index.html"), &frontend::StoredFile::path);
    ASSERT_NE(index, stored.end());
    const std::size_t size = page().size();
    const std::string_view whole = index->stored;
    const std::string longer = std::string(whole) + "x";
    // Sorted by path, like the generated table.
    const frontend::assets::TableEntry table[] = {
        {"/cut.html", "text/html", whole.substr(0, whole.size() - 1), size},
        {"/extended.html", "text/html", longer, size},
        {"/garbage.html", "text/html", "not brotli at all", size},
        {"/intact.html", "text/html", whole, size},
    };
    for (const auto path : {"/cut.html", "/extended.html", "/garbage.html"})
        EXPECT_FALSE(frontend::look_up_asset(table, path).has_value()) << path;
    const auto intact = frontend::look_up_asset(table, "/intact.html");
    ASSERT_TRUE(intact.has_value());
    EXPECT_EQ(intact->bytes, page());
}

TEST(EmbeddedAssets, TableIsSortedAndEveryEntryIsFound) {
    std::vector<std::string_view> paths;
    for (const auto& file : frontend::embedded_asset_files()) paths.push_back(file.path);
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(std::ranges::is_sorted(paths));
    EXPECT_EQ(std::ranges::adjacent_find(paths), paths.end());
    for (const auto path : paths) {
        EXPECT_TRUE(path.starts_with("/")) << path;
        EXPECT_TRUE(frontend::find_embedded_asset(path).has_value()) << path;
    }
}

TEST(EmbeddedAssets, EveryFileThePageNamesIsThereWithItsType) {
    const std::string html = page();
    const std::regex reference(R"re((?:src|href)="(/[^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), reference);
         it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1];
        const auto asset = frontend::find_embedded_asset(path);
        ASSERT_TRUE(asset.has_value()) << path;
        EXPECT_FALSE(asset->bytes.empty()) << path;
        // Module scripts run only when served as JavaScript.
        if (path.ends_with(".js")) {
            EXPECT_EQ(asset->mime, "text/javascript; charset=utf-8") << path;
        }
        if (path.ends_with(".css")) {
            EXPECT_EQ(asset->mime, "text/css; charset=utf-8") << path;
        }
    }
}

TEST(EmbeddedAssets, PagesWithoutInlineScriptsGetTheGlobalHashesOnly) {
    const frontend::AssetProvider provider({"sha256-one", "sha256-two"});
    for (const auto page : {"/index.html", "/not-a-page.html", "/assets/missing.js", ""}) {
        EXPECT_THAT(provider.content_security_hashes(page),
                    testing::ElementsAre("sha256-one", "sha256-two"))
            << page;
    }
    const auto pages = frontend::assets::page_scripts();
    const auto index = std::ranges::find(pages, std::string_view("/index.html"),
                                         &frontend::assets::PageScripts::page);
    ASSERT_NE(index, pages.end());
    EXPECT_TRUE(index->hashes.empty());
}

TEST(EmbeddedAssets, PolicyHasItsFourDirectivesInOrder) {
    EXPECT_EQ(frontend::content_security_policy(),
              "default-src 'self'; img-src 'self' data: https: asset: http://asset.localhost; "
              "style-src 'self' 'unsafe-inline'; script-src 'self'");
}

}  // namespace
