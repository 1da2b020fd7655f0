/*
 * Checks facet building, search and filter options by comparing exact facet strings, query pairs,
 * decoded hits, error texts and cache files. The facet test calls its function directly, while the
 * others work through a FakeModrinth: answers are scripted by path first, the call is made with
 * fake.client, and then the recorded requests, waits or files are read back. Answers must be
 * scripted before the call, because an unscripted path replies with 404. Request counts accumulate
 * within one fake, so a test either builds a new fake for each case or relies on the running
 * total.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_modrinth.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;
using test_kit::Pairs;
using ::testing::ElementsAre;
using testing::FakeModrinth;
using ::testing::IsEmpty;

// Facets --------------------------------------------------------------------------------------

TEST(ModrinthSearchFacets, BuildsTheGroupsInOrder) {
    // The expected facets are compared as whole strings, so group order, quoting and spacing are
    // all part of what is checked. Modrinth requires every outer group to match, while one
    // matching entry is enough within a group.
    struct Case {
        const char* name;
        std::string project_type;
        std::optional<std::string> loader;
        std::string game_version;
        SearchFilters filters;
        std::string facets;
    };
    // Two chosen categories become two separate groups, so a project must carry both; "client"
    // becomes client_side:required and comes after them.
    SearchFilters example;
    example.categories = {"optimization", "utility"};
    example.environment = "client";
    // Two listed versions share one group, so either may match. The case passes 1.19 as the
    // instance's version, which must not appear in the result.
    SearchFilters versions;
    versions.game_versions = {"1.20.1", "1.20.4"};
    SearchFilters any;
    any.allow_any_version = true;
    any.allow_any_loader = true;
    // allow_any_loader only lifts the loader passed as an argument. The case passes "forge", yet
    // the result holds fabric and quilt, because an explicit list still counts.
    SearchFilters lists;
    lists.loaders = {"fabric", "quilt"};
    lists.allow_any_loader = true;
    // The quote inside the name would end the JSON string early, so odd"name is expected as
    // oddname.
    SearchFilters quoted;
    quoted.categories = {"odd\"name"};
    quoted.environment = "both";
    SearchFilters advanced;
    advanced.environment = "server";
    advanced.open_source = true;
    advanced.license = "";
    // A negative bound is passed on as the text -5 and is not taken for an unset filter.
    advanced.created_after = -5;
    advanced.updated_after = 1700000000;
    const std::vector<Case> cases = {
        {"the worked example", "mod", "fabric", "1.20.1", example,
         R"([["project_type:mod"],["versions:1.20.1"],["categories:fabric"],)"
         R"(["categories:optimization"],["categories:utility"],["client_side:required"]])"},
        {"nothing at all", "modpack", std::nullopt, "", {}, R"([["project_type:modpack"]])"},
        {"listed versions win over the instance's", "mod", std::nullopt, "1.19", versions,
         R"([["project_type:mod"],["versions:1.20.1","versions:1.20.4"]])"},
        {"any version and loader lift the limits", "mod", "fabric", "1.19", any,
         R"([["project_type:mod"]])"},
        {"listed loaders are used even when any loader is allowed", "mod", "forge", "", lists,
         R"([["project_type:mod"],["categories:fabric","categories:quilt"]])"},
        {"quotes are dropped and 'both' adds no side", "shader", std::nullopt, "", quoted,
         R"([["project_type:shader"],["categories:oddname"]])"},
        {"the advanced filters", "mod", std::nullopt, "", advanced,
         R"([["project_type:mod"],["server_side:required"],["open_source:true"],["license:"],)"
         R"(["created_timestamp",">=","-5"],["modified_timestamp",">=","1700000000"]])"},
    };
    // The case name is streamed into the failure text, since the loop gives no other hint about
    // which row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(modrinth_search_facets(c.project_type, c.loader, c.game_version, c.filters),
                  c.facets)
            << c.name;
    }
}

// Search --------------------------------------------------------------------------------------

constexpr std::string_view kHits =
    R"({"hits":[{"project_id":"a","slug":"sa","title":"A","downloads":5,"extra":{"x":[1]}},)"
    R"({"project_id":"b","title":"B","follows":7}],"offset":0,"limit":20,"total_hits":2})";

// Covers one request from end to end. The body carries an unknown "extra" object, and its second
// hit has no slug or downloads, so decoding must ignore the first and tolerate the second.
TEST(ModrinthSearch, SendsTheQueryPairsInOrderAndReadsTheHits) {
    FakeModrinth fake;
    fake.server.answer("/v2/search", Answer::json(std::string(kHits)));
    SearchFilters filters;
    filters.sort = "downloads";
    // The offset of 40 is sent unchanged beside a limit of 20. The ampersand in the text must
    // arrive as part of the query value and not split it into two pairs.
    auto hits = modrinth_search(fake.client, "sodium & co", "mod", filters, 40,
                                SearchInstance{"1.20.1", "fabric"});
    // This has to be an ASSERT: the following lines dereference the result, which is only valid
    // when it holds hits.
    ASSERT_TRUE(hits) << hits.error().message();
    ASSERT_EQ(hits->size(), 2u);
    EXPECT_EQ((*hits)[0].project_id, "a");
    EXPECT_EQ((*hits)[0].source, "modrinth");
    EXPECT_EQ((*hits)[1].follows, 7u);

    const auto seen = fake.server.requests_to("/v2/search");
    ASSERT_EQ(seen.size(), 1u);
    // The pairs are compared as an ordered list, so reordering the parameters breaks this test
    // even if the server would accept it.
    EXPECT_EQ(
        seen[0].query,
        (Pairs{{"query", "sodium & co"},
               {"limit", "20"},
               {"offset", "40"},
               {"index", "downloads"},
               {"facets", R"([["project_type:mod"],["versions:1.20.1"],["categories:fabric"]])"}}));
}

TEST(ModrinthSearch, TheSortBecomesTheIndex) {
    // A missing sort, an unknown one such as "oldest" and a differently cased one such as "Newest"
    // fall back to relevance; the match is exact.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "relevance"}, {"relevance", "relevance"}, {"oldest", "relevance"},
        {"Newest", "relevance"},     {"newest", "newest"},       {"follows", "follows"},
        {"updated", "updated"},      {"downloads", "downloads"},
    };
    // One fake serves the whole loop on purpose: its log then holds one request per case, in case
    // order, and is matched by index below.
    FakeModrinth fake;
    fake.server.answer("/v2/search", Answer::json(R"({"hits":[]})"));
    for (const auto& [sort, index] : cases) {
        SearchFilters filters;
        filters.sort = sort;
        auto hits = modrinth_search(fake.client, "", "modpack", filters, 0, std::nullopt);
        ASSERT_TRUE(hits) << hits.error().message();
        EXPECT_THAT(*hits, IsEmpty());
    }
    const auto seen = fake.server.requests_to("/v2/search");
    // Stops the test before the indexing below could run past the end of the recorded requests.
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i].param("index"), cases[i].second) << i;
        EXPECT_EQ(seen[i].param("query"), "");
        EXPECT_EQ(seen[i].param("offset"), "0");
    }
}

// With no filters set, the instance supplies the version, and the project type decides whether its
// loader counts. For 1.20.1 with fabric, a mod gets both groups, while a shader gets only the
// version. A data pack gets the fixed category datapack in place of fabric, and a modpack search
// without an instance takes its loader from the filters.
TEST(ModrinthSearch, TheModeChoosesTheDefaultLoaderAndVersion) {
    struct Case {
        const char* name;
        std::string project_type;
        std::optional<SearchInstance> instance;
        std::vector<std::string> loaders;
        std::string facets;
    };
    const std::vector<Case> cases = {
        {"a mod of a fabric instance",
         "mod",
         SearchInstance{"1.20.1", "fabric"},
         {},
         R"([["project_type:mod"],["versions:1.20.1"],["categories:fabric"]])"},
        {"a mod of a vanilla instance",
         "mod",
         SearchInstance{"1.20.1", std::nullopt},
         {},
         R"([["project_type:mod"],["versions:1.20.1"]])"},
        {"a shader ignores the loader",
         "shader",
         SearchInstance{"1.20.1", "fabric"},
         {},
         R"([["project_type:shader"],["versions:1.20.1"]])"},
        {"a data pack",
         "datapack",
         SearchInstance{std::nullopt, "fabric"},
         {},
         R"([["project_type:datapack"],["categories:datapack"]])"},
        {"modpacks with a loader filter",
         "modpack",
         std::nullopt,
         {"quilt"},
         R"([["project_type:modpack"],["categories:quilt"]])"},
    };
    for (const auto& c : cases) {
        // A new fake for each case keeps the request count at one and seen[0] the request of this
        // case.
        FakeModrinth fake;
        fake.server.answer("/v2/search", Answer::json(R"({"hits":[]})"));
        SearchFilters filters;
        filters.loaders = c.loaders;
        ASSERT_TRUE(modrinth_search(fake.client, "q", c.project_type, filters, 0, c.instance))
            << c.name;
        const auto seen = fake.server.requests_to("/v2/search");
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].param("facets"), c.facets) << c.name;
    }
}

// Both kinds of failure become a Network error: a bad status puts its code and reason in the text,
// while an undecodable body gives one fixed text. In the last row the first hit is complete and
// the second lacks its id and title, and the whole response is refused instead of returning one
// hit.
TEST(ModrinthSearch, FailuresAreNotRetriedAndGiveNoHits) {
    struct Case {
        Answer answer;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Answer::status_only(500), "search -> 500 Internal Server Error"},
        {Answer::status_only(404), "search -> 404 Not Found"},
        {Answer::json(R"({"total_hits":0})"), "error decoding response body"},
        {Answer::json(R"({"hits":[{"project_id":"a","title":"A"},{"slug":"no id"}]})"),
         "error decoding response body"},
    };
    for (const auto& c : cases) {
        FakeModrinth fake;
        fake.server.answer("/v2/search", c.answer);
        auto hits = modrinth_search(fake.client, "", "mod", {}, 0, std::nullopt);
        ASSERT_FALSE(hits) << c.text;
        EXPECT_EQ(hits.error().kind(), PackwizError::Kind::Network);
        EXPECT_EQ(hits.error().text(), c.text);
        // A single request and no recorded wait together show that neither a retry nor a delay
        // before one took place.
        EXPECT_EQ(fake.server.count("/v2/search"), 1);
        EXPECT_THAT(fake.waits(), IsEmpty());
    }
}

// Filter options ------------------------------------------------------------------------------

std::vector<FilterCategory> licenses() {
    // The id doubles as the second field and there is no icon. Order matters, because the tests
    // compare the whole list with what the options return.
    std::vector<FilterCategory> out;
    for (const char* id : {"MIT", "Apache-2.0", "GPL-3.0-or-later", "LGPL-3.0-or-later", "MPL-2.0",
                           "BSD-3-Clause", "Unlicense", "CC0-1.0"}) {
        out.push_back(FilterCategory{id, id, std::nullopt});
    }
    return out;
}

TEST(ModrinthFilterOptions, FailedTagRequestsGiveEmptyListsAndNoCache) {
    FakeModrinth fake;
    fake.server.answer("/v2/tag/category", Answer::status_only(500));
    fake.server.answer("/v2/tag/loader", Answer::json("not json"));
    // The game versions are left unscripted: 404.
    FilterOptions expected;
    // Licenses, sorts and the two support flags do not depend on the tag requests, so they are
    // present even when those three fail.
    expected.licenses = licenses();
    expected.sorts = {"relevance", "downloads", "follows", "newest", "updated"};
    expected.supports_environment = true;
    expected.supports_advanced_facets = true;
    // The second pass shows that a failed result is not remembered: three tag requests per call
    // over two calls give the six counted below.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(modrinth_filter_options(fake.client, "mod"), expected);
    EXPECT_THAT(fake.files(), IsEmpty());
    // Nothing was cached, so the second call asked again.
    EXPECT_EQ(fake.server.requests().size(), 6u);
}

TEST(ModrinthFilterOptions, KeepsWhatFitsTheTypeSortsVersionsAndCaches) {
    FakeModrinth fake;
    // "realistic" belongs to resource packs and must be left out of the mod categories, while the
    // order of the remaining ones is kept.
    fake.server.answer("/v2/tag/category",
                       Answer::json(R"([{"name":"magic","project_type":"mod","icon":"<svg/>"},)"
                                    R"({"name":"plain","project_type":"mod","icon":""},)"
                                    R"({"name":"realistic","project_type":"resourcepack"},)"
                                    R"({"name":"tech","project_type":"mod"}])"));
    fake.server.answer(
        "/v2/tag/loader",
        Answer::json(R"([{"name":"fabric","supported_project_types":["mod","modpack"]},)"
                     R"({"name":"iris","supported_project_types":["shader"]},)"
                     R"({"name":"forge","supported_project_types":["mod"]}])"));
    // The list is unsorted, repeats 1.20.1 and includes a snapshot. The expected result drops the
    // snapshot, keeps 1.20.1 once and sorts newest first by number: 1.10 comes before 1.9, which a
    // plain text sort would reverse.
    fake.server.answer("/v2/tag/game_version",
                       Answer::json(R"([{"version":"1.9","version_type":"release"},)"
                                    R"({"version":"1.20.1","version_type":"release"},)"
                                    R"({"version":"23w31a","version_type":"snapshot"},)"
                                    R"({"version":"1.10","version_type":"release"},)"
                                    R"({"version":"1.20","version_type":"release"},)"
                                    R"({"version":"1.20.1","version_type":"release"}])"));

    const FilterOptions mods = modrinth_filter_options(fake.client, "mod");
    EXPECT_EQ(mods.categories, (std::vector<FilterCategory>{{"magic", "magic", "<svg/>"},
                                                            {"plain", "plain", std::nullopt},
                                                            {"tech", "tech", std::nullopt}}));
    EXPECT_THAT(mods.loaders, ElementsAre("fabric", "forge"));
    EXPECT_THAT(mods.game_versions, ElementsAre("1.20.1", "1.20", "1.10", "1.9"));
    EXPECT_EQ(mods.licenses, licenses());
    EXPECT_EQ(test_kit::contents(fake.cache_file("filteropts-v2-mod")),
              serialize_FilterOptions(mods));

    // The three requests went out in order, once: the second call is served from the cache.
    EXPECT_EQ(modrinth_filter_options(fake.client, "mod"), mods);
    // Read before the modpack and shader calls below, which fetch for themselves and would raise
    // the count above three.
    const auto seen = fake.server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/v2/tag/category");
    EXPECT_EQ(seen[1].path, "/v2/tag/loader");
    EXPECT_EQ(seen[2].path, "/v2/tag/game_version");

    // Each project type has its own cache entry, so the mod entry is not reused here. Fabric lists
    // modpack as a supported type, whereas forge lists only mod.
    EXPECT_THAT(modrinth_filter_options(fake.client, "modpack").loaders, ElementsAre("fabric"));
    const FilterOptions shaders = modrinth_filter_options(fake.client, "shader");
    EXPECT_THAT(shaders.loaders, ElementsAre("iris"));
    // None of the scripted categories is for shaders, so the list is empty although the request
    // succeeded.
    EXPECT_THAT(shaders.categories, IsEmpty());

    // A type that is not a plain file name is fetched but never cached.
    modrinth_filter_options(fake.client, "../mod");
    EXPECT_THAT(fake.files(), ElementsAre("shared/modrinth-cache/filteropts-v2-mod.v2.json",
                                          "shared/modrinth-cache/filteropts-v2-modpack.v2.json",
                                          "shared/modrinth-cache/filteropts-v2-shader.v2.json"));
}

TEST(ModrinthFilterOptions, ABrokenCacheEntryIsFetchedAgain) {
    FakeModrinth fake;
    // The entry is valid JSON but lacks the other fields, so it must count as a miss and not as
    // options with empty lists.
    test_kit::write_file(fake.cache_file("filteropts-v2-mod"), R"({"categories":[]})");
    // Only the categories are scripted, so the loader and version requests get 404. One list that
    // arrived is enough for the result to be cached, unlike the earlier test where all three
    // failed.
    fake.server.answer("/v2/tag/category",
                       Answer::json(R"([{"name":"magic","project_type":"mod"}])"));
    const FilterOptions options = modrinth_filter_options(fake.client, "mod");
    ASSERT_EQ(options.categories.size(), 1u);
    EXPECT_EQ(fake.server.requests().size(), 3u);
    // The broken entry has been overwritten with the newly fetched options.
    EXPECT_EQ(test_kit::contents(fake.cache_file("filteropts-v2-mod")),
              serialize_FilterOptions(options));
}

}  // namespace
}  // namespace modplatform
