/*
 * Checks how CurseForge file records become ResolvedVersion values, and how the file list request
 * is built, ordered and failed. Loader numbers, the mapping of one file and CDN addresses are
 * tested by direct calls on tables or parsed JSON. The list tests go through a FakeCurseforge,
 * whose server holds answers by path and logs what it receives, so both the result and the traffic
 * are asserted. A client made without an argument reaches the /v1 paths, one made with an empty
 * key the /proxy paths.
 */
#include <gtest/gtest.h>

#include "fake_curseforge.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;
using test_kit::Pairs;
using testing::FakeCurseforge;
using testing::file_json;

// Reduces versions to their ids in list order, so an ordering check can compare plain strings.
std::vector<std::string> ids(const std::vector<ResolvedVersion>& versions) {
    std::vector<std::string> out;
    for (const auto& v : versions) out.push_back(v.version_id);
    return out;
}

TEST(CurseforgeFiles, LoaderTypeTable) {
    // Letter case is ignored but nothing is trimmed: "FORGE" gives 1 while "forge " gives none. An
    // unknown or empty name gives nullopt instead of a default number, and the list request relies
    // on that to leave modLoaderType out.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"forge", 1},
        {"Forge", 1},
        {"FORGE", 1},
        {"fabric", 4},
        {"Quilt", 5},
        {"NeoForge", 6},
        {" forge", std::nullopt},
        {"forge ", std::nullopt},
        {"liteloader", std::nullopt},
        {"vanilla", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(curseforge_mod_loader_type(name), type) << name;
}

TEST(CurseforgeFiles, MappingOfOneFile) {
    // One record gathers the edge cases: an empty display name, a null download address, loader
    // names mixed into gameVersions, two hashes with algo 1, and a dependency for each
    // relationType from 1 to 6.
    auto file = curseforge::deserialize_FileAnswer(R"({"data":{
        "id":2012,"modId":7,"displayName":"","fileName":"My Mod 1.2.jar","downloadUrl":null,
        "gameVersions":["1.20.1","Forge","NeoForge","Client","Java 17",""],
        "hashes":[{"value":"AA22","algo":2},{"value":"Bb11","algo":1},{"value":"cc","algo":1}],
        "dependencies":[{"modId":10,"relationType":3},{"modId":11,"relationType":2},
                        {"modId":12,"relationType":1},{"modId":13,"relationType":4},
                        {"modId":14,"relationType":5},{"modId":15,"relationType":6},
                        {"modId":0,"relationType":3}]}})");
    ASSERT_TRUE(file) << file.error().to_string();
    const auto v = curseforge_file_to_resolved("https://cdn.test", std::move(file->data));
    EXPECT_EQ(v.version_id, "2012");
    EXPECT_EQ(v.version_number, "My Mod 1.2.jar");  // no display name: the file name
    EXPECT_EQ(v.filename, "My Mod 1.2.jar");
    // The id is split by a thousand: 2012 / 1000 = 2 and 2012 % 1000 = 12 name the two folders.
    // The spaces of the file name are percent-encoded.
    EXPECT_EQ(v.url, "https://cdn.test/files/2/12/My%20Mod%201.2.jar");
    EXPECT_TRUE(v.manual_only);
    EXPECT_EQ(v.sha512, std::nullopt);
    // Only hashes with algo 1 fill sha1. The first of the two, "Bb11", wins over "cc" and keeps
    // its letter case; the algo 2 hash before it is passed over.
    EXPECT_EQ(v.sha1, "Bb11");
    // Loader names leave gameVersions and arrive lower-cased in loaders. The other values keep
    // their order, "Client" and the empty string included.
    EXPECT_EQ(v.game_versions, (std::vector<std::string>{"1.20.1", "Client", "Java 17", ""}));
    EXPECT_EQ(v.loaders, (std::vector<std::string>{"forge", "neoforge"}));
    // Relation type 3 becomes a required dependency and type 2 an optional one; 1, 4, 5 and 6 are
    // dropped. The entry with modId 0 is dropped too, although its type is 3.
    EXPECT_EQ(v.dependencies,
              (std::vector<VersionDep>{{"10", std::nullopt, true}, {"11", std::nullopt, false}}));
}

TEST(CurseforgeFiles, DownloadAddressDecidesManualOnly) {
    struct Case {
        std::optional<std::string> download_url;
        std::string url;
        bool manual_only;
    };
    // An empty address counts as a missing one: both fall back to the built CDN address and set
    // manual_only, so url is filled in every row.
    const std::vector<Case> cases = {
        {"https://edge.test/a.jar", "https://edge.test/a.jar", false},
        {"", "https://cdn.test/files/0/999/a.jar", true},
        {std::nullopt, "https://cdn.test/files/0/999/a.jar", true},
    };
    for (const auto& c : cases) {
        curseforge::ApiFile file;
        file.id = 999;
        file.display_name = "Release 1";
        file.file_name = "a.jar";
        file.download_url = c.download_url;
        // The only hash has algo 2, so sha1 must stay empty below.
        file.hashes = {{"ff", 2}};
        const auto v = curseforge_file_to_resolved("https://cdn.test", file);
        EXPECT_EQ(v.url, c.url);
        EXPECT_EQ(v.manual_only, c.manual_only);
        EXPECT_EQ(v.version_number, "Release 1");
        EXPECT_EQ(v.sha1, std::nullopt);
    }
}

TEST(CurseforgeFiles, CdnAddressTable) {
    struct Case {
        std::int64_t id;
        std::string name;
        std::string path;
    };
    // The folders are id / 1000 and id % 1000 without zero padding: 1000 gives 1/0 and 3456789
    // gives 3456/789. In the name, letters, digits and "-._~" stay as they are and the other bytes
    // are percent-encoded one by one, so "é" becomes two escapes and a slash cannot open a further
    // folder.
    const std::vector<Case> cases = {
        {2012, "My Mod 1.2.jar", "/files/2/12/My%20Mod%201.2.jar"},
        {999, "a.jar", "/files/0/999/a.jar"},
        {1000, "a.jar", "/files/1/0/a.jar"},
        {3456789, "b.jar", "/files/3456/789/b.jar"},
        {5, "a+b[1].jar", "/files/0/5/a%2Bb%5B1%5D.jar"},
        {5, "\xC3\xA9t\xC3\xA9.zip", "/files/0/5/%C3%A9t%C3%A9.zip"},
        {5, "-._~AZaz09", "/files/0/5/-._~AZaz09"},
        {5, "a/b?c#d%", "/files/0/5/a%2Fb%3Fc%23d%25"},
        // Kept one file name inside the id's folder.
        {5, "..", "/files/0/5/%2E%2E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(curseforge_cdn_url("https://cdn.test", c.id, c.name), "https://cdn.test" + c.path)
            << c.name;
    }
}

TEST(CurseforgeFiles, ListSendsItsPairsInOrder) {
    struct Case {
        std::string game_version;
        std::optional<std::string> loader;
        Pairs query;
    };
    // The expected order is pageSize, gameVersion, modLoaderType. An empty version or a loader
    // without a number leaves its pair out instead of sending an empty one: " forge" is not
    // trimmed, so its row has no modLoaderType, while the space inside "1.19 pre" is kept.
    const std::vector<Case> cases = {
        {"1.20.1",
         "Fabric",
         {{"pageSize", "50"}, {"gameVersion", "1.20.1"}, {"modLoaderType", "4"}}},
        {"", std::nullopt, {{"pageSize", "50"}}},
        {"", "NEOFORGE", {{"pageSize", "50"}, {"modLoaderType", "6"}}},
        {"1.19 pre", " forge", {{"pageSize", "50"}, {"gameVersion", "1.19 pre"}}},
        {"", "liteloader", {{"pageSize", "50"}}},
    };
    for (const auto& c : cases) {
        // A fresh fake for each case keeps the log at the single request that is counted below.
        FakeCurseforge fake;
        fake.server.answer("/v1/mods/238222/files", Answer::json(R"({"data":[]})"));
        auto files = curseforge_list_files(fake.client(), "238222", c.game_version, c.loader);
        ASSERT_TRUE(files) << files.error().message();
        EXPECT_TRUE(files->empty());
        const auto seen = fake.server.requests_to("/v1/mods/238222/files");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].query, c.query) << c.game_version;
    }
}

TEST(CurseforgeFiles, ListIsOrderedByIdTextDescending) {
    struct Case {
        std::vector<std::int64_t> sent;
        std::vector<std::string> listed;
    };
    // Ids compare as text, not as numbers. With 100 and 99 the descending order is "99", "100",
    // because '9' sorts after '1'.
    const std::vector<Case> cases = {
        {{501, 499, 510}, {"510", "501", "499"}},
        {{100, 99}, {"99", "100"}},
    };
    for (const auto& c : cases) {
        FakeCurseforge fake;
        std::string body = R"({"data":[)";
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            body += (i ? "," : "") + file_json(c.sent[i], "f" + std::to_string(c.sent[i]) + ".jar");
        }
        fake.server.answer("/proxy/mods/7/files", Answer::json(body + "]}"));
        auto files = curseforge_list_files(fake.client(""), "7", "", std::nullopt);
        ASSERT_TRUE(files) << files.error().message();
        EXPECT_EQ(ids(*files), c.listed);
        // The file name must have moved along with its id, which shows that whole records were
        // sorted.
        EXPECT_EQ((*files)[0].filename, "f" + c.listed[0] + ".jar");
    }
}

TEST(CurseforgeFiles, ListFailuresPassThrough) {
    FakeCurseforge fake;
    // The server has no answer for this path and replies 404. The error text names the address
    // without the pageSize query.
    auto missing = curseforge_list_files(fake.client(), "7", "", std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text(),
              "curseforge " + fake.api() + "/mods/7/files -> 404 Not Found");

    // The second element has only an id. One undecodable file fails the whole list; it is not
    // skipped.
    fake.server.answer("/v1/mods/8/files",
                       Answer::json(R"({"data":[)" + file_json(1) + R"(,{"id":2}]})"));
    auto broken = curseforge_list_files(fake.client(), "8", "", std::nullopt);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().text(), "error decoding response body");

    // The log is emptied first, so the check below proves that ".." is refused before anything is
    // sent.
    fake.server.clear_log();
    auto dots = curseforge_list_files(fake.client(), "..", "", std::nullopt);
    ASSERT_FALSE(dots);
    EXPECT_EQ(dots.error().text(), "'..' cannot stand in an address");
    EXPECT_TRUE(fake.server.requests().empty());

    // Any other id text reaches no other path: it is one encoded segment.
    fake.server.answer("/v1/mods/a/b?c/files", Answer::json(R"({"data":[]})"));
    // The server matches the decoded path, so the question mark inside the id starts no query and
    // pageSize is the only pair seen.
    EXPECT_TRUE(curseforge_list_files(fake.client(), "a/b?c", "", std::nullopt));
    ASSERT_EQ(fake.server.requests().size(), 1u);
    EXPECT_EQ(fake.server.requests()[0].query, (Pairs{{"pageSize", "50"}}));
}

}  // namespace
}  // namespace modplatform
