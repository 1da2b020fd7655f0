// The Modrinth answer records: which keys they need, what null and absent keys give, their array
// forms, and a failing element failing the whole answer.
#include "modplatform/records/modrinth_records.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "read_cases.hpp"

namespace modplatform::modrinth {
namespace {

using namespace modplatform::testing;

// Files, hashes and dependencies have no reader of their own here; their rows go through kVersion
// with the record nested in a version, which with_files and with_deps build.
constexpr Reader kVersion = read_with<deserialize_ApiVersion>;
constexpr Reader kVersions = read_with<deserialize_ApiVersions>;
constexpr Reader kMembers = read_with<deserialize_TeamMembers>;
// The keys of this answer are data, each naming an entry of a std::map, so a top-level key is not
// matched against field names as in the other records.
constexpr Reader kHashes = read_with<deserialize_HashVersions>;
constexpr Reader kSearch = read_with<deserialize_SearchResponse>;
constexpr Reader kCategories = read_with<deserialize_ApiCategoryTags>;
constexpr Reader kLoaders = read_with<deserialize_ApiLoaderTags>;
constexpr Reader kGameVersions = read_with<deserialize_ApiGameVersionTags>;

// A version holding `files` (or `dependencies`) as given.
std::string with_files(std::string files) {
    // `files` is pasted in as it is and has to be a complete JSON value. The required id and
    // version_number are already present, so a failure comes from the pasted part.
    // with_files("[]") gives {"id":"a","version_number":"1","files":[]}.
    return R"({"id":"a","version_number":"1","files":)" + files + "}";
}
std::string with_deps(std::string deps) {
    return R"({"id":"a","version_number":"1","dependencies":)" + deps + "}";
}

// deep_array(2) is "[[]]". A balanced nest of 100 is skipped under the unknown key "x"; the row
// with 100 opening brackets alone fails with "expected value", since the closing brace arrives
// where an element should start. The parentheses choose the string constructor that repeats a
// character; braces would choose the initializer list.
std::string deep_array(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Absent and null are separate questions for a field. loaders may be left out but not be null,
// changelog may be either, and id may be neither. When several required keys are missing the
// message names the first in field order, so {} reports id and not version_number. Unknown keys
// such as "project" are skipped with whatever they hold, while a surplus array element, as in the
// version with eight, gives "trailing characters".
TEST(ModrinthRecords, ReadingTable) {
    // In array form a default helps only behind the last required position. role may be absent
    // from a member object, yet [[]] fails with length 0 because user, the second position, is
    // required, and ["Owner"] fails with length 1. The user itself needs no key, so {} and [] both
    // read as one.
    expect_cases({
        // ApiVersion: id and version_number required, only changelog takes null.
        {kVersion, R"({"id":"a","version_number":"1"})", "ok"},
        {kVersion, R"({"version_number":"1"})", "missing field `id`"},
        {kVersion, "{}", "missing field `id`"},
        {kVersion, R"({"id":"a"})", "missing field `version_number`"},
        {kVersion, R"({"id":"a","id":"b","version_number":"1"})", "duplicate field `id`"},
        {kVersion, R"({"id":"a","version_number":"1","changelog":null})", "ok"},
        {kVersion, R"({"id":"a","version_number":"1","changelog":7})",
         "invalid type: integer `7`, expected a string"},
        {kVersion, R"({"id":"a","version_number":"1","loaders":null})",
         "invalid type: null, expected a sequence"},
        {kVersion, R"({"id":"a","version_number":"1","game_versions":[null]})",
         "invalid type: null, expected a string"},
        {kVersion, R"({"id":null,"version_number":"1"})", "invalid type: null, expected a string"},
        {kVersion,
         R"({"id":"a","version_number":"1","version_type":"release","date_published":"x","downloads":5,"project":{"a":[{"b":[1,2]}]}})",
         "ok"},
        {kVersion, R"(["a"])", "invalid length 1, expected struct ApiVersion with 7 elements"},
        {kVersion, "[]", "invalid length 0, expected struct ApiVersion with 7 elements"},
        {kVersion, R"(["a","1"])", "ok"},
        {kVersion, R"(["a","1",[],[],[],[],null])", "ok"},
        {kVersion, R"(["a","1",[],[],[],[],null,1])", "trailing characters"},
        {kVersion, R"("a")", "invalid type: string \"a\", expected struct ApiVersion"},
        {kVersion, R"({"id":"a","version_number":"1"} )", "ok"},
        {kVersion, R"({"id":"a","version_number":"1"},)", "trailing characters"},
        {kVersion, R"({"id":"a","version_number":"1","x":)" + deep_array(100) + "}", "ok"},
        {kVersion, R"({"id":"a","version_number":"1","x":)" + std::string(100, '[') + "}",
         "expected value"},

        // ApiFile and ApiHashes.
        {kVersion, with_files("[]"), "ok"},
        {kVersion, with_files(R"([{"url":"u","filename":"f"}])"), "ok"},
        {kVersion, with_files(R"([{"url":"u"}])"), "missing field `filename`"},
        {kVersion, with_files(R"([{"url":"u","filename":"f","primary":null}])"),
         "invalid type: null, expected a boolean"},
        {kVersion, with_files(R"([{"url":"u","filename":"f","hashes":null}])"),
         "invalid type: null, expected struct ApiHashes"},
        {kVersion, with_files(R"([{"url":"u","filename":"f","hashes":"x"}])"),
         "invalid type: string \"x\", expected struct ApiHashes"},
        {kVersion, with_files(R"([{"url":"u","filename":"f","hashes":{"sha1":1}}])"),
         "invalid type: integer `1`, expected a string"},
        {kVersion, with_files(R"([{"url":"u","filename":"f","hashes":{"sha1":"a","sha1":"b"}}])"),
         "duplicate field `sha1`"},
        {kVersion, with_files(R"([{"url":"u","filename":"f","hashes":[null,"s",1]}])"),
         "trailing characters"},
        {kVersion, with_files(R"([["u"]])"),
         "invalid length 1, expected struct ApiFile with 4 elements"},
        {kVersion, with_files(R"([["u","f"]])"), "ok"},
        {kVersion, with_files(R"([{"url":"u","filename":"f"},{"url":"v"}])"),
         "missing field `filename`"},

        // ApiDep: every key optional.
        {kVersion, with_deps("[{}]"), "ok"},
        {kVersion, with_deps("[[]]"), "ok"},
        {kVersion, with_deps(R"([{"dependency_type":null}])"),
         "invalid type: null, expected a string"},
        {kVersion, with_deps(R"([{"project_id":null,"version_id":null,"file_name":"x"}])"), "ok"},
        {kVersion, with_deps(R"([[null,null,"required","x"]])"), "trailing characters"},
        {kVersion, with_deps(R"([5])"), "invalid type: integer `5`, expected struct ApiDep"},

        // A version list fails as a whole.
        {kVersions, "[]", "ok"},
        {kVersions, R"([{"id":"a","version_number":"1"},{"id":"b"}])",
         "missing field `version_number`"},
        {kVersions, R"({"id":"a","version_number":"1"})", "invalid type: map, expected a sequence"},

        // TeamMember and TeamUser.
        {kMembers,
         R"([{"role":"Owner","user":{"username":"alice","avatar_url":"x"},"team_id":"t"}])", "ok"},
        {kMembers, R"([{"user":{}}])", "ok"},
        {kMembers, R"([{"role":"Owner"}])", "missing field `user`"},
        {kMembers, R"([{"role":"Owner","user":{"username":"a"}},{"role":"Dev"}])",
         "missing field `user`"},
        {kMembers, R"([{"user":{"username":"a","username":"b"}}])", "duplicate field `username`"},
        {kMembers, R"([{"user":{"username":null}}])", "invalid type: null, expected a string"},
        {kMembers, R"([{"user":null}])", "invalid type: null, expected struct TeamUser"},
        {kMembers, R"([{"user":[]}])", "ok"},
        {kMembers, R"([{"user":["a","b"]}])", "trailing characters"},
        {kMembers, "[[]]", "invalid length 0, expected struct TeamMember with 2 elements"},
        {kMembers, R"([["Owner"]])",
         "invalid length 1, expected struct TeamMember with 2 elements"},
        {kMembers, R"([["Owner",["alice"]]])", "ok"},

        // HashVersion: both keys optional.
        {kHashes, R"({"abc":{},"def":{"id":"v","project_id":"p","files":[]}})", "ok"},
        {kHashes, R"({"abc":{"id":null}})", "invalid type: null, expected a string"},
        {kHashes, R"({"abc":{"id":"a","id":"b"}})", "duplicate field `id`"},
        {kHashes, R"({"abc":["v","p","x"]})", "trailing characters"},

        // The search answer.
        {kSearch, R"({"hits":[],"offset":0,"limit":10,"total_hits":0})", "ok"},
        {kSearch, R"({"offset":0})", "missing field `hits`"},
        {kSearch, R"({"hits":null})", "invalid type: null, expected a sequence"},
        {kSearch, R"({"hits":[{"project_id":"p","title":"t"},{"title":"u"}]})",
         "missing field `project_id`"},
        {kSearch, "[]", "invalid length 0, expected struct SearchResponse with 1 element"},
        {kSearch, "[[]]", "ok"},

        // Tags.
        {kCategories,
         R"([{"name":"magic","project_type":"mod","icon":"<svg/>","header":"categories"}])", "ok"},
        {kCategories, R"([{"name":"magic","project_type":"mod"}])", "ok"},
        {kCategories, R"([{"name":"magic","project_type":"mod","icon":null}])",
         "invalid type: null, expected a string"},
        {kCategories, R"([{"name":"magic"}])", "missing field `project_type`"},
        {kCategories, R"([["magic"]])",
         "invalid length 1, expected struct ApiCategoryTag with 3 elements"},
        {kLoaders,
         R"([{"name":"fabric","supported_project_types":["mod"],"icon":"x"},{"name":"forge"}])",
         "ok"},
        {kLoaders, R"([{"supported_project_types":[]}])", "missing field `name`"},
        {kLoaders, "[[]]", "invalid length 0, expected struct ApiLoaderTag with 2 elements"},
        {kGameVersions,
         R"([{"version":"1.20.1","version_type":"release","date":"x","major":true}])", "ok"},
        {kGameVersions, R"([{"version":"1.20.1","version_type":"release"},{"version":"23w13a"}])",
         "missing field `version_type`"},
        {kGameVersions, R"([["1.20.1"]])",
         "invalid length 1, expected struct ApiGameVersionTag with 2 elements"},
    });
}

// Fields fall back in two ways that callers see differently: the optional ones become nullopt, and
// plain texts become "", which looks the same as an empty text in the answer.
TEST(ModrinthRecords, AbsentKeysTakeTheirDefaults) {
    // The four files differ in how much they give: the required keys alone, primary with one hash,
    // a hash that is null, and the array form with sha512 in the first place of its hashes.
    auto version = deserialize_ApiVersion(
        R"({"id":"a","version_number":"1","changelog":null,"files":[)"
        R"({"url":"u1","filename":"f1"},)"
        R"({"url":"u2","filename":"f2","primary":true,"hashes":{"sha1":"s"}},)"
        R"({"url":"u3","filename":"f3","hashes":{"sha512":null}},)"
        R"(["u4","f4",false,["x"]]],)"
        R"("dependencies":[{},{"project_id":"p","dependency_type":"required"}]})");
    // The test stops here on a failed read, since the lines below dereference the result.
    ASSERT_TRUE(version) << version.error().to_string();
    EXPECT_EQ(version->id, "a");
    EXPECT_TRUE(version->game_versions.empty());
    EXPECT_TRUE(version->loaders.empty());
    EXPECT_FALSE(version->changelog);
    // The hashes are sha512, then sha1. Both have the same type, so swapping them would still
    // compile; u2 sets just sha1 and u4 just sha512, which would show a swap.
    const std::vector<ApiFile> files = {
        {"u1", "f1", false, {std::nullopt, std::nullopt}},
        {"u2", "f2", true, {std::nullopt, "s"}},
        {"u3", "f3", false, {std::nullopt, std::nullopt}},
        {"u4", "f4", false, {"x", std::nullopt}},
    };
    EXPECT_EQ(version->files, files);
    // The dependency {} stays in the list: its two ids are nullopt, but dependency_type is a plain
    // text and reads as "".
    const std::vector<ApiDep> deps = {{std::nullopt, std::nullopt, ""},
                                      {"p", std::nullopt, "required"}};
    EXPECT_EQ(version->dependencies, deps);

    // Two elements cover both required positions; the four lists and the changelog behind them
    // take their defaults.
    auto bare = deserialize_ApiVersion(R"(["a","1"])");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (ApiVersion{"a", "1", {}, {}, {}, {}, std::nullopt}));

    // The members leave out role, then the username through [], then the username through {}; the
    // last one is itself an array whose second position is an object.
    auto members = deserialize_TeamMembers(
        R"([{"user":{"username":"alice"}},{"role":"Dev","user":[]},["Owner",{}]])");
    ASSERT_TRUE(members);
    const std::vector<TeamMember> want_members = {{"", {"alice"}}, {"Dev", {""}}, {"Owner", {""}}};
    EXPECT_EQ(*members, want_members);

    // "b" comes before "a" in the text, but std::map orders by key, so the order of the answer is
    // lost. An entry {} is kept with empty id and project_id, so finding a key in the map does not
    // mean that it has a version id.
    auto hashes = deserialize_HashVersions(R"({"b":{},"a":{"id":"v","project_id":"p"}})");
    ASSERT_TRUE(hashes);
    const std::map<std::string, HashVersion> want_hashes = {{"a", {"v", "p"}}, {"b", {"", ""}}};
    EXPECT_EQ(*hashes, want_hashes);

    // The hit carries no source key, and reading fills in "modrinth". total_hits is an unknown key
    // and is skipped, even ahead of the required hits.
    auto search =
        deserialize_SearchResponse(R"({"total_hits":1,"hits":[{"project_id":"p","title":"t"}]})");
    ASSERT_TRUE(search);
    // The index below is not checked, so the size is asserted first.
    ASSERT_EQ(search->hits.size(), 1u);
    EXPECT_EQ(search->hits[0].source, "modrinth");

    // An absent icon gives "" and not nullopt, which goes with the table row that refuses null for
    // it.
    auto categories = deserialize_ApiCategoryTags(R"([{"name":"magic","project_type":"mod"}])");
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->at(0), (ApiCategoryTag{"magic", "mod", ""}));
    // Without supported_project_types the list is empty, the same as for [] in the answer.
    auto loaders = deserialize_ApiLoaderTags(R"([{"name":"forge"}])");
    ASSERT_TRUE(loaders);
    EXPECT_EQ(loaders->at(0), (ApiLoaderTag{"forge", {}}));
}

}  // namespace
}  // namespace modplatform::modrinth
