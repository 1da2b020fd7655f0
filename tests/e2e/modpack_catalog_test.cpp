// The modpack catalog commands through `vexora-harness dispatch`: search, filter options,
// versions and the status of an instance's pack, against the scripted fake on 127.0.0.1, with
// the queries they sent read from its request log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace fs = std::filesystem;

namespace e2e {
namespace {

using test_kit::Answer;
using test_kit::Pairs;
using Json = Dispatch::Json;

// Shared ground for the tests below: script the fake with web().answer, dispatch a command, then
// compare the reply or the logged request. The path helpers build the key for both scripting and
// reading the log, so a test must use the same helper on both sides or its lookup finds nothing.
class ModpackCatalog : public ModpackFixture {
protected:
    // The three services share one fake host and differ only by prefix. The result is a path, not
    // a full URL, so a test that expects an address in an error text has to put base() in front.
    std::string modrinth(const std::string& path) const { return std::string(kModrinth) + path; }
    std::string proxy(const std::string& path) const {
        return std::string(kCurseforgeProxy) + path;
    }
    std::string official(const std::string& path) const { return std::string(kCurseforge) + path; }

    // The last request to `path`, or an empty one after a reported failure.
    test_kit::Seen last_request(const std::string& path) {
        // ADD_FAILURE marks the test failed without ending it, which also works in a function that
        // returns a value, where ASSERT macros do not compile. The early return matters because
        // back() on an empty list is undefined.
        auto seen = web().requests_to(path);
        if (seen.empty()) {
            ADD_FAILURE() << "no request to " << path;
            return {};
        }
        return seen.back();
    }

    // A vanilla 1.21.1 instance following `pack`.
    std::string make_pack_instance(const std::string& name, const Json& pack) {
        // The pack is put in through the callback that edits the instance's JSON. The status test
        // relies on the instance's own 1.21.1, which is the version reported for packs that have
        // no pack.toml to read.
        return make_instance(name, [&](Json& i) { i["pack"] = pack; });
    }

    // An explicit empty object is needed, because a default Json is null and null filters are
    // refused, as the bad-argument cases show.
    static Json no_filters() { return Json::object(); }
    // Returns the whole reply, holding either `ok` or `err`, and reports no failure itself, so
    // success and error tests can share it. The offset is a Json value, passed on as given.
    Json search(const std::string& source, Json filters, Json offset = 0,
                const std::string& query = "") {
        return dispatch().call(
            "search_modpacks",
            {{"source", source}, {"query", query}, {"filters", filters}, {"offset", offset}});
    }
};

// One hit that carries no `source` and lists its categories after its versions. The expected reply
// adds the source between those two, so the hit is rebuilt and not passed through.
const char* kModrinthHits =
    R"({"hits":[{"project_id":"p1","slug":"pack-one","title":"Pack One","description":"d","icon_url":null,)"
    R"("downloads":12,"author":"me","project_type":"modpack","versions":["1.20.1"],"categories":["tech"],)"
    R"("date_modified":"2024-01-01T00:00:00Z","follows":3}],"offset":0,"limit":20,"total_hits":1})";
// The values are picked to force conversions: a numeric id, a fractional download count, two
// authors and a category with an empty name. The reply test expects "42", 99, "alice" and a
// category list without the empty name.
const char* kCurseforgeMods =
    R"({"data":[{"id":42,"slug":"cf-pack","name":"CF Pack","summary":"s","downloadCount":99.7,)"
    R"("authors":[{"name":"alice"},{"name":"bob"}],"logo":{"url":"https://img/logo.png"},)"
    R"("categories":[{"name":"Tech"},{"name":""}],"dateModified":"2024-02-02T00:00:00Z","thumbsUpCount":5}]})";

// What each filter record sends: the Modrinth facets and index, and the CurseForge pairs after
// the fixed ones (gameId, classId, searchFilter) in the order sent.
TEST_F(ModpackCatalog, SearchSendsTheFiltersEachPlatformHonours) {
    // Both answers are scripted once and serve the whole table, since the cases differ in what is
    // sent and not in what comes back.
    web().answer(modrinth("/v2/search"), Answer::json(kModrinthHits));
    web().answer(proxy("/mods/search"), Answer::json(kCurseforgeMods));

    // One filter record goes to both platforms, so a case holds two expectations. The facets are
    // compared as text, which makes the order of the groups and the spacing part of the check.
    struct Case {
        const char* what;
        Json filters;
        std::uint32_t offset;
        const char* facets;
        const char* index;
        Pairs curseforge;  // after gameId, classId and searchFilter
    };
    // Modrinth joins the entries of an inner facet array with OR and the arrays with AND. Versions
    // therefore share one array, as do loaders, while categories get one apiece. CurseForge is
    // sent a single version and loader: fabric and quilt give only modLoaderType 4. Its category
    // list keeps numeric ids, so "12", "x1", "34" become [12,34], and names alone send no
    // categoryIds. An unknown sort falls back to relevance and sortField 2, an unknown loader
    // sends no modLoaderType, and the quote in c"q is dropped from the facet.
    const std::vector<Case> cases = {
        {"no filters",
         Json::object(),
         0,
         R"([["project_type:modpack"]])",
         "relevance",
         {{"sortField", "2"}, {"sortOrder", "desc"}, {"index", "0"}, {"pageSize", "20"}}},
        {"two versions, two loaders, follows, offset 40",
         {{"gameVersions", {"1.20.1", "1.19.2"}},
          {"loaders", {"fabric", "quilt"}},
          {"sort", "follows"}},
         40,
         R"([["project_type:modpack"],["versions:1.20.1","versions:1.19.2"],["categories:fabric","categories:quilt"]])",
         "follows",
         {{"sortField", "2"},
          {"sortOrder", "desc"},
          {"index", "40"},
          {"pageSize", "20"},
          {"gameVersion", "1.20.1"},
          {"modLoaderType", "4"}}},
        {"category names, newest, server side",
         {{"categories", {"magic", "tech"}}, {"sort", "newest"}, {"environment", "server"}},
         0,
         R"([["project_type:modpack"],["categories:magic"],["categories:tech"],["server_side:required"]])",
         "newest",
         {{"sortField", "3"}, {"sortOrder", "desc"}, {"index", "0"}, {"pageSize", "20"}}},
        {"category ids, an unknown loader, downloads",
         {{"categories", {"12", "x1", "34"}}, {"loaders", {"LiteLoader"}}, {"sort", "downloads"}},
         7,
         R"([["project_type:modpack"],["categories:LiteLoader"],["categories:12"],["categories:x1"],["categories:34"]])",
         "downloads",
         {{"sortField", "6"},
          {"sortOrder", "desc"},
          {"index", "7"},
          {"pageSize", "20"},
          {"categoryIds", "[12,34]"}}},
        {"NeoForge in capitals, an unknown sort",
         {{"loaders", {"NeoForge"}}, {"sort", "stars"}, {"allowAnyLoader", true}},
         0,
         R"([["project_type:modpack"],["categories:NeoForge"]])",
         "relevance",
         {{"sortField", "2"},
          {"sortOrder", "desc"},
          {"index", "0"},
          {"pageSize", "20"},
          {"modLoaderType", "6"}}},
        // categories, sort, gameVersions, loaders, environment, openSource, license, updatedAfter,
        // createdAfter: the advanced facets reach Modrinth only.
        {"positional form with the advanced facets",
         Json::array(
             {{"c\"q"}, "updated", Json::array(), Json::array(), "client", true, "MIT", 5, -7}),
         0,
         R"([["project_type:modpack"],["categories:cq"],["client_side:required"],["open_source:true"],["license:MIT"],)"
         R"(["created_timestamp",">=","-7"],["modified_timestamp",">=","5"]])",
         "updated",
         {{"sortField", "3"}, {"sortOrder", "desc"}, {"index", "0"}, {"pageSize", "20"}}},
        {"positional form, one value",
         Json::array({Json::array({"9"})}),
         0,
         R"([["project_type:modpack"],["categories:9"]])",
         "relevance",
         {{"sortField", "2"},
          {"sortOrder", "desc"},
          {"index", "0"},
          {"pageSize", "20"},
          {"categoryIds", "[9]"}}},
    };
    // Requests pile up in the log over the loop. Reading the last one is enough, because a
    // dispatch has replied before the log is read.
    for (const auto& c : cases) {
        // The assertions are shared by the whole table, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.what);
        // The space, `&` and `=` would split or alter the query if it were not encoded. The log
        // must give it back as one unchanged value.
        const std::string query = "a b&c=d";
        Json m = search("modrinth", c.filters, c.offset, query);
        // Fatal on purpose: after a failed search the last logged request could belong to the
        // previous case, and comparing it would mislead. The dump shows the error text.
        ASSERT_TRUE(m.contains("ok")) << m.dump();
        const auto sent = last_request(modrinth("/v2/search"));
        // The parentheses around Pairs keep the macro from splitting its argument at the commas
        // inside the braces. Comparing whole lists also catches an extra parameter or a changed
        // order.
        EXPECT_EQ(sent.query, (Pairs{{"query", query},
                                     {"limit", "20"},
                                     {"offset", std::to_string(c.offset)},
                                     {"index", c.index},
                                     {"facets", c.facets}}));

        // The same record is now sent to the other platform. No key has been set in this test, so
        // the request is expected at the proxy.
        Json cf = search("curseforge", c.filters, c.offset, query);
        ASSERT_TRUE(cf.contains("ok")) << cf.dump();
        Pairs want{{"gameId", "432"}, {"classId", "4471"}, {"searchFilter", query}};
        want.insert(want.end(), c.curseforge.begin(), c.curseforge.end());
        EXPECT_EQ(last_request(proxy("/mods/search")).query, want);
    }
}

// The counts build up through the test because the log is not cleared, so a search added or moved
// here changes the numbers expected further down.
TEST_F(ModpackCatalog, SearchRepliesInOneFormAndPicksThePlatformAndBaseByExactSourceAndKey) {
    web().answer(modrinth("/v2/search"), Answer::json(kModrinthHits));
    web().answer(proxy("/mods/search"), Answer::json(kCurseforgeMods));
    web().answer(official("/mods/search"), Answer::json(kCurseforgeMods));

    // A hit without `source` is Modrinth's.
    Json m = search("modrinth", no_filters());
    // Comparing the dumped text checks the order of the keys, the null icon and the position of
    // the added `source`, which a comparison by value could miss.
    EXPECT_EQ(
        m["ok"].dump(),
        R"([{"project_id":"p1","slug":"pack-one","title":"Pack One","description":"d","icon_url":null,)"
        R"("downloads":12,"author":"me","project_type":"modpack","versions":["1.20.1"],"source":"modrinth",)"
        R"("categories":["tech"],"date_modified":"2024-01-01T00:00:00Z","follows":3}])");
    // Only the exact text `curseforge` selects that platform. Different capitals, an empty source
    // and a trailing space all go to Modrinth without an error.
    for (const char* other : {"CurseForge", "", "curseforge "}) search(other, no_filters());
    // Four is the first search plus the three odd sources.
    EXPECT_EQ(web().count(modrinth("/v2/search")), 4);
    EXPECT_EQ(web().count(proxy("/mods/search")), 0);

    // Without a key: the proxy, and no x-api-key.
    Json cf = search("curseforge", no_filters());
    // The CurseForge hit comes out in the Modrinth form: the id turns into text, 99.7 is cut to 99
    // and not rounded to 100, the first author stands for both, thumbsUpCount becomes `follows`,
    // and `versions` is an empty list.
    EXPECT_EQ(
        cf["ok"].dump(),
        R"([{"project_id":"42","slug":"cf-pack","title":"CF Pack","description":"s","icon_url":"https://img/logo.png",)"
        R"("downloads":99,"author":"alice","project_type":"modpack","versions":[],"source":"curseforge",)"
        R"("categories":["Tech"],"date_modified":"2024-02-02T00:00:00Z","follows":5}])");
    EXPECT_FALSE(last_request(proxy("/mods/search")).header("x-api-key").has_value());
    // A blank key counts as none.
    write_settings({{"curseforge_api_key", " \t "}});
    // The settings changed between two calls, and the next search has to go by the new ones. The
    // blank key must neither switch to the official address nor be sent as a header.
    search("curseforge", no_filters());
    EXPECT_EQ(web().count(proxy("/mods/search")), 2);
    EXPECT_FALSE(last_request(proxy("/mods/search")).header("x-api-key").has_value());

    // From here on a real key is present, which changes two things together: the base address and
    // the x-api-key header.
    write_settings({{"curseforge_api_key", "k"}});
    search("curseforge", no_filters());
    // Exactly one also proves that the two earlier searches, without a key and with a blank one,
    // did not reach the official address.
    EXPECT_EQ(web().count(official("/mods/search")), 1);
    EXPECT_EQ(last_request(official("/mods/search")).header("x-api-key"), "k");
}

TEST_F(ModpackCatalog, FailedSearchesAndVersionListsAnswerTheNetworkError) {
    web().answer(modrinth("/v2/search"), Answer::status_only(404));
    web().answer(modrinth("/v2/project/gone/version"), Answer::status_only(404));
    web().answer(proxy("/mods/search"), Answer::status_only(500));

    // The error text names the step that failed and not the address: `search` here and `versions`
    // below. Only the CurseForge message carries the full URL.
    EXPECT_EQ(search("modrinth", no_filters())["err"],
              "modpack error: network error: search -> 404 Not Found");
    // The expected text is put together from base(), because the message contains the address the
    // fake is listening on.
    EXPECT_EQ(search("curseforge", no_filters())["err"],
              "modpack error: network error: curseforge " + base() + kCurseforgeProxy +
                  "/mods/search -> 500 Internal Server Error");
    EXPECT_EQ(
        dispatch().call("modpack_versions", {{"source", "modrinth"}, {"projectId", "gone"}})["err"],
        "modpack error: network error: versions -> 404 Not Found");

    // A 2xx body that is not a search answer.
    web().answer(modrinth("/v2/search"), Answer::json(R"({"hits":"none"})"));
    // The 404 scripted for this path above has been replaced by a 200 whose `hits` is a string.
    // The failure then comes from decoding, yet it is reported under the same network error
    // prefix.
    EXPECT_EQ(search("modrinth", no_filters())["err"],
              "modpack error: network error: error decoding response body");
}

TEST_F(ModpackCatalog, BadArgumentsFailInTheFrameAndSendNothing) {
    const std::string search_prefix = "invalid args `filters` for command `search_modpacks`: ";
    // Filters may also be given as an array of values by position. These fit their places well
    // enough that the refusal is about the length, 12, and not about the type of some element.
    const Json twelve = Json::array({Json::array(), nullptr, Json::array(), Json::array(), nullptr,
                                     false, nullptr, nullptr, nullptr, false, false, false});
    // `want` is a std::string and not a char pointer because several cases build it from
    // search_prefix at run time.
    struct Case {
        const char* command;
        Json args;
        std::string want;
    };
    // A complete and valid set of arguments, so that the one key a case changes is the only
    // possible cause of its error.
    const Json base_args = {
        {"source", "modrinth"}, {"query", "q"}, {"filters", Json::object()}, {"offset", 0}};
    // Works on a copy, so the cases do not affect one another. A discarded value removes the key,
    // while null is stored as null, because a missing key and a null one must give different
    // errors.
    auto with = [&](const char* key, Json value) {
        Json a = base_args;
        if (value.is_discarded())
            a.erase(key);
        else
            a[key] = value;
        return a;
    };
    // A discarded value serves as the mark for removal since, unlike null, it is not something a
    // case would want to send.
    const Json drop = Json(Json::value_t::discarded);
    // The offset must fit 32 unsigned bits: -1 and 4294967296, which is 2^32, are integers out of
    // range and give `invalid value`, while 2.5 is refused as the wrong type. Errors inside the
    // filters are reported under `filters` and do not name the inner field. Where several
    // arguments are bad, only the first is reported: source 1 hides projectId 2.
    const std::vector<Case> cases = {
        {"search_modpacks", with("source", drop),
         "invalid args `source` for command `search_modpacks`: command search_modpacks missing "
         "required key source"},
        {"search_modpacks", with("query", 5),
         "invalid args `query` for command `search_modpacks`: invalid type: integer `5`, expected "
         "a string"},
        {"search_modpacks", with("filters", "fabric"),
         search_prefix + "invalid type: string \"fabric\", expected struct SearchFilters"},
        {"search_modpacks", with("filters", nullptr),
         search_prefix + "invalid type: null, expected struct SearchFilters"},
        {"search_modpacks", with("filters", drop),
         "invalid args `filters` for command `search_modpacks`: command search_modpacks missing "
         "required key filters"},
        {"search_modpacks", with("filters", {{"loaders", nullptr}}),
         search_prefix + "invalid type: null, expected a sequence"},
        {"search_modpacks", with("filters", {{"openSource", nullptr}}),
         search_prefix + "invalid type: null, expected a boolean"},
        {"search_modpacks", with("filters", {{"updatedAfter", 1.5}}),
         search_prefix + "invalid type: floating point `1.5`, expected i64"},
        {"search_modpacks", with("filters", twelve),
         search_prefix + "invalid length 12, expected fewer elements in array"},
        {"search_modpacks", with("offset", -1),
         "invalid args `offset` for command `search_modpacks`: invalid value: integer `-1`, "
         "expected u32"},
        {"search_modpacks", with("offset", 2.5),
         "invalid args `offset` for command `search_modpacks`: invalid type: floating point `2.5`, "
         "expected u32"},
        {"search_modpacks", with("offset", 4294967296LL),
         "invalid args `offset` for command `search_modpacks`: invalid value: integer "
         "`4294967296`, expected u32"},
        // Checked in the order of the arguments.
        {"search_modpacks",
         {{"query", 1}, {"filters", "x"}, {"offset", -1}},
         "invalid args `source` for command `search_modpacks`: command search_modpacks missing "
         "required key source"},
        {"modpack_filter_options", Json::object(),
         "invalid args `source` for command `modpack_filter_options`: command "
         "modpack_filter_options missing "
         "required key source"},
        {"modpack_filter_options",
         {{"source", true}},
         "invalid args `source` for command `modpack_filter_options`: invalid type: boolean "
         "`true`, expected a string"},
        {"modpack_versions",
         {{"source", "modrinth"}},
         "invalid args `projectId` for command `modpack_versions`: command modpack_versions "
         "missing required key "
         "projectId"},
        {"modpack_versions",
         {{"source", 1}, {"projectId", 2}},
         "invalid args `source` for command `modpack_versions`: invalid type: integer `1`, "
         "expected a string"},
        {"modpack_status",
         {{"instanceId", nullptr}},
         "invalid args `instanceId` for command `modpack_status`: invalid type: null, expected a "
         "string"},
    };
    // If a command is wrongly accepted there is no `err`, and the default "<answered>" makes the
    // comparison fail with a readable text.
    for (const auto& c : cases) {
        EXPECT_EQ(dispatch().call(c.command, c.args).value("err", "<answered>"), c.want)
            << c.args.dump();
    }
    // A key given twice, which a JSON value cannot hold: refused as in a file, inside the record
    // and among the arguments.
    const std::pair<const char*, std::string> repeated[] = {
        {R"({"source":"modrinth","query":"q","filters":{"sort":"a","sort":"b"},"offset":0})",
         search_prefix + "duplicate field `sort`"},
        {R"({"source":"modrinth","query":"q","filters":{},"offset":0,"offset":1})",
         "invalid args `offset` for command `search_modpacks`: duplicate field `offset`"},
    };
    // call_text sends the arguments as written, which keeps the repeated key. Inside the record
    // the error is charged to `filters` and names `sort`; among the arguments it is charged to
    // `offset` itself.
    for (const auto& [args, want] : repeated)
        EXPECT_EQ(dispatch().call_text("search_modpacks", args).value("err", "<answered>"), want)
            << args;
    // This has to stand after the refused calls and before the accepted one below, which does send
    // a request.
    EXPECT_TRUE(web().requests().empty());
    // The largest offset is accepted.
    web().answer(modrinth("/v2/search"), Answer::json(R"({"hits":[]})"));
    // 4294967295 is 2^32 - 1, one below the refused value above. An empty `hits` list is a success
    // with an empty array, not an error.
    EXPECT_EQ(dispatch().call("search_modpacks", with("offset", 4294967295LL))["ok"],
              Json::array());
    EXPECT_EQ(last_request(modrinth("/v2/search")).param("offset"), "4294967295");
}

// Filter options ------------------------------------------------------------------------------

const char* kModrinthCategories =
    R"([{"name":"tech","icon":"<svg/>","project_type":"modpack","header":"categories"},)"
    R"({"name":"magic","icon":"","project_type":"modpack","header":"categories"},)"
    R"({"name":"decoration","icon":"<svg/>","project_type":"mod","header":"categories"}])";
// fabric lists `modpack` among its supported types and is kept; bukkit lists only `plugin` and
// must be missing from the reply.
const char* kModrinthLoaders =
    R"([{"name":"fabric","icon":"","supported_project_types":["mod","modpack"]},)"
    R"({"name":"bukkit","icon":"","supported_project_types":["plugin"]}])";
// The release 1.20.1 is expected in the options, while the snapshot 23w01a is filtered out.
const char* kModrinthGameVersions =
    R"([{"version":"1.20.1","version_type":"release","date":"2023-06-12T00:00:00Z","major":false},)"
    R"({"version":"23w01a","version_type":"snapshot","date":"2023-01-01T00:00:00Z","major":false}])";

TEST_F(ModpackCatalog, ModrinthFilterOptionsAreFetchedOnceThenServedFromTheCache) {
    web().answer(modrinth("/v2/tag/category"), Answer::json(kModrinthCategories));
    web().answer(modrinth("/v2/tag/loader"), Answer::json(kModrinthLoaders));
    web().answer(modrinth("/v2/tag/game_version"), Answer::json(kModrinthGameVersions));
    // Of the three categories, decoration is dropped for its project type `mod`, and the empty
    // icon of magic turns into null. The licenses, the sorts and the two flags come from none of
    // the scripted answers, so they are fixed in the program.
    const std::string want =
        R"({"categories":[{"id":"tech","name":"tech","icon":"<svg/>"},{"id":"magic","name":"magic","icon":null}],)"
        R"("gameVersions":["1.20.1"],"loaders":["fabric"],"licenses":[{"id":"MIT","name":"MIT","icon":null},)"
        R"({"id":"Apache-2.0","name":"Apache-2.0","icon":null},{"id":"GPL-3.0-or-later","name":"GPL-3.0-or-later","icon":null},)"
        R"({"id":"LGPL-3.0-or-later","name":"LGPL-3.0-or-later","icon":null},{"id":"MPL-2.0","name":"MPL-2.0","icon":null},)"
        R"({"id":"BSD-3-Clause","name":"BSD-3-Clause","icon":null},{"id":"Unlicense","name":"Unlicense","icon":null},)"
        R"({"id":"CC0-1.0","name":"CC0-1.0","icon":null}],"sorts":["relevance","downloads","follows","newest","updated"],)"
        R"("supportsEnvironment":true,"supportsAdvancedFacets":true})";
    EXPECT_EQ(dispatch().ok("modpack_filter_options", {{"source", "modrinth"}}).dump(), want);
    // The file name is spelled out here and again in the tests of unreachable services and damaged
    // files. A change of name or of its version suffix has to be made in all of them.
    const fs::path cache =
        data_dir() / "shared" / "modrinth-cache" / "filteropts-v2-modpack.v2.json";
    EXPECT_TRUE(fs::is_regular_file(cache));
    // One request for each of the three tag lists, and nothing else.
    EXPECT_EQ(web().requests().size(), 3u);

    // The fake now answers nothing; every other source text is Modrinth's.
    for (const char* path : {"/v2/tag/category", "/v2/tag/loader", "/v2/tag/game_version"})
        web().answer(modrinth(path), Answer::status_only(503));
    // Clearing the log drops the three fetches above, so the emptiness checked below concerns the
    // cached calls alone. With 503 scripted, a fetch would also show up as a changed reply.
    web().clear_log();
    for (const char* source : {"modrinth", "", "CurseForge"})
        EXPECT_EQ(dispatch().ok("modpack_filter_options", {{"source", source}}).dump(), want)
            << source;
    EXPECT_TRUE(web().requests().empty());
}

TEST_F(ModpackCatalog, CurseforgeFilterOptionsAskForTheModpackClassAndCacheThem) {
    // The numeric id 4475 is expected as text, and iconUrl as `icon`, so that both platforms give
    // options of the same form.
    web().answer(
        proxy("/categories"),
        Answer::json(R"({"data":[{"id":4475,"name":"Adventure","iconUrl":"https://i/a.png"}]})"));
    web().answer(proxy("/minecraft/version"),
                 Answer::json(R"({"data":[{"versionString":"1.20.1"}]})"));
    const std::string want =
        R"({"categories":[{"id":"4475","name":"Adventure","icon":"https://i/a.png"}],"gameVersions":["1.20.1"],)"
        R"("loaders":["Forge","NeoForge","Fabric","Quilt","LiteLoader"],"licenses":[],)"
        R"("sorts":["relevance","downloads","updated","newest"],"supportsEnvironment":false,"supportsAdvancedFacets":false})";
    EXPECT_EQ(dispatch().ok("modpack_filter_options", {{"source", "curseforge"}}).dump(), want);
    // The class id limits the categories to those of modpacks. The whole query is compared, so an
    // extra parameter would fail too.
    EXPECT_EQ(last_request(proxy("/categories")).query,
              (Pairs{{"gameId", "432"}, {"classId", "4471"}}));
    EXPECT_FALSE(last_request(proxy("/categories")).header("x-api-key").has_value());
    EXPECT_TRUE(fs::is_regular_file(data_dir() / "shared" / "curseforge-cache" /
                                    "filteropts-v2-modpack.v1.json"));

    // Only the categories are made to fail; the version list would still answer. The empty log
    // below shows that neither is asked again.
    web().answer(proxy("/categories"), Answer::status_only(500));
    web().clear_log();
    EXPECT_EQ(dispatch().ok("modpack_filter_options", {{"source", "curseforge"}}).dump(), want);
    EXPECT_TRUE(web().requests().empty());
}

TEST_F(ModpackCatalog, UnreachableServicesGiveTheFixedPartsAndNoCacheFile) {
    // Nothing is scripted: every request answers 404.
    EXPECT_EQ(
        dispatch().ok("modpack_filter_options", {{"source", "modrinth"}}).dump(),
        R"({"categories":[],"gameVersions":[],"loaders":[],"licenses":[{"id":"MIT","name":"MIT","icon":null},)"
        R"({"id":"Apache-2.0","name":"Apache-2.0","icon":null},{"id":"GPL-3.0-or-later","name":"GPL-3.0-or-later","icon":null},)"
        R"({"id":"LGPL-3.0-or-later","name":"LGPL-3.0-or-later","icon":null},{"id":"MPL-2.0","name":"MPL-2.0","icon":null},)"
        R"({"id":"BSD-3-Clause","name":"BSD-3-Clause","icon":null},{"id":"Unlicense","name":"Unlicense","icon":null},)"
        R"({"id":"CC0-1.0","name":"CC0-1.0","icon":null}],"sorts":["relevance","downloads","follows","newest","updated"],)"
        R"("supportsEnvironment":true,"supportsAdvancedFacets":true})");
    // Game versions alone do not make a CurseForge answer worth keeping.
    web().answer(proxy("/minecraft/version"),
                 Answer::json(R"({"data":[{"versionString":"1.20.1"}]})"));
    // A partial result still reaches the caller: the version 1.20.1 is in the reply although the
    // categories answered 404. It is only kept out of the cache.
    EXPECT_EQ(
        dispatch().ok("modpack_filter_options", {{"source", "curseforge"}}).dump(),
        R"({"categories":[],"gameVersions":["1.20.1"],"loaders":["Forge","NeoForge","Fabric","Quilt","LiteLoader"],)"
        R"("licenses":[],"sorts":["relevance","downloads","updated","newest"],"supportsEnvironment":false,)"
        R"("supportsAdvancedFacets":false})");
    // Looks for anything at the path, not just a regular file. A stored empty answer would hide
    // the categories even after the service came back.
    EXPECT_FALSE(
        fs::exists(data_dir() / "shared" / "modrinth-cache" / "filteropts-v2-modpack.v2.json"));
    EXPECT_FALSE(
        fs::exists(data_dir() / "shared" / "curseforge-cache" / "filteropts-v2-modpack.v1.json"));
    // Asked again at the next call.
    dispatch().ok("modpack_filter_options", {{"source", "modrinth"}});
    // One request from the first call and one from the repeat, which shows that the failed result
    // was not remembered elsewhere either.
    EXPECT_EQ(web().count(modrinth("/v2/tag/category")), 2);
}

TEST_F(ModpackCatalog, ADamagedCacheFileIsFetchedAgainAndReplaced) {
    const fs::path modrinth_cache =
        data_dir() / "shared" / "modrinth-cache" / "filteropts-v2-modpack.v2.json";
    const fs::path curseforge_cache =
        data_dir() / "shared" / "curseforge-cache" / "filteropts-v2-modpack.v1.json";
    // Two kinds of damage: text that does not parse, and valid JSON that lacks most of the fields.
    // Both must count as no cache, not as an error or as an empty set of options.
    test_kit::write_file(modrinth_cache, "{not json");
    test_kit::write_file(curseforge_cache, R"({"categories":[]})");  // JSON, but no FilterOptions
    // Only the categories are scripted, so the loaders and game versions answer 404. The result is
    // stored all the same, which means categories are enough to make an answer worth keeping.
    web().answer(modrinth("/v2/tag/category"), Answer::json(kModrinthCategories));
    web().answer(proxy("/categories"),
                 Answer::json(R"({"data":[{"id":1,"name":"A","iconUrl":null}]})"));

    Json m = dispatch().ok("modpack_filter_options", {{"source", "modrinth"}});
    EXPECT_EQ(m["categories"].size(), 2u);
    // The last argument turns exceptions off: if the file is still damaged, parse gives a
    // discarded value that does not equal the reply, and the test fails instead of throwing.
    EXPECT_EQ(Json::parse(test_kit::contents(modrinth_cache), nullptr, false), m);
    Json cf = dispatch().ok("modpack_filter_options", {{"source", "curseforge"}});
    EXPECT_EQ(cf["categories"].dump(), R"([{"id":"1","name":"A","icon":null}])");
    EXPECT_EQ(Json::parse(test_kit::contents(curseforge_cache), nullptr, false), cf);
}

// Versions ------------------------------------------------------------------------------------

std::string cf_file(long long id, const std::string& display, const std::string& file_name,
                    const std::vector<std::string>& game_versions) {
    // Builds one entry of a CurseForge file list, returned as text because the callers join
    // entries into a larger body by hand. Loader names and game versions are passed mixed in
    // `game_versions`, as the platform sends them.
    Json f = {{"id", id},
              {"modId", 7},
              {"displayName", display},
              {"fileName", file_name},
              {"downloadUrl", "https://cdn/" + file_name},
              {"gameVersions", game_versions},
              {"hashes", Json::array()}};
    return f.dump();
}

TEST_F(ModpackCatalog, CurseforgeVersionsAreTheFirstPageSortedByIdText) {
    // The order served differs from the order expected. Ids are compared as text, highest first,
    // so "999999" comes before "5" and "5" before "1000000"; by number, 1000000 would lead. The
    // same entries check that an empty display name falls back to the file name, and that loaders
    // are taken out of the game versions and put in lower case.
    const std::string files =
        "{\"data\":[" + cf_file(999999, "Old", "old.zip", {"1.19.2"}) + "," +
        cf_file(1000000, "", "pack-2.0.zip", {"1.20.1", "Forge", "NeoForge"}) + "," +
        cf_file(5, "Five", "five.zip", {"LiteLoader", "1.12.2", "quilt"}) + "]}";
    web().answer(proxy("/mods/7/files"), Answer::json(files));
    EXPECT_EQ(
        dispatch().ok("modpack_versions", {{"source", "curseforge"}, {"projectId", "7"}}).dump(),
        R"([{"version_id":"999999","version_number":"Old","game_versions":["1.19.2"],"loaders":[]},)"
        R"({"version_id":"5","version_number":"Five","game_versions":["1.12.2"],"loaders":["liteloader","quilt"]},)"
        R"({"version_id":"1000000","version_number":"pack-2.0.zip","game_versions":["1.20.1"],"loaders":["forge","neoforge"]}])");
    // The page size is the only parameter sent: no start index goes with it.
    EXPECT_EQ(last_request(proxy("/mods/7/files")).query, (Pairs{{"pageSize", "50"}}));

    // 60 files, of which the platform answers its first page of 50: one request, 50 summaries.
    std::string page = "{\"data\":[";
    // The ids run from 100 to 149. They have the same number of digits, so here text order and
    // number order agree, and the highest, 149, is expected first.
    for (int i = 0; i < 50; ++i)
        page += (i ? "," : "") + cf_file(100 + i, "v", "f.zip", {"1.20.1"});
    // A total of 60 with 50 on the page invites a second request; the count of one below shows
    // that it is not made.
    page += R"(],"pagination":{"index":0,"pageSize":50,"resultCount":50,"totalCount":60}})";
    web().answer(official("/mods/8/files"), Answer::json(page));
    // With a key set, the file list moves to the official address, just as the searches do, so mod
    // 8 is scripted there and not on the proxy.
    write_settings({{"curseforge_api_key", "k"}});
    Json many = dispatch().ok("modpack_versions", {{"source", "curseforge"}, {"projectId", "8"}});
    EXPECT_EQ(many.size(), 50u);
    EXPECT_EQ(many.front()["version_id"], "149");
    EXPECT_EQ(web().count(official("/mods/8/files")), 1);
    EXPECT_EQ(last_request(official("/mods/8/files")).header("x-api-key"), "k");
}

TEST_F(ModpackCatalog, ModrinthVersionsWithoutFilesAreLeftOut) {
    // Builds one Modrinth version, with either a single primary file or an empty `files` list; the
    // rest follows from the id. That leaves the files as the only reason for a version to be left
    // out.
    auto version = [](const std::string& id, bool with_file) {
        Json files = Json::array();
        if (with_file)
            files.push_back({{"url", "https://cdn/" + id + ".mrpack"},
                             {"filename", id + ".mrpack"},
                             {"primary", true},
                             {"hashes", {{"sha1", "00"}}},
                             {"size", 1}});
        return Json{{"id", id},
                    {"project_id", "abc"},
                    {"version_number", "n-" + id},
                    {"files", files},
                    {"game_versions", {"1.20.1"}},
                    {"loaders", {"neoforge"}},
                    {"dependencies", Json::array()}};
    };
    // The version without files stands between two good ones, so it has to be skipped without
    // ending the list early.
    web().answer(
        modrinth("/v2/project/abc/version"),
        Answer::json(
            Json::array({version("b", true), version("empty", false), version("a", true)}).dump()));
    web().answer(modrinth("/v2/project/bare/version"),
                 Answer::json(Json::array({version("x", false), version("y", false)}).dump()));
    const std::string want =
        R"([{"version_id":"b","version_number":"n-b","game_versions":["1.20.1"],"loaders":["neoforge"]},)"
        R"({"version_id":"a","version_number":"n-a","game_versions":["1.20.1"],"loaders":["neoforge"]}])";
    // As in the search, `CurseForge` with capitals is not the exact source text and is treated as
    // Modrinth.
    for (const char* source : {"modrinth", "CurseForge"})
        EXPECT_EQ(
            dispatch().ok("modpack_versions", {{"source", source}, {"projectId", "abc"}}).dump(),
            want)
            << source;
    EXPECT_TRUE(last_request(modrinth("/v2/project/abc/version")).query.empty());
    // When no version has a file, the reply is a success with an empty list, unlike the 404 for an
    // unknown project.
    EXPECT_EQ(dispatch().ok("modpack_versions", {{"source", "modrinth"}, {"projectId", "bare"}}),
              Json::array());
}

// Status --------------------------------------------------------------------------------------

std::string pack_toml(const std::string& version, bool with_minecraft) {
    // The text ends inside the [versions] table, so the optional minecraft line can simply be
    // appended. Anything added after the neoforge line that opens another table would carry
    // minecraft into that table.
    std::string text =
        "name = \"Served Pack\"\nversion = \"" + version +
        "\"\npack-format = \"packwiz:1.1.0\"\n[index]\nfile = \"index.toml\"\nhash-format = "
        "\"sha256\"\nhash = \"00\"\n[versions]\nneoforge = \"21.1.1\"\n";
    if (with_minecraft) text += "minecraft = \"1.21.1\"\n";
    return text;
}

TEST_F(ModpackCatalog, StatusReadsTheStateAndFetchesThePackOfAPackwizInstance) {
    // Both packs are at version 2.0 and differ only in whether pack.toml names a game version.
    web().answer("/packs/a/pack.toml", Answer::json(pack_toml("2.0", true)));
    web().answer("/packs/b/pack.toml", Answer::json(pack_toml("2.0", false)));
    const std::string a = base() + "/packs/a/pack.toml";
    const std::string b = base() + "/packs/b/pack.toml";
    // This state says 1.20.1 while the served pack.toml says 1.21.1, and the reply is expected to
    // give the latter. The string must outlive the table below, since the cases keep only its
    // c_str() pointer.
    const std::string state_2_0 =
        R"({"pack_version":"2.0","minecraft_version":"1.20.1","complete":true,"failed":["mods/x.jar"],)"
        R"("failures":[{"path":"mods/x.jar","reason":"said \"no\"\nthen 404"}],"files":{"mods/y.jar":{"hash":"h","hash_format":"sha1"}}})";
    // An install that stopped part way: complete is false, and no game version is recorded. For a
    // catalog pack no pack.toml is fetched, so the NeoForge version in the reply comes from here.
    const std::string partial =
        R"({"pack_version":"3","complete":false,"neoforge_version":"47.1.0",)"
        R"("files":{"mods/y.jar":{"hash":"h","hash_format":"sha1"}}})";
    struct Case {
        const char* what;
        std::string pack;   // "packwiz:<url>", "modrinth", or "curseforge"
        const char* state;  // packwiz.json; nullptr for none
        std::string want;   // the reply, or "err:" and the failure's text (a prefix)
    };
    // An update is reported when the versions differ or the install is incomplete: 2.0 against 2.0
    // and complete gives false, while 3 against 3 and incomplete gives true. A catalog pack with
    // no state gives false, as there is no version to compare. A served pack.toml without a game
    // version yields null and does not fall back to the instance's 1.21.1. An address of spaces
    // behaves like a catalog pack with no state, without an error.
    const std::vector<Case> cases = {
        {"same version, complete", "packwiz:" + a, state_2_0.c_str(),
         R"({"installed_version":"2.0","latest_version":"2.0","name":"Served Pack","update_available":false,"complete":true,)"
         R"("failed":["mods/x.jar"],"failures":[{"path":"mods/x.jar","reason":"said \"no\"\nthen 404"}],)"
         R"("neoforge_version":"21.1.1","minecraft_version":"1.21.1"})"},
        {"never installed, no game version in pack.toml", "packwiz:" + b, nullptr,
         R"({"installed_version":null,"latest_version":"2.0","name":"Served Pack","update_available":true,"complete":false,)"
         R"("failed":[],"failures":[],"neoforge_version":"21.1.1","minecraft_version":null})"},
        {"catalog pack, no state", "modrinth", nullptr,
         R"({"installed_version":null,"latest_version":"","name":"","update_available":false,"complete":false,)"
         R"("failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        {"catalog pack stopped part way", "curseforge", partial.c_str(),
         R"({"installed_version":"3","latest_version":"3","name":"","update_available":true,"complete":false,)"
         R"("failed":[],"failures":[],"neoforge_version":"47.1.0","minecraft_version":"1.21.1"})"},
        {"an address of spaces is none", "packwiz:   ", nullptr,
         R"({"installed_version":null,"latest_version":"","name":"","update_available":false,"complete":false,)"
         R"("failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        {"unreachable pack", "packwiz:" + base() + "/packs/gone/pack.toml", state_2_0.c_str(),
         "err:modpack error: network error: GET " + base() +
             "/packs/gone/pack.toml -> 404 Not Found"},
        {"state that is not JSON", "modrinth", "{broken", "err:modpack error: parse manifest: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json pack = {{"kind", "curseforge"}, {"project_id", "1"}, {"file_id", "2"}};
        // rfind with position 0 tests for a prefix, and 8 is the length of "packwiz:". For
        // "packwiz:   " the address is therefore the three spaces that follow.
        if (c.pack.rfind("packwiz:", 0) == 0)
            pack = {{"kind", "packwiz"}, {"url", c.pack.substr(8)}, {"unsup", false}};
        else if (c.pack == "modrinth")
            pack = {{"kind", "modrinth"}, {"project_id", "p"}, {"version_id", "v"}};
        // A new instance for every case keeps one case's state file from being read by the next.
        const std::string id = make_pack_instance(c.what, pack);
        // The state file has to be in place before the dispatch below. With a null pointer none is
        // written, which is how the cases of a pack not yet installed are made.
        if (c.state) test_kit::write_file(instance_dir(id) / "packwiz.json", c.state);
        Json r = dispatch().call("modpack_status", {{"instanceId", id}});
        if (c.want.rfind("err:", 0) == 0) {
            // Only the start of the error is compared, after cutting the 4 characters of "err:".
            // What follows "parse manifest: " is the JSON parser's own wording, which the test
            // does not fix.
            EXPECT_EQ(r.value("err", "<answered>").rfind(c.want.substr(4), 0), 0u) << r.dump();
        } else {
            // If the command failed, `ok` is absent and reads as null, so the comparison fails and
            // shows "null".
            EXPECT_EQ(r["ok"].dump(), c.want);
        }
    }
    // The failure's text reached the front end unchanged.
    const std::string id =
        make_pack_instance("again", {{"kind", "packwiz"}, {"url", a}, {"unsup", false}});
    test_kit::write_file(instance_dir(id) / "packwiz.json", state_2_0);
    // Here the parsed value is compared and not the dump, so the quotes and the line break are
    // real characters. The table above saw only their escaped form.
    EXPECT_EQ(dispatch().ok("modpack_status", {{"instanceId", id}})["failures"][0]["reason"],
              "said \"no\"\nthen 404");
}

TEST_F(ModpackCatalog, AStateFileThatCannotBeReadFailsWithItsPath) {
    const std::string id = make_pack_instance(
        "unreadable", {{"kind", "modrinth"}, {"project_id", "p"}, {"version_id", "v"}});
    // A directory in the place of the state file exists but cannot be read as a file. That must be
    // an error, unlike a missing file, which simply means nothing is installed yet.
    fs::create_directories(instance_dir(id) / "packwiz.json");
    const std::string err =
        dispatch().call("modpack_status", {{"instanceId", id}}).value("err", "<answered>");
    // The text after the last ": " comes from the operating system and may differ between
    // platforms, so only the part up to the path is compared.
    EXPECT_EQ(err.rfind("modpack error: i/o error on " +
                            (instance_dir(id) / "packwiz.json").string() + ": ",
                        0),
              0u)
        << err;
}

}  // namespace
}  // namespace e2e
