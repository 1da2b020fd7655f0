#include "frontend/embed/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

namespace {

std::string page() {
    const auto index = frontend::find_embedded_asset("/index.html");
    return index ? std::string(index->bytes) : std::string();
}

TEST(EmbeddedAssets, ServesThePageOfTheWindow) {
    const auto index = frontend::find_embedded_asset("/index.html");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->mime, "text/html; charset=utf-8");
    std::string start(index->bytes.substr(0, 15));
    std::ranges::transform(start, start.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(start, "<!doctype html>");
    EXPECT_NE(index->bytes.find("<title>Vexorane Launcher</title>"), std::string_view::npos);
    EXPECT_NE(index->bytes.find("id=\"root\""), std::string_view::npos);
}

TEST(EmbeddedAssets, FindsExactPathsOnly) {
    for (const std::string_view path : {"/INDEX.HTML", "/Index.html", "index.html", "/index.html/",
                                        "//index.html", "/./index.html", "", "/"}) {
        EXPECT_FALSE(frontend::find_embedded_asset(path).has_value()) << path;
    }
}

TEST(EmbeddedAssets, TableIsSortedAndEveryEntryIsFound) {
    const auto paths = frontend::embedded_asset_paths();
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

TEST(EmbeddedAssets, PolicyHasItsFourDirectivesInOrder) {
    EXPECT_EQ(frontend::content_security_policy(),
              "default-src 'self'; img-src 'self' data: https: asset: http://asset.localhost; "
              "style-src 'self' 'unsafe-inline'; script-src 'self'");
}

}  // namespace
