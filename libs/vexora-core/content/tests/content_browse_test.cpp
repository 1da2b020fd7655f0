// Browsing for an instance's content: what the search sends each platform for the instance and
// the filters, how it fails, the filter options and their caches, and the version list.
#include "vexora-core/content/content_browse.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/content/tests/browse_fakes.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {
namespace {

using modplatform::SearchFilters;
using test_kit::Answer;
using test_kit::Pairs;

// The hit calls itself a mod whatever kind was searched for, so a shader search can show that
// Modrinth's own project_type is passed on.
constexpr const char* kModrinthHits =
    R"({"hits":[{"project_id":"p1","slug":"one","title":"One","project_type":"mod"}]})";
// The id is a JSON number and the entry names no kind. The tests expect the id back as the text
// "7" and the kind taken from the search itself.
constexpr const char* kCurseforgeMods = R"({"data":[{"id":7,"name":"Seven","slug":"seven"}]})";

// Every test starts with three stored instances and one scripted answer for each platform's
// search. A test runs a search, then either compares the returned hits or reads the request back
// from the fake web server. An answer scripted again for the same path takes the place of the one
// set here, which is how the failure tests work.
class ContentBrowse : public testing::BrowseFakes {
protected:
    // The base SetUp has to come first: it starts the server behind web(), writes endpoints.json
    // and fills core_, and make_instance and both answers need these.
    void SetUp() override {
        BrowseFakes::SetUp();
        // The id "ghost", used by several tests, is deliberately not among these three, so it
        // stands for an instance that cannot be loaded.
        make_instance("fab", "1.20.1", LoaderKind::Fabric);
        make_instance("van", "1.20.1", LoaderKind::Vanilla);
        // With an empty game version and a real loader, this instance shows that the version is
        // left out of a request while the loader stays in.
        make_instance("nover", "", LoaderKind::Quilt);
        web().answer(mr("/v2/search"), Answer::json(kModrinthHits));
        web().answer(cf("/mods/search"), Answer::json(kCurseforgeMods));
    }

    // Runs one search as a caller would. The source is given as text and goes through
    // provider_of_source, so a test can also pass spellings that are not exactly "curseforge".
    CoreResult<std::vector<modplatform::SearchHit>> search(
        const std::string& id, const std::string& type, const std::string& source,
        SearchFilters filters = {}, std::uint32_t offset = 0, const std::string& query = "") {
        // endpoints.json is read on each call, so both platforms resolve to the fake server that
        // SetUp started.
        return search_content(
            core_, platform::load_endpoints(core_.data_dir), id,
            {query, type, modplatform::provider_of_source(source), std::move(filters), offset});
    }
};

// Starts from a default filter record, so a table row states only what differs from it. The
// parameter is a plain function pointer, so only lambdas without captures can be passed.
SearchFilters with(void (*edit)(SearchFilters&)) {
    SearchFilters f;
    edit(f);
    return f;
}

// The Modrinth facets and index, and the CurseForge pairs after gameId, classId and
// searchFilter, for each instance, kind and filter record.
TEST_F(ContentBrowse, SearchRequestsTakeTheInstanceWhereTheFiltersLeaveItOpen) {
    // Each row is searched on both platforms: facets and index are what Modrinth must receive,
    // class_id and curseforge what CurseForge must receive. The texts are compared exactly, so the
    // order of the facet groups counts too.
    struct Case {
        const char* what;
        const char* instance;
        const char* type;
        SearchFilters filters;
        std::uint32_t offset;
        const char* facets;
        const char* index;
        const char* class_id;
        Pairs curseforge;  // after gameId, classId and searchFilter
    };
    // The CurseForge pairs of a row with the default sort and offset 0. Rows with another offset
    // or another sort field write out the whole list instead.
    const Pairs fixed{
        {"sortField", "2"}, {"sortOrder", "desc"}, {"index", "0"}, {"pageSize", "20"}};
    // Appends a row's own pairs behind the fixed ones. The order matters, because the whole
    // sequence is compared with the request.
    auto plus = [&](Pairs more) {
        Pairs out = fixed;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // An instance fills in only what the filters leave open. For "fab" without filters, a mod
    // search takes 1.20.1 and Fabric from the instance, which becomes modLoaderType 4 on
    // CurseForge. Resource packs, shaders and modpacks take the version but no loader. A datapack
    // gets the category "datapack" on Modrinth in place of a loader, and allow_any_loader removes
    // that category as well.
    const std::vector<Case> cases = {
        {"fabric mod, no filters",
         "fab",
         "mod",
         {},
         0,
         R"([["project_type:mod"],["versions:1.20.1"],["categories:fabric"]])",
         "relevance",
         "6",
         plus({{"gameVersion", "1.20.1"}, {"modLoaderType", "4"}})},
        {"vanilla mod: no loader anywhere",
         "van",
         "mod",
         {},
         0,
         R"([["project_type:mod"],["versions:1.20.1"]])",
         "relevance",
         "6",
         plus({{"gameVersion", "1.20.1"}})},
        {"datapack: its own category, no loader type",
         "fab",
         "datapack",
         {},
         0,
         R"([["project_type:datapack"],["versions:1.20.1"],["categories:datapack"]])",
         "relevance",
         "6945",
         plus({{"gameVersion", "1.20.1"}})},
        {"datapack, any loader", "fab", "datapack",
         with([](SearchFilters& f) { f.allow_any_loader = true; }), 0,
         R"([["project_type:datapack"],["versions:1.20.1"]])", "relevance", "6945",
         plus({{"gameVersion", "1.20.1"}})},
        {"resource pack ignores the instance's loader",
         "fab",
         "resourcepack",
         {},
         0,
         R"([["project_type:resourcepack"],["versions:1.20.1"]])",
         "relevance",
         "12",
         plus({{"gameVersion", "1.20.1"}})},
        {"shader",
         "fab",
         "shader",
         {},
         0,
         R"([["project_type:shader"],["versions:1.20.1"]])",
         "relevance",
         "6552",
         plus({{"gameVersion", "1.20.1"}})},
        {"modpack",
         "fab",
         "modpack",
         {},
         0,
         R"([["project_type:modpack"],["versions:1.20.1"]])",
         "relevance",
         "4471",
         plus({{"gameVersion", "1.20.1"}})},
        {"two versions and a loader replace the instance's", "fab", "mod",
         with([](SearchFilters& f) {
             // Modrinth receives both values of each list, in the given order and inside one
             // group, where they are alternatives. CurseForge receives just the first of each:
             // 1.20.4, and quilt as modLoaderType 5.
             f.game_versions = {"1.20.4", "1.20.1"};
             f.loaders = {"quilt", "fabric"};
         }),
         0,
         R"([["project_type:mod"],["versions:1.20.4","versions:1.20.1"],["categories:quilt","categories:fabric"]])",
         "relevance", "6", plus({{"gameVersion", "1.20.4"}, {"modLoaderType", "5"}})},
        {"any version", "fab", "mod", with([](SearchFilters& f) { f.allow_any_version = true; }), 0,
         R"([["project_type:mod"],["categories:fabric"]])", "relevance", "6",
         plus({{"modLoaderType", "4"}})},
        {"an empty instance game version",
         "nover",
         "mod",
         {},
         0,
         R"([["project_type:mod"],["categories:quilt"]])",
         "relevance",
         "6",
         plus({{"modLoaderType", "5"}})},
        {"an instance that cannot be loaded",
         "ghost",
         "mod",
         {},
         0,
         R"([["project_type:mod"],["versions:1.21.1"],["categories:neoforge"]])",
         "relevance",
         "6",
         plus({{"gameVersion", "1.21.1"}, {"modLoaderType", "6"}})},
        {"a word, a number, a number with a letter and an empty category", "van", "mod",
         with([](SearchFilters& f) {
             // Modrinth gets one facet group for each category, even for the empty name, so a
             // project has to match them all. CurseForge takes numeric ids, so "magic" and "3a" do
             // not reach its categoryIds, while 12 does.
             f.categories = {"magic", "12", "3a", ""};
         }),
         0,
         R"([["project_type:mod"],["versions:1.20.1"],["categories:magic"],["categories:12"],)"
         R"(["categories:3a"],["categories:"]])",
         "relevance", "6", plus({{"gameVersion", "1.20.1"}, {"categoryIds", "[12,]"}})},
        {"follows reaches Modrinth only", "van", "mod",
         with([](SearchFilters& f) { f.sort = "follows"; }), 0,
         R"([["project_type:mod"],["versions:1.20.1"]])", "follows", "6",
         plus({{"gameVersion", "1.20.1"}})},
        {"newest, and the largest offset",
         "van",
         "mod",
         with([](SearchFilters& f) { f.sort = "newest"; }),
         4294967295u,
         R"([["project_type:mod"],["versions:1.20.1"]])",
         "newest",
         "6",
         {{"sortField", "3"},
          {"sortOrder", "desc"},
          {"index", "4294967295"},
          {"pageSize", "20"},
          {"gameVersion", "1.20.1"}}},
        {"quotes leave the facets; the advanced facets are Modrinth's",
         "van",
         "mod",
         with([](SearchFilters& f) {
             // A double quote would end a string inside the facets JSON, so it is dropped there:
             // 1.20"1 becomes 1.201. CurseForge takes the version as an ordinary query value and
             // gets it with the quote.
             f.game_versions = {"1.20\"1"};
             f.categories = {"te\"ch"};
             f.license = "MI\"T";
             f.environment = "client";
             // This filter, like the license, environment and date filters, appears in the
             // Modrinth facets and has no counterpart in the CurseForge pairs of this row.
             f.open_source = true;
             f.created_after = 5;
             // A negative time is passed on as it stands, so the facet ends in "-7".
             f.updated_after = -7;
             f.sort = "downloads";
         }),
         3,
         R"([["project_type:mod"],["versions:1.201"],["categories:tech"],["client_side:required"],)"
         R"(["open_source:true"],["license:MIT"],["created_timestamp",">=","5"],)"
         R"(["modified_timestamp",">=","-7"]])",
         "downloads",
         "6",
         {{"sortField", "6"},
          {"sortOrder", "desc"},
          {"index", "3"},
          {"pageSize", "20"},
          {"gameVersion", "1.20\"1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row with offset 3 also carries a query with a space and an ampersand. Unless the
        // client escapes it, the ampersand would split the value and the server would see other
        // pairs.
        const std::string query = c.offset == 3 ? "a b&c" : "";
        auto m = search(c.instance, c.type, "modrinth", c.filters, c.offset, query);
        ASSERT_TRUE(m) << m.error().message();
        // Compares all pairs at once, so a surplus or missing parameter fails as well as a wrong
        // one.
        EXPECT_EQ(last_query(mr("/v2/search")), (Pairs{{"query", query},
                                                       {"limit", "20"},
                                                       {"offset", std::to_string(c.offset)},
                                                       {"index", c.index},
                                                       {"facets", c.facets}}));

        auto f = search(c.instance, c.type, "curseforge", c.filters, c.offset, query);
        ASSERT_TRUE(f) << f.error().message();
        // The search text is sent even when it is empty; the pairs that depend on the filters
        // follow it.
        Pairs want{{"gameId", "432"}, {"classId", c.class_id}, {"searchFilter", query}};
        want.insert(want.end(), c.curseforge.begin(), c.curseforge.end());
        EXPECT_EQ(last_query(cf("/mods/search")), want);
    }
}

// A different case, a trailing space or an empty text all fall back to Modrinth instead of
// failing.
TEST_F(ContentBrowse, OnlyTheExactSourceCurseforgeSearchesCurseforgeWithItsKindOnEachHit) {
    for (const char* other : {"modrinth", "Modrinth", "", "CurseForge", "curseforge "}) {
        auto hits = search("fab", "shader", other);
        ASSERT_TRUE(hits) << hits.error().message();
        ASSERT_EQ(hits->size(), 1u);
        EXPECT_EQ(hits->front().source, "modrinth");
        EXPECT_EQ(hits->front().project_type, "mod");  // Modrinth's own value
    }
    // One request for each of the five spellings and none to CurseForge, so the fallback does not
    // try both platforms.
    EXPECT_EQ(web().count(mr("/v2/search")), 5);
    EXPECT_EQ(web().count(cf("/mods/search")), 0);

    // The same search with the exact source. The scripted entry names no kind, so "shader" on the
    // hit can only come from the request.
    auto hits = search("fab", "shader", "curseforge");
    ASSERT_TRUE(hits) << hits.error().message();
    ASSERT_EQ(hits->size(), 1u);
    EXPECT_EQ(hits->front().project_id, "7");
    EXPECT_EQ(hits->front().source, "curseforge");
    EXPECT_EQ(hits->front().project_type, "shader");
    // The key that the base SetUp stored in the settings travels as a request header.
    EXPECT_EQ(web().requests_to(cf("/mods/search")).back().header("x-api-key"), "cf-key");
}

TEST_F(ContentBrowse, FailedSearchesSayWhy) {
    // Takes the place of the good answer from SetUp. The message must carry the status code with
    // its reason phrase.
    web().answer(mr("/v2/search"), Answer::status_only(503));
    auto m = search("fab", "mod", "modrinth");
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(),
              "modpack error: network error: search -> 503 Service Unavailable");

    // A successful status with valid JSON of the wrong shape: hits is a text where a list is
    // needed. It is reported as a decoding error and not as an empty result.
    web().answer(mr("/v2/search"), Answer::json(R"({"hits":"none"})"));
    m = search("fab", "mod", "modrinth");
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), "modpack error: network error: error decoding response body");

    // CurseForge errors name the full address that was asked, while Modrinth's error above says
    // only "search".
    web().answer(cf("/mods/search"), Answer::status_only(500));
    auto f = search("fab", "mod", "curseforge");
    ASSERT_FALSE(f);
    EXPECT_EQ(f.error().message(), "modpack error: network error: curseforge " + base_ +
                                       cf("/mods/search") + " -> 500 Internal Server Error");
}

TEST_F(ContentBrowse, CurseforgeWithoutAKeyFailsBeforeAnyRequest) {
    // A key built into the program would take the place of the blank one, and the calls below
    // would not fail.
    if (!build_curseforge_key_is_blank()) GTEST_SKIP() << "this build supplies a CurseForge key";
    // A space and a tab are not an empty text, so this shows that a key of nothing but whitespace
    // counts as no key.
    set_curseforge_key(" \t");
    const std::string text =
        "modpack error: Add a CurseForge API key in Settings to browse CurseForge content";
    // Search, filter options and version list must all refuse with the same text, since each of
    // them can be the first call a user triggers.
    auto hits = search("fab", "mod", "curseforge");
    ASSERT_FALSE(hits);
    EXPECT_EQ(hits.error().message(), text);
    auto options = content_filter_options(core_, platform::load_endpoints(core_.data_dir), "fab",
                                          "mod", modplatform::Provider::Curseforge);
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error().message(), text);
    auto versions = content_versions(core_, platform::load_endpoints(core_.data_dir), "fab", "42",
                                     "mod", modplatform::Provider::Curseforge, {});
    ASSERT_FALSE(versions);
    EXPECT_EQ(versions.error().message(), text);
    // Covers every path on the fake, so the key is checked before anything is sent to either
    // platform.
    EXPECT_TRUE(web().requests().empty());
}

TEST_F(ContentBrowse, FilterOptionsOfEachSourceComeFromTheCacheOnceFetched) {
    // The Modrinth lists each mix an entry that belongs in the result with one that does not. For
    // kind "mod", the resource pack category, the loader for shaders and the snapshot version must
    // be left out.
    web().answer(mr("/v2/tag/category"),
                 Answer::json(R"([{"name":"magic","project_type":"mod","icon":"<svg/>"},)"
                              R"({"name":"decoration","project_type":"resourcepack","icon":""}])"));
    web().answer(mr("/v2/tag/loader"),
                 Answer::json(R"([{"name":"fabric","supported_project_types":["mod","modpack"]},)"
                              R"({"name":"iris","supported_project_types":["shader"]}])"));
    web().answer(mr("/v2/tag/game_version"),
                 Answer::json(R"([{"version":"1.20.1","version_type":"release"},)"
                              R"({"version":"23w01a","version_type":"snapshot"}])"));
    web().answer(cf("/categories"),
                 Answer::json(R"({"data":[{"id":5,"name":"Tech","iconUrl":null}]})"));
    web().answer(cf("/minecraft/version"),
                 Answer::json(R"({"data":[{"versionString":"1.20.1"}]})"));

    // Compared as serialized text, so the order of keys and entries is part of the expectation.
    // The licenses and sorts appear in none of the scripted answers, so they are the program's own
    // lists.
    const std::string modrinth =
        R"({"categories":[{"id":"magic","name":"magic","icon":"<svg/>"}],"gameVersions":["1.20.1"],)"
        R"("loaders":["fabric"],"licenses":[{"id":"MIT","name":"MIT","icon":null},)"
        R"({"id":"Apache-2.0","name":"Apache-2.0","icon":null},{"id":"GPL-3.0-or-later","name":"GPL-3.0-or-later","icon":null},)"
        R"({"id":"LGPL-3.0-or-later","name":"LGPL-3.0-or-later","icon":null},{"id":"MPL-2.0","name":"MPL-2.0","icon":null},)"
        R"({"id":"BSD-3-Clause","name":"BSD-3-Clause","icon":null},{"id":"Unlicense","name":"Unlicense","icon":null},)"
        R"({"id":"CC0-1.0","name":"CC0-1.0","icon":null}],"sorts":["relevance","downloads","follows","newest","updated"],)"
        R"("supportsEnvironment":true,"supportsAdvancedFacets":true})";
    // The numeric id 5 becomes the text "5". The loaders come from no scripted answer here either,
    // and the license list is empty.
    const std::string curseforge =
        R"({"categories":[{"id":"5","name":"Tech","icon":null}],"gameVersions":["1.20.1"],)"
        R"("loaders":["Forge","NeoForge","Fabric","Quilt","LiteLoader"],"licenses":[],)"
        R"("sorts":["relevance","downloads","updated","newest"],"supportsEnvironment":false,"supportsAdvancedFacets":false})";

    // Returns an empty text when the call fails, so the comparison that follows fails too instead
    // of reading a result that is not there. EXPECT is used because ASSERT cannot return from a
    // lambda that yields a value.
    auto answer = [&](const char* id, const char* source) {
        auto options = content_filter_options(core_, platform::load_endpoints(core_.data_dir), id,
                                              "mod", modplatform::provider_of_source(source));
        EXPECT_TRUE(options) << options.error().message();
        return options ? modplatform::serialize_FilterOptions(*options) : std::string();
    };
    EXPECT_EQ(answer("fab", "Modrinth"), modrinth);
    EXPECT_EQ(answer("ghost", "curseforge"), curseforge);
    // The categories are asked for with the class of the kind "mod", the same 6 that a mod search
    // sends.
    EXPECT_EQ(last_query(cf("/categories")), (Pairs{{"gameId", "432"}, {"classId", "6"}}));

    // From here on a request cannot succeed, so equal answers can only come from what the first
    // calls stored.
    stop_web();
    // The two instances have changed places compared with the first calls: options fetched for one
    // instance also answer for another.
    EXPECT_EQ(answer("ghost", ""), modrinth);
    EXPECT_EQ(answer("fab", "curseforge"), curseforge);
}

TEST_F(ContentBrowse, VersionsAreThoseOfTheInstanceAndNoneIsAnEmptyList) {
    // A project without matching versions answers with an empty array, which must count as success
    // with no rows and not as an error.
    web().answer(mr("/v2/project/lonely/version"), Answer::json("[]"));
    web().answer(
        mr("/v2/project/known/version"),
        Answer::json(R"([{"id":"v1","version_number":"1.0","game_versions":["1.21.1"],)"
                     R"("loaders":["neoforge"],"files":[{"url":"u","filename":"k.jar"}]}])"));
    // With empty filters the request takes version and loader from the instance. As "ghost" cannot
    // be loaded, 1.21.1 and neoforge are sent, each as a JSON array.
    auto none = content_versions(core_, platform::load_endpoints(core_.data_dir), "ghost", "lonely",
                                 "mod", modplatform::Provider::Modrinth, {});
    ASSERT_TRUE(none) << none.error().message();
    EXPECT_TRUE(none->empty());
    // The bare context of an instance that cannot be loaded.
    EXPECT_EQ(last_query(mr("/v2/project/lonely/version")),
              (Pairs{{"game_versions", R"(["1.21.1"])"}, {"loaders", R"(["neoforge"])"}}));

    // The row that comes back carries the id, number, versions and loaders; the file entry of the
    // scripted answer does not show up in it.
    auto rows = content_versions(core_, platform::load_endpoints(core_.data_dir), "ghost", "known",
                                 "mod", modplatform::Provider::Modrinth, {});
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_EQ(
        modplatform::serialize_version_summaries(*rows),
        R"([{"version_id":"v1","version_number":"1.0","game_versions":["1.21.1"],"loaders":["neoforge"]}])");
}

}  // namespace
}  // namespace vexora
