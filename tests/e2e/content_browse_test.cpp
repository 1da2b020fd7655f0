// The content browsing commands through `vexora-harness dispatch`: search, filter options,
// versions, project detail, changelog and installed-file information, against the scripted fake
// on 127.0.0.1, with their arguments read by the frame and their answers as the front end
// receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modpack_kit.hpp"

namespace e2e {
namespace {

using test_kit::Answer;
using test_kit::Pairs;
using Json = Dispatch::Json;

// Each test scripts answers on web(), sends commands through dispatch(), then compares the answer
// and, where it matters, the requests the fake recorded. The fixture adds just the Modrinth path
// prefix and an instance whose version and loader a search can turn into facets.
class ContentBrowse : public ModpackFixture {
protected:
    std::string modrinth(const std::string& path) const { return std::string(kModrinth) + path; }

    // A fabric 1.20.1 instance.
    std::string fabric_instance() {
        // The callback edits the instance record that make_instance builds. Both values come back
        // in the search test as the facets "versions:1.20.1" and "categories:fabric", so changing
        // them here means changing the expected query there.
        return make_instance("Fabric", [](Json& i) {
            i["minecraft_version"] = "1.20.1";
            i["loader"] = "fabric";
        });
    }
};

// Cases start from arguments that would read and spoil one key, so the error has to name that key.
// No instance "x" is created, yet the expected error is about the arguments: they are read before
// the instance is looked up.
TEST_F(ContentBrowse, ArgumentsThatDoNotReadFailBeforeAnyRequest) {
    // The complete search arguments that the search cases are derived from. It has to stay valid,
    // otherwise a case could fail on another key than the one it spoils.
    const Json search{{"instanceId", "x"},         {"query", ""},
                      {"projectType", "mod"},      {"source", "modrinth"},
                      {"filters", Json::object()}, {"offset", 0}};
    struct Case {
        const char* cmd;
        Json args;
        const char* key;
    };
    // Takes the arguments by value, so erasing a key changes a copy and the shared base stays
    // whole for the next case.
    auto without = [](Json args, const char* key) {
        args.erase(key);
        return args;
    };
    auto with = [](Json args, const char* key, Json value) {
        args[key] = std::move(value);
        return args;
    };
    // The offset must be a whole number that fits 32 unsigned bits: -1 and 1.5 are refused, and so
    // is 4294967296, which is 2^32. The largest accepted value, 4294967295, is used in the search
    // test below. For the filters, a missing key, a string and null are refused alike.
    const std::vector<Case> cases = {
        {"search_content", without(search, "filters"), "filters"},
        {"search_content", with(search, "filters", "none"), "filters"},
        {"search_content", with(search, "filters", nullptr), "filters"},
        {"search_content", with(search, "offset", -1), "offset"},
        {"search_content", with(search, "offset", 4294967296LL), "offset"},
        {"search_content", with(search, "offset", 1.5), "offset"},
        {"search_content", without(search, "query"), "query"},
        {"content_versions",
         {{"instanceId", "x"}, {"projectId", "p"}, {"projectType", "mod"}, {"source", ""}},
         "filters"},
        {"content_filter_options",
         {{"instanceId", "x"}, {"projectType", 3}, {"source", ""}},
         "projectType"},
        {"content_detail", {{"instanceId", "x"}, {"projectId", "p"}}, "source"},
        {"content_changelog",
         {{"instanceId", "x"}, {"projectId", "p"}, {"source", ""}},
         "versionId"},
        {"mod_info",
         {{"instanceId", "x"}, {"source", ""}, {"projectId", "p"}, {"versionId", 5}},
         "versionId"},
    };
    for (const auto& c : cases) {
        const Json answer = dispatch().call(c.cmd, c.args);
        // For the first case this is "invalid args `filters` for command `search_content`: ". The
        // reader's own reason follows the colon and is not compared, so its wording may change
        // without breaking the cases.
        const std::string want =
            std::string("invalid args `") + c.key + "` for command `" + c.cmd + "`: ";
        // Stops the test when a command answers normally, because the next line reads the "err"
        // value.
        ASSERT_TRUE(answer.contains("err")) << c.cmd << " " << answer.dump();
        EXPECT_EQ(answer["err"].get<std::string>().substr(0, want.size()), want) << answer.dump();
    }
    // A key given twice inside the filters, which a JSON value cannot hold.
    EXPECT_EQ(dispatch()
                  .call_text("content_versions",
                             R"({"instanceId":"x","projectId":"p","projectType":"mod","source":"",)"
                             R"("filters":{"loaders":["fabric"],"loaders":["forge"]}})")
                  .value("err", "<answered>"),
              "invalid args `filters` for command `content_versions`: duplicate field `loaders`");
    // Covers the calls of the loop and the raw-text one together: a single request reaching the
    // fake from any of them fails here.
    EXPECT_TRUE(web().requests().empty());
}

// Follows one search in both directions: which query the arguments and the instance turn into, and
// which fields the answer gains on the way back. A second search then shows how an HTTP failure is
// worded.
TEST_F(ContentBrowse, SearchAnswersTheHitsForTheInstance) {
    // The hit leaves out the icon, categories, modification date and follower count. The answer
    // must still carry these keys, as null or an empty list, together with a "source" that
    // Modrinth did not send.
    web().answer(
        modrinth("/v2/search"),
        Answer::json(
            R"({"hits":[{"project_id":"p1","slug":"one","title":"One","description":"d",)"
            R"("downloads":3,"author":"me","project_type":"mod","versions":["1.20.1"]}]})"));
    const std::string id = fabric_instance();
    // The offset is the highest that reads. It must reach the query as 4294967295, which a signed
    // 32-bit value on the way could not hold.
    const Json answer = dispatch().call("search_content", {{"instanceId", id},
                                                           {"query", "sodium"},
                                                           {"projectType", "mod"},
                                                           {"source", "modrinth"},
                                                           {"filters", {{"sort", "updated"}}},
                                                           {"offset", 4294967295LL}});
    ASSERT_TRUE(answer.contains("ok")) << answer.dump();
    // Compared as text, so the order of the fields and the explicit nulls count as well as the
    // values.
    EXPECT_EQ(
        answer["ok"].dump(),
        R"([{"project_id":"p1","slug":"one","title":"One","description":"d","icon_url":null,)"
        R"("downloads":3,"author":"me","project_type":"mod","versions":["1.20.1"],"source":"modrinth",)"
        R"("categories":[],"date_modified":null,"follows":null}])");
    const auto seen = web().requests_to(modrinth("/v2/search"));
    // One search makes exactly one request. The assertion also guards the index into seen on the
    // next lines.
    ASSERT_EQ(seen.size(), 1u);
    // The "sort" filter travels as "index", and the page size of 20 is not among the arguments.
    // The facets combine the project type from the call with the version and loader from the
    // instance record.
    EXPECT_EQ(
        seen[0].query,
        (Pairs{{"query", "sodium"},
               {"limit", "20"},
               {"offset", "4294967295"},
               {"index", "updated"},
               {"facets", R"([["project_type:mod"],["versions:1.20.1"],["categories:fabric"]])"}}));

    // Scripting the same path again replaces the earlier answer, so this search meets the 503. The
    // error names the step, "search", and the status, since there is no body to quote.
    web().answer(modrinth("/v2/search"), Answer::status_only(503));
    const Json failed = dispatch().call("search_content", {{"instanceId", id},
                                                           {"query", ""},
                                                           {"projectType", "mod"},
                                                           {"source", ""},
                                                           {"filters", Json::object()},
                                                           {"offset", 0}});
    EXPECT_EQ(failed.value("err", ""),
              "modpack error: network error: search -> 503 Service Unavailable");
}

// The id "ghost" belongs to no instance, yet these five commands answer: none of them needs an
// existing instance for what is asked here.
TEST_F(ContentBrowse, OptionsVersionsDetailChangelogAndInfoAnswerAsTheFrontEndReadsThem) {
    web().answer(modrinth("/v2/project/lonely/version"), Answer::json("[]"));
    // The id, the slug and the name asked for differ on purpose: "abc" is requested, "ABC" comes
    // back as the id, and the page address must be built from the slug "the-abc".
    web().answer(modrinth("/v2/project/abc"),
                 Answer::json(R"({"id":"ABC","slug":"the-abc","title":"ABC","description":"short",)"
                              R"("body":"long","icon_url":"https://img/abc.png","downloads":9})"));
    // The project record has no author, so the detail has to take "zed" from this second answer,
    // even though the role is plain "Member".
    web().answer(modrinth("/v2/project/abc/members"),
                 Answer::json(R"([{"role":"Member","user":{"username":"zed"}}])"));
    web().answer(modrinth("/v2/version/v1"),
                 Answer::json(R"({"id":"v1","version_number":"1.0.0","changelog":"* fixed\n"})"));

    // Nothing reachable for the tags: empty lists, nothing cached, both flags on.
    const Json options =
        dispatch().ok("content_filter_options",
                      {{"instanceId", "ghost"}, {"projectType", "mod"}, {"source", "Modrinth"}});
    // The licences and sort orders are present although no tag answer was scripted, so they do not
    // depend on the network. The text comparison pins their order too.
    EXPECT_EQ(
        options.dump(),
        R"({"categories":[],"gameVersions":[],"loaders":[],"licenses":[{"id":"MIT","name":"MIT","icon":null},)"
        R"({"id":"Apache-2.0","name":"Apache-2.0","icon":null},{"id":"GPL-3.0-or-later","name":"GPL-3.0-or-later","icon":null},)"
        R"({"id":"LGPL-3.0-or-later","name":"LGPL-3.0-or-later","icon":null},{"id":"MPL-2.0","name":"MPL-2.0","icon":null},)"
        R"({"id":"BSD-3-Clause","name":"BSD-3-Clause","icon":null},{"id":"Unlicense","name":"Unlicense","icon":null},)"
        R"({"id":"CC0-1.0","name":"CC0-1.0","icon":null}],"sorts":["relevance","downloads","follows","newest","updated"],)"
        R"("supportsEnvironment":true,"supportsAdvancedFacets":true})");

    const Json versions = dispatch().call("content_versions", {{"instanceId", "ghost"},
                                                               {"projectId", "lonely"},
                                                               {"projectType", "mod"},
                                                               {"source", "modrinth"},
                                                               {"filters", Json::object()}});
    // A project without versions is an empty list here, not an error. Installing from such a
    // project is refused instead.
    EXPECT_EQ(versions["ok"].dump(), "[]") << versions.dump();

    const Json detail = dispatch().ok(
        "content_detail", {{"instanceId", "ghost"}, {"projectId", "abc"}, {"source", ""}});
    EXPECT_EQ(
        detail.dump(),
        R"({"id":"ABC","title":"ABC","description":"short","body":"long","icon_url":"https://img/abc.png","url":")" +
            base() + kModrinthSite + R"(/project/the-abc","downloads":9,"author":"zed"})");

    const Json changelog = dispatch().ok(
        "content_changelog",
        {{"instanceId", "ghost"}, {"projectId", ""}, {"versionId", "v1"}, {"source", "modrinth"}});
    // The changelog arrives unchanged, including its final newline.
    EXPECT_EQ(changelog, "* fixed\n");
    // Nothing is scripted for version "v2", and the command still succeeds with a fixed text that
    // the front end can show.
    const Json placeholder = dispatch().ok(
        "content_changelog",
        {{"instanceId", "ghost"}, {"projectId", ""}, {"versionId", "v2"}, {"source", "modrinth"}});
    EXPECT_EQ(placeholder, "_No changelog provided for this version._");

    // A null versionId is allowed and gives a null "version", whereas the number 5 in the first
    // test is refused.
    const Json info = dispatch().ok("mod_info", {{"instanceId", "ghost"},
                                                 {"source", "modrinth"},
                                                 {"projectId", "abc"},
                                                 {"versionId", nullptr}});
    EXPECT_EQ(
        info.dump(),
        R"({"title":"ABC","description":"short","icon_url":"https://img/abc.png","version":null})");
    EXPECT_EQ(web().count(modrinth("/v2/version/v1")), 1);  // the changelog's only
}

}  // namespace
}  // namespace e2e
