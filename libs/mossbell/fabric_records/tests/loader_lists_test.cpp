#include "mossbell/fabric_records/loader_lists.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"

namespace mossbell {
namespace {

template <class T>
std::string show(const json::ReadResult<T>& r) {
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

constexpr std::string_view kLoader =
    R"({"separator":".","build":16,"maven":"net.fabricmc:fabric-loader:0.16.0","version":"0.16.0","stable":true})";
constexpr std::string_view kIntermediary =
    R"({"maven":"net.fabricmc:intermediary:1.21","version":"1.21","stable":null})";

std::string loader_list(std::string_view loader, std::string_view intermediary = kIntermediary) {
    return "[{\"loader\":" + std::string(loader) +
           ",\"intermediary\":" + std::string(intermediary) + "}]";
}

TEST(FabricMetaJson, GameVersions) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"([{"version":"1.21","stable":true},["24w33a",false]] )",
         R"([{"version":"1.21","stable":true},{"version":"24w33a","stable":false}])"},
        {"[]", "[]"},
        {R"({"version":"1.21","stable":true})",
         "invalid type: map, expected a sequence at line 1 column 0"},
        {R"([{"version":"1.21"}])", "missing field `stable` at line 1 column 19"},
        {R"([{"stable":true}])", "missing field `version` at line 1 column 16"},
        {R"([{"version":"1.21","stable":null}])",
         "invalid type: null, expected a boolean at line 1 column 32"},
        {R"([["1.21"]])",
         "invalid length 1, expected struct Game with 2 elements at line 1 column 9"},
        {R"([["1.21",true,1]])", "trailing characters at line 1 column 15"},
        {R"([{"version":"1.21","stable":true}] [])", "trailing characters at line 1 column 36"},
        {R"("1.21")", "invalid type: string \"1.21\", expected a sequence at line 1 column 6"},
    };
    for (auto [input, want] : cases) EXPECT_EQ(show(read_game_versions(input)), want) << input;
}

TEST(FabricMetaJson, LoaderVersions) {
    auto r = read_loader_versions(loader_list(kLoader).insert(1, " ") + "\n");
    ASSERT_TRUE(r) << r.error().to_string();
    ASSERT_EQ(r->size(), 1u);
    const GameLoader& g = r->front();
    EXPECT_EQ(gav_artifact(g.loader.maven), "fabric-loader");
    EXPECT_EQ(g.loader.stable, true);
    EXPECT_EQ(g.intermediary.stable, std::nullopt);
    EXPECT_EQ(
        show(r),
        R"([{"loader":{"separator":".","build":16,"maven":"net.fabricmc:fabric-loader:0.16.0","version":"0.16.0","stable":true},)"
        R"("intermediary":{"maven":"net.fabricmc:intermediary:1.21","version":"1.21","stable":null}}])");

    const std::pair<std::string, std::string_view> cases[] = {
        // An extra member beside loader and intermediary is skipped; `stable` may be left out.
        {R"([{"launcherMeta":{"version":2,"libraries":{"common":[]}},"loader":["+",1,"a:b:1","1",null],"intermediary":{"maven":"a:i:1","version":"1"}}])",
         R"([{"loader":{"separator":"+","build":1,"maven":"a:b:1","version":"1","stable":null},"intermediary":{"maven":"a:i:1","version":"1","stable":null}}])"},
        {loader_list(R"(["+",1,"a:b:1","1"])"),
         "invalid length 4, expected struct Loader with 5 elements at line 1 column 30"},
        {loader_list(R"({"separator":".","build":-1})"),
         "invalid value: integer `-1`, expected u32 at line 1 column 38"},
        {loader_list(R"({"separator":".","build":4294967296})"),
         "invalid value: integer `4294967296`, expected u32 at line 1 column 46"},
        {loader_list(R"({"separator":".","build":1,"maven":"net.example:lib"})"),
         "invalid string gav (group:artifact:version[:classifier][@extension]) at line 1 column "
         "63"},
        {loader_list(R"({"separator":".","build":1,"maven":7})"),
         "invalid type: integer `7`, expected a string gav "
         "(group:artifact:version[:classifier][@extension]) at line 1 column 47"},
        {loader_list(R"({"version":"1"})"), "missing field `separator` at line 1 column 26"},
        {loader_list(R"({"separator":".","version":"1","maven":"a:b:1"})"),
         "missing field `build` at line 1 column 58"},
        {loader_list(kLoader, R"({"version":"1"})"), "missing field `maven` at line 1 column 147"},
        {loader_list(kLoader, R"(["a:i:1"])"),
         "invalid length 1, expected struct Intermediary with 3 elements at line 1 column 141"},
        {R"([{"loader":{}}])", "missing field `separator` at line 1 column 13"},
        {"[{\"loader\":" + std::string(kLoader) + "}]",
         "missing field `intermediary` at line 1 column 117"},
        {R"([[]])",
         "invalid length 0, expected struct GameLoader with 2 elements at line 1 column 3"},
    };
    for (const auto& [input, want] : cases)
        EXPECT_EQ(show(read_loader_versions(input)), want) << input;
}

}  // namespace
}  // namespace mossbell
