/*
 * Checks how versions and projects are fetched, mapped, listed and cached, together with the
 * string cache. The network tests script a FakeModrinth, call the function under test, and compare
 * its result with what the server saw and what lies in the cache folder. The mapping tests call
 * modrinth_version_to_resolved directly and need no server. The request counts carry much of the
 * meaning: resolving a version retries, while version lists and projects are asked for once per
 * call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_modrinth.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;
using test_kit::Pairs;
using testing::api_version_json;
using ::testing::ElementsAre;
using testing::FakeModrinth;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The values differ from those api_version_json makes up, so a result equal to this one can only
// have come from the planted entry.
ResolvedVersion cached_version() {
    ResolvedVersion v;
    v.version_id = "abc";
    v.version_number = "2.0";
    v.filename = "cached.jar";
    v.url = "https://cdn.example/cached.jar";
    v.sha1 = "00ff";
    v.dependencies = {VersionDep{"P", std::nullopt, true}};
    return v;
}

// Resolution ---------------------------------------------------------------------------------

TEST(ModrinthResolve, ACachedEntryAnswersWithoutARequest) {
    FakeModrinth fake;
    // The entry is planted under the key with its "ver-" prefix, the one modrinth_resolve_version
    // reads. No answer is scripted, so falling through to the network could not succeed.
    test_kit::write_file(fake.cache_file("ver-abc"), serialize_ResolvedVersion(cached_version()));
    auto result = modrinth_resolve_version(fake.client, "abc");
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, cached_version());
    EXPECT_THAT(fake.server.requests(), IsEmpty());
}

TEST(ModrinthResolve, ABrokenEntryIsFetchedAgainAndReplaced) {
    FakeModrinth fake;
    // Valid JSON up to the point where it breaks off, like an entry whose writing was interrupted.
    // It has to count as a miss and not as an error.
    test_kit::write_file(fake.cache_file("ver-abc"), "{\"version_id\":\"abc\",");
    fake.server.answer("/v2/version/abc", Answer::json(api_version_json("abc", {{"a.jar", true}})));
    auto result = modrinth_resolve_version(fake.client, "abc");
    ASSERT_TRUE(result) << result.error().message();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->filename, "a.jar");
    EXPECT_EQ(fake.server.count("/v2/version/abc"), 1);
    // The broken text is gone: the entry now holds the serialized form of the very result that was
    // returned.
    EXPECT_EQ(test_kit::contents(fake.cache_file("ver-abc")), serialize_ResolvedVersion(**result));
}

TEST(ModrinthResolve, BusyAnswersAreRetriedThenTheVersionIsCached) {
    FakeModrinth fake;
    // The three 502 answers use up the pauses and the fourth attempt succeeds. The earlier
    // failures must not show in the result or keep it out of the cache.
    fake.server.script(
        "/v2/version/abc",
        {Answer::status_only(502), Answer::status_only(502), Answer::status_only(502),
         Answer::json(api_version_json("abc", {{"a.jar", true}}))});
    auto result = modrinth_resolve_version(fake.client, "abc");
    ASSERT_TRUE(result) << result.error().message();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(fake.server.count("/v2/version/abc"), 4);
    EXPECT_THAT(fake.waits(), ElementsAre(500, 1000, 1500));
    EXPECT_EQ(test_kit::contents(fake.cache_file("ver-abc")), serialize_ResolvedVersion(**result));
}

// Runs each script to its failure and checks four things: the error text, the number of requests,
// one wait fewer than requests, and an empty cache folder.
TEST(ModrinthResolve, FailuresAndTheirRetries) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::string text;  // "{base}" stands for the server's address
        int requests;
        bool client_words = false;  // the text only begins so: the rest is the client's
    };
    // Five bytes are sent where 100 are announced, so the transfer itself fails, before the broken
    // JSON could matter.
    Answer cut = Answer::json("{\"id\"");
    cut.framing = Answer::Framing::CutShort;
    cut.announced = 100;
    // The last answer of a script is repeated once the script runs out, so {503, cut} serves one
    // 503 and then three cut bodies. A 404 or 410 and an undecodable body end the call at once,
    // which is why their request counts stay at 1 or 2.
    const std::vector<Case> cases = {
        {"not found", {Answer::status_only(404)}, "version -> 404 Not Found", 1},
        // Once the attempts are used up, the last one's failure is the answer.
        {"busy four times",
         {Answer::status_only(502), Answer::status_only(502), Answer::status_only(502),
          Answer::status_only(502)},
         "version -> 502 Bad Gateway",
         4},
        {"cut short, then busy",
         {cut, cut, cut, Answer::status_only(502)},
         "version -> 502 Bad Gateway",
         4},
        {"busy, then cut short until the attempts run out",
         {Answer::status_only(503), cut},
         "GET {base}/v2/version/abc: ",
         4,
         true},
        {"busy, then not found",
         {Answer::status_only(429), Answer::status_only(410)},
         "version -> 410 Gone",
         2},
        {"a body that is not a version",
         {Answer::json("{\"id\":\"abc\"}")},
         "error decoding response body",
         1},
        {"a body with trailing bytes",
         {Answer::json(api_version_json("abc", {}) + " x")},
         "error decoding response body",
         1},
    };
    for (const auto& c : cases) {
        // A new fake per case keeps the counts, the waits and the cache folder from carrying over.
        FakeModrinth fake;
        fake.server.script("/v2/version/abc", c.answers);
        auto result = modrinth_resolve_version(fake.client, "abc");
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind(), PackwizError::Kind::Network) << c.name;
        std::string want = c.text;
        // The server's address is known only once it has started, so the placeholder, six
        // characters long, is filled in here.
        if (auto at = want.find("{base}"); at != std::string::npos)
            want.replace(at, 6, fake.server.base());
        if (c.client_words) {
            EXPECT_THAT(result.error().text(), StartsWith(want)) << c.name;
        } else {
            EXPECT_EQ(result.error().text(), want) << c.name;
        }
        EXPECT_EQ(fake.server.count("/v2/version/abc"), c.requests) << c.name;
        EXPECT_EQ(fake.waits().size(), static_cast<std::size_t>(c.requests - 1)) << c.name;
        EXPECT_THAT(fake.files(), IsEmpty()) << c.name;
    }
}

TEST(ModrinthResolve, AVersionWithoutFilesIsNothingAndNotCached) {
    FakeModrinth fake;
    fake.server.answer("/v2/version/abc", Answer::json(api_version_json("abc", {})));
    auto result = modrinth_resolve_version(fake.client, "abc");
    ASSERT_TRUE(result) << result.error().message();
    // Two layers: the outer result is a success, and the optional inside it is empty. A caller has
    // to test both before using the version.
    EXPECT_FALSE(result->has_value());
    EXPECT_THAT(fake.files(), IsEmpty());
}

TEST(ModrinthResolve, IdsAreOnePathSegment) {
    FakeModrinth fake;
    // The question mark must travel percent-encoded. Sent bare, it would end the path at
    // /v2/version/a and turn b into a query, so the empty query below is part of the proof.
    fake.server.answer("/v2/version/a?b", Answer::json(api_version_json("a?b", {{"q.jar", true}})));
    auto odd = modrinth_resolve_version(fake.client, "a?b");
    ASSERT_TRUE(odd) << odd.error().message();
    ASSERT_TRUE(odd->has_value());
    EXPECT_EQ((*odd)->version_id, "a?b");
    ASSERT_EQ(fake.server.requests().size(), 1u);
    EXPECT_THAT(fake.server.requests()[0].query, IsEmpty());

    // Encoding does not help with "..", because dots are ordinary path characters, so the id is
    // refused. The request count stays at 1 and shows that nothing was sent.
    auto dots = modrinth_resolve_version(fake.client, "..");
    ASSERT_FALSE(dots);
    EXPECT_EQ(dots.error().text(), "'..' cannot stand in an address");
    EXPECT_EQ(fake.server.requests().size(), 1u);
}

// Mapping ------------------------------------------------------------------------------------

modrinth::ApiFile file(std::string name, bool primary) {
    // The sha512 stays unset, so the tests can check that an absent hash is still absent after the
    // mapping.
    modrinth::ApiFile f;
    f.url = "https://cdn.example/" + name;
    f.filename = name;
    f.primary = primary;
    f.hashes.sha1 = "sha1-" + name;
    return f;
}

TEST(ModrinthVersionToResolved, ChoosesThePrimaryFileElseTheFirst) {
    struct Case {
        std::vector<modrinth::ApiFile> files;
        std::optional<std::string> chosen;
    };
    // The first primary file wins over an earlier ordinary one, so A and B with B primary gives B.
    // Without a primary the first file is taken, and with two primaries the earlier one. No files
    // means no version at all.
    const std::vector<Case> cases = {
        {{file("A", false), file("B", true)}, "B"},
        {{file("A", false), file("B", false)}, "A"},
        {{file("A", true), file("B", true)}, "A"},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        modrinth::ApiVersion version;
        version.id = "v1";
        version.version_number = "1.0";
        version.files = c.files;
        auto resolved = modrinth_version_to_resolved(version);
        // Stops the test on a mismatch, so the lines below can dereference both optionals once the
        // empty case has been skipped.
        ASSERT_EQ(resolved.has_value(), c.chosen.has_value());
        if (!resolved) continue;
        EXPECT_EQ(resolved->filename, *c.chosen);
        // The address and the hash are checked along with the name, so parts of two different
        // files cannot be mixed in one result.
        EXPECT_EQ(resolved->url, "https://cdn.example/" + *c.chosen);
        EXPECT_EQ(resolved->sha1, "sha1-" + *c.chosen);
        EXPECT_EQ(resolved->sha512, std::nullopt);
    }
}

TEST(ModrinthVersionToResolved, CopiesTheVersionAndKeepsDependenciesThatNameAnId) {
    modrinth::ApiVersion version;
    version.id = "v1";
    version.version_number = "1.2.3";
    version.game_versions = {"1.20.1", "1.20"};
    version.loaders = {"fabric", "quilt"};
    version.files = {file("A", true)};
    version.files[0].hashes.sha512 = "sha512-A";
    version.changelog = "not carried";
    // The first two values are the ids, the third is the kind. Only "required" becomes true; the
    // others become false, "incompatible" included. The third entry names neither id and is
    // dropped, so four dependencies become three.
    version.dependencies = {
        modrinth::ApiDep{"P", std::nullopt, "required"},
        modrinth::ApiDep{std::nullopt, "V", "optional"},
        modrinth::ApiDep{std::nullopt, std::nullopt, "embedded"},
        modrinth::ApiDep{"Q", "W", "incompatible"},
    };
    ResolvedVersion expected;
    expected.version_id = "v1";
    expected.version_number = "1.2.3";
    expected.filename = "A";
    expected.url = "https://cdn.example/A";
    expected.sha512 = "sha512-A";
    expected.sha1 = "sha1-A";
    expected.game_versions = {"1.20.1", "1.20"};
    expected.loaders = {"fabric", "quilt"};
    expected.dependencies = {VersionDep{"P", std::nullopt, true},
                             VersionDep{std::nullopt, "V", false}, VersionDep{"Q", "W", false}};
    // Comparing whole objects also covers the order of the game versions, loaders and
    // dependencies, which has to be the order of the answer.
    EXPECT_EQ(modrinth_version_to_resolved(version), expected);
}

// Version lists ------------------------------------------------------------------------------

TEST(ModrinthProjectVersions, SendsTheFiltersAsJsonArraysInOrder) {
    FakeModrinth fake;
    const std::string path = "/v2/project/sodium/version";
    // The version without files stands in the middle, so dropping it must close the gap without
    // disturbing its neighbours. The file of v0 is not primary and still counts.
    fake.server.answer(path, Answer::json("[" + api_version_json("v2", {{"b.jar", true}}) + "," +
                                          api_version_json("v1", {}) + "," +
                                          api_version_json("v0", {{"a.jar", false}}) + "]"));

    auto plain = modrinth_project_versions(fake.client, "sodium", "1.20.1", std::nullopt);
    ASSERT_TRUE(plain) << plain.error().message();
    // The version without files is dropped; the answer's order is kept.
    ASSERT_EQ(plain->size(), 2u);
    EXPECT_EQ((*plain)[0].version_id, "v2");
    EXPECT_EQ((*plain)[1].version_id, "v0");

    auto with_loader = modrinth_project_versions(fake.client, "sodium", "1.20.1", "fabric");
    ASSERT_TRUE(with_loader) << with_loader.error().message();

    auto all = modrinth_all_versions(fake.client, "sodium");
    ASSERT_TRUE(all) << all.error().message();
    // The two calls differ only in the query they send; the server gives the same answer to both,
    // so the mapped lists must match.
    EXPECT_EQ(*all, *plain);

    const auto seen = fake.server.requests_to(path);
    ASSERT_EQ(seen.size(), 3u);
    // Even a single value is sent as a JSON array, and without a loader the loaders parameter is
    // left out instead of being sent empty.
    EXPECT_EQ(seen[0].query, (Pairs{{"game_versions", "[\"1.20.1\"]"}}));
    EXPECT_EQ(seen[1].query,
              (Pairs{{"game_versions", "[\"1.20.1\"]"}, {"loaders", "[\"fabric\"]"}}));
    EXPECT_THAT(seen[2].query, IsEmpty());
    // Lists are not cached: three calls made three requests and left no file.
    EXPECT_THAT(fake.files(), IsEmpty());
}

// The 503 would be retried when resolving a version, but here it is final like the 404.
TEST(ModrinthProjectVersions, FailuresAreNotRetried) {
    struct Case {
        Answer answer;
        std::string text;
    };
    // The third answer is one object where a list is expected. The fourth is a list whose element
    // has no id, and that one element fails the whole answer instead of being skipped.
    const std::vector<Case> cases = {
        {Answer::status_only(404), "versions -> 404 Not Found"},
        {Answer::status_only(503), "versions -> 503 Service Unavailable"},
        {Answer::json("{\"id\":\"v\"}"), "error decoding response body"},
        {Answer::json("[{\"version_number\":\"1\"}]"), "error decoding response body"},
    };
    for (const auto& c : cases) {
        FakeModrinth fake;
        fake.server.answer("/v2/project/p/version", c.answer);
        auto listed = modrinth_project_versions(fake.client, "p", "1.20.1", std::nullopt);
        auto all = modrinth_all_versions(fake.client, "p");
        ASSERT_FALSE(listed) << c.text;
        ASSERT_FALSE(all) << c.text;
        EXPECT_EQ(listed.error().text(), c.text);
        EXPECT_EQ(all.error().text(), c.text);
        // Two functions were called once each, so a count of 2 means one request per call.
        EXPECT_EQ(fake.server.count("/v2/project/p/version"), 2) << c.text;
        EXPECT_THAT(fake.waits(), IsEmpty());
    }
}

// The decoder needs no server: it takes a finished response and reports a failure as plain text,
// which modrinth_resolve_version wraps as a network error.
TEST(ModrinthVersionResponse, ReadsOneVersionOrGivesTheDecodingText) {
    platform::HttpResponse response;
    response.status = 200;
    response.body = api_version_json("v9", {{"z.jar", true}});
    auto version = modrinth_version_response(response);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->id, "v9");
    ASSERT_EQ(version->files.size(), 1u);
    response.body = "not json";
    auto broken = modrinth_version_response(response);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "error decoding response body");
}

// Projects -----------------------------------------------------------------------------------

constexpr std::string_view kProjectAnswer =
    R"({"id":"AANobbMI","slug":"sodium","title":"Sodium","description":"fast","body":"long",)"
    R"("icon_url":null,"downloads":12,"team":"x","versions":["a"]})";

// The answer holds a null icon_url and fields such as team and versions; neither may stop the
// project from being read.
TEST(ModrinthProject, IsFetchedOnceThenServedFromTheCache) {
    FakeModrinth fake;
    fake.server.answer("/v2/project/sodium", Answer::json(std::string(kProjectAnswer)));
    auto first = modrinth_project(fake.client, "sodium");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "AANobbMI");
    EXPECT_EQ(first->downloads, 12u);
    // The cached text is the serialized project and not the body as received, so a later read goes
    // through the same type.
    EXPECT_EQ(test_kit::contents(fake.cache_file("sodium")), serialize_ModrinthProject(*first));
    auto second = modrinth_project(fake.client, "sodium");
    EXPECT_EQ(second, first);
    // Two calls and one request: the second result came from the entry written by the first.
    EXPECT_EQ(fake.server.count("/v2/project/sodium"), 1);
}

// Covers a missing project, a server error, an object without an id and a body of the wrong shape.
// The 500 is not retried either, as the count of 1 shows.
TEST(ModrinthProject, AnyFailureGivesNothingAndCachesNothing) {
    const std::vector<Answer> answers = {Answer::status_only(404), Answer::status_only(500),
                                         Answer::json("{\"slug\":\"no id\"}"), Answer::json("[]")};
    for (const auto& answer : answers) {
        FakeModrinth fake;
        fake.server.answer("/v2/project/sodium", answer);
        EXPECT_EQ(modrinth_project(fake.client, "sodium"), std::nullopt) << answer.status;
        EXPECT_EQ(fake.server.count("/v2/project/sodium"), 1);
        EXPECT_THAT(fake.files(), IsEmpty());
    }
    FakeModrinth fake;
    // The id is refused before an address is built, so the caller sees the same empty result
    // without a request.
    EXPECT_EQ(modrinth_project(fake.client, ".."), std::nullopt);
    EXPECT_THAT(fake.server.requests(), IsEmpty());
}

TEST(ModrinthProject, AKeyWithASeparatorIsFetchedButNeverCached) {
    FakeModrinth fake;
    // Where a careless join would look: cache/a/b.v2.json.
    test_kit::write_file(fake.client.cache_dir / "a" / "b.v2.json",
                         R"({"id":"planted","title":"from the cache"})");
    // The server decodes the path segment, %2F included.
    fake.server.answer("/v2/project/a/b", Answer::json(std::string(kProjectAnswer)));
    // Asking twice tells the two halves apart: the first call shows that the planted entry is not
    // read, the second that the fetched project was not stored. The count of 2 and the single file
    // left on disk confirm it.
    for (int i = 0; i < 2; ++i) {
        auto project = modrinth_project(fake.client, "a/b");
        ASSERT_TRUE(project);
        EXPECT_EQ(project->id, "AANobbMI");
    }
    EXPECT_EQ(fake.server.count("/v2/project/a/b"), 2);
    EXPECT_THAT(fake.files(), ElementsAre("shared/modrinth-cache/a/b.v2.json"));
}

// The string cache ---------------------------------------------------------------------------

TEST(ModrinthStringCache, HoldsOneJsonStringPerKey) {
    FakeModrinth fake;
    // The folder does not exist yet, so the first read also covers a missing folder; it gives
    // nothing instead of an error.
    const auto& dir = fake.client.cache_dir;
    EXPECT_EQ(modrinth_cache_read_string(dir, "author-x"), std::nullopt);

    modrinth_cache_write_string(dir, "author-x", "Jane \"J\" Doe\n\\");
    // The file holds one JSON string with the quotes, the line break and the backslash escaped,
    // and nothing around it.
    EXPECT_EQ(test_kit::contents(fake.cache_file("author-x")), R"("Jane \"J\" Doe\n\\")");
    EXPECT_EQ(modrinth_cache_read_string(dir, "author-x"), "Jane \"J\" Doe\n\\");

    test_kit::write_file(fake.cache_file("escaped"), " \"caf\\u00e9 \\t\" \n");
    EXPECT_EQ(modrinth_cache_read_string(dir, "escaped"), "caf\xc3\xa9 \t");
    // An object, two strings in a row, a number, an unterminated string and an empty file: each
    // one reads as absent and not as partial text.
    for (const char* other : {R"({"name":"x"})", "\"a\" \"b\"", "12", "\"unterminated", ""}) {
        test_kit::write_file(fake.cache_file("other"), other);
        EXPECT_EQ(modrinth_cache_read_string(dir, "other"), std::nullopt) << other;
    }

    // Neither key is used as a file name. The write returns nothing, so the only trace of the
    // refusal is that the listing holds just the three earlier entries.
    modrinth_cache_write_string(dir, "a/b", "x");
    modrinth_cache_write_string(dir, "..", "x");
    EXPECT_THAT(fake.files(), ElementsAre("shared/modrinth-cache/author-x.v2.json",
                                          "shared/modrinth-cache/escaped.v2.json",
                                          "shared/modrinth-cache/other.v2.json"));
}

}  // namespace
}  // namespace modplatform
