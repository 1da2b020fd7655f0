/*
 * Covers curseforge_resolve_file, which looks for a cache entry named after the project and file
 * ids and, when there is none it can read, requests the file, maps it and writes the entry. The
 * tests plant entries on disk and answers on the fake server, then compare the result, the entry's
 * text and the number of requests. A successful fetch is stored if its key is a plain file name
 * and the place is free. A failed fetch leaves the disk as it was.
 */
#include <gtest/gtest.h>

#include "fake_curseforge.hpp"

namespace modplatform {
namespace {

using std::chrono::milliseconds;
using test_kit::Answer;
using testing::FakeCurseforge;
using testing::file_json;

// The key joins both ids, as in "f-7-77", and the cache adds the same ending to it.
std::filesystem::path entry(const FakeCurseforge& fake, const std::string& key) {
    return fake.cache_dir / (key + ".v1.json");
}

// Carries the version number "cached", which differs from the "v77" of the server's record, so a
// result shows where it came from.
ResolvedVersion stored_version() {
    ResolvedVersion v;
    v.version_id = "77";
    v.version_number = "cached";
    v.filename = "c.jar";
    v.url = "https://files.example/c.jar";
    return v;
}

TEST(CurseforgeResolve, FetchesOnceAndStores) {
    FakeCurseforge fake;
    fake.server.answer("/v1/mods/7/files/77", Answer::json(R"({"data":)" + file_json(77) + "}"));
    // Confirms that the folder is missing beforehand, so the write that follows must create it.
    ASSERT_FALSE(std::filesystem::exists(fake.cache_dir));
    auto version = curseforge_resolve_file(fake.client(), "7", "77");
    ASSERT_TRUE(version) << version.error().message();
    EXPECT_EQ(version->version_id, "77");
    EXPECT_EQ(version->url, "https://files.example/77");
    // The folder is made, parents included, and holds the compact record.
    EXPECT_EQ(test_kit::contents(entry(fake, "f-7-77")), serialize_ResolvedVersion(*version));

    // These keys lead to different base addresses, yet one entry serves them all, because its name
    // holds only the two ids.
    for (const std::string key : {"key-1", "", "  "}) {
        auto again = curseforge_resolve_file(fake.client(key), "7", "77");
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *version);
    }
    // The log was not cleared, so this one request is the fetch at the start of the test.
    EXPECT_EQ(fake.server.requests().size(), 1u);
}

TEST(CurseforgeResolve, ValidEntryIsUsedWithoutRequest) {
    FakeCurseforge fake;
    // No server answer is set, so the call can succeed only by reading this entry.
    curseforge_cache_write_resolved(fake.cache_dir, "f-7-77", stored_version());
    auto version = curseforge_resolve_file(fake.client(), "7", "77");
    ASSERT_TRUE(version);
    EXPECT_EQ(*version, stored_version());
    EXPECT_TRUE(fake.server.requests().empty());
}

TEST(CurseforgeResolve, BrokenEntriesAreFetchedAndReplaced) {
    // Each text must be rejected as a whole: an empty file, a record with a missing field, a valid
    // record followed by other text, and a record whose nested dependency is incomplete. Nothing
    // is salvaged from the fields that could be read.
    const std::vector<std::string> broken = {
        "",
        R"({"version_id":"77","version_number":"x","filename":"c.jar"})",  // no url
        serialize_ResolvedVersion(stored_version()) + " x",
        R"({"version_id":"77","version_number":"x","filename":"c.jar","url":"u",)"
        R"("dependencies":[{"project_id":"1"}]})",  // a dependency without "required"
    };
    for (const auto& text : broken) {
        FakeCurseforge fake;
        fake.server.answer("/proxy/mods/7/files/77",
                           Answer::json(R"({"data":)" + file_json(77) + "}"));
        test_kit::write_file(entry(fake, "f-7-77"), text);
        // The blank key sends the request to the proxy, which is why the answer is set on that
        // path.
        auto version = curseforge_resolve_file(fake.client(" "), "7", "77");
        ASSERT_TRUE(version) << text << ": " << version.error().message();
        // "v77" comes from the server's record; the broken entries say "x" or "cached".
        EXPECT_EQ(version->version_number, "v77");
        EXPECT_EQ(test_kit::contents(entry(fake, "f-7-77")), serialize_ResolvedVersion(*version))
            << text;
        EXPECT_EQ(fake.server.count("/proxy/mods/7/files/77"), 1);
    }
}

TEST(CurseforgeResolve, FolderInTheWayIsFetchedEveryTime) {
    FakeCurseforge fake;
    fake.server.answer("/v1/mods/7/files/77", Answer::json(R"({"data":)" + file_json(77) + "}"));
    // A folder at the entry's own path can neither be read as an entry nor be replaced by one.
    // Failing to store must not fail the call, so both rounds succeed and each one asks the
    // server.
    std::filesystem::create_directories(entry(fake, "f-7-77"));
    for (int i = 0; i < 2; ++i) {
        auto version = curseforge_resolve_file(fake.client(), "7", "77");
        ASSERT_TRUE(version) << version.error().message();
        EXPECT_EQ(version->version_id, "77");
    }
    EXPECT_EQ(fake.server.count("/v1/mods/7/files/77"), 2);
    EXPECT_TRUE(std::filesystem::is_directory(entry(fake, "f-7-77")));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fake.cache_dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(CurseforgeResolve, FailuresLeaveNoEntry) {
    FakeCurseforge fake;
    // A corrupt entry stays as it was when the fetch fails.
    test_kit::write_file(entry(fake, "f-7-78"), "{");
    auto missing = curseforge_resolve_file(fake.client(), "7", "78");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text(),
              "curseforge " + fake.api() + "/mods/7/files/78 -> 404 Not Found");
    EXPECT_EQ(test_kit::contents(entry(fake, "f-7-78")), "{");

    // This answer repeats, so all five tries are used up before the error comes back.
    fake.server.answer("/v1/mods/7/files/79", Answer::status_only(429));
    auto limited = curseforge_resolve_file(fake.client(), "7", "79");
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error().text(), "curseforge " + fake.api() +
                                          "/mods/7/files/79 -> 429 Too Many Requests (gave up "
                                          "after 5 tries)");
    EXPECT_FALSE(std::filesystem::exists(entry(fake, "f-7-79")));

    // The status is fine and the JSON is valid, but the record lacks fields that a file needs.
    // Decoding comes before storing, so nothing is written.
    fake.server.answer("/v1/mods/7/files/80", Answer::json(R"({"data":{"id":80}})"));
    auto undecodable = curseforge_resolve_file(fake.client(), "7", "80");
    ASSERT_FALSE(undecodable);
    EXPECT_EQ(undecodable.error().text(), "error decoding response body");
    EXPECT_FALSE(std::filesystem::exists(entry(fake, "f-7-80")));
}

TEST(CurseforgeResolve, IdsThatNamePathsAreNeitherCachedNorRouted) {
    FakeCurseforge fake;
    // The slash in the file id travels encoded, and the server matches the decoded path.
    fake.server.answer("/v1/mods/7/files/x/y", Answer::json(R"({"data":)" + file_json(5) + "}"));
    // The key "f-7-x/y" is no plain file name: no entry is read or written, so every call asks.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(curseforge_resolve_file(fake.client(), "7", "x/y"));
    EXPECT_EQ(fake.server.count("/v1/mods/7/files/x/y"), 2);
    EXPECT_FALSE(std::filesystem::exists(fake.cache_dir));

    auto dots = curseforge_resolve_file(fake.client(), "..", "1");
    ASSERT_FALSE(dots);
    EXPECT_EQ(dots.error().text(), "'..' cannot stand in an address");
    // Still the two requests from the loop: ".." was refused before sending.
    EXPECT_EQ(fake.server.requests().size(), 2u);
}

}  // namespace
}  // namespace modplatform
