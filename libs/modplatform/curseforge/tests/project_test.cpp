/*
 * Exercises curseforge_project, which requests a project, then its description, joins both into
 * one CurseforgeProject and stores that as JSON in the cache folder. Each test builds its own
 * FakeCurseforge, so answers, request log and cache entries are not shared between tests. The
 * checks compare the returned value, the text of the cache entry and the requests made, which
 * tells whether a call was served from disk or from the server.
 */
#include <gtest/gtest.h>

#include "fake_curseforge.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;
using testing::FakeCurseforge;

// The count is spelled 1e3 and must still arrive as 1000. Of the two authors only the first is
// kept, and the empty logo address comes out as an empty string, not as none.
constexpr std::string_view kMod =
    R"({"data":{"id":123,"name":"Mod","slug":"mod","summary":"Short","logo":{"url":""},)"
    R"("downloadCount":1e3,"authors":[{"name":"Ann"},{"name":"Bo"}],)"
    R"("links":{"websiteUrl":"https://w.test/mod"},"categories":[{"name":"x"}],"thumbsUpCount":4}})";

// Must follow the naming of the cache itself; otherwise the planted entries would not be found and
// the checks for a missing entry would prove nothing.
std::filesystem::path entry(const FakeCurseforge& fake, const std::string& id) {
    return fake.cache_dir / ("p-" + id + ".v1.json");
}

TEST(CurseforgeProject, FetchedWithItsDescriptionAndCachedUnderTheCallersId) {
    FakeCurseforge fake;
    // The caller asks for "0123" while the reply says 123. Request paths and the entry's name use
    // the caller's text; the result carries the server's id.
    fake.server.answer("/v1/mods/0123", Answer::json(std::string(kMod)));
    fake.server.answer("/v1/mods/0123/description", Answer::json(R"({"data":"<p>Long</p>"})"));
    auto project = curseforge_project(fake.client(), "0123");
    ASSERT_TRUE(project) << project.error().message();

    const CurseforgeProject expected{
        "123", "Mod", "Short", "<p>Long</p>", "", "mod", "https://w.test/mod", 1000, "Ann"};
    EXPECT_EQ(*project, expected);
    EXPECT_EQ(test_kit::contents(entry(fake, "0123")), serialize_CurseforgeProject(expected));
    EXPECT_EQ(fake.server.requests().size(), 2u);

    fake.server.clear_log();
    // This client has no key and would ask the proxy, yet the entry written through the keyed
    // client serves it.
    auto again = curseforge_project(fake.client(""), "0123");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, expected);
    EXPECT_TRUE(fake.server.requests().empty());
}

TEST(CurseforgeProject, FailingDescriptionLeavesTheBodyEmpty) {
    FakeCurseforge fake;
    // Only the project has an answer, so the description request fails while the call as a whole
    // succeeds.
    fake.server.answer("/proxy/mods/9",
                       Answer::json(R"({"data":{"id":9,"name":"N","links":{"websiteUrl":""},)"
                                    R"("downloadCount":-2}})"));
    auto project = curseforge_project(fake.client(""), "9");
    ASSERT_TRUE(project) << project.error().message();
    EXPECT_EQ(project->body, "");
    EXPECT_EQ(project->url, std::nullopt);  // an empty web site is none
    EXPECT_EQ(project->icon_url, std::nullopt);
    EXPECT_EQ(project->author, "");
    // The negative count, -2, is clamped to zero.
    EXPECT_EQ(project->downloads, 0u);
    EXPECT_EQ(fake.server.count("/proxy/mods/9/description"), 1);
    // The empty body is what the cache now serves.
    auto stored = deserialize_CurseforgeProject(test_kit::contents(entry(fake, "9")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, *project);
}

TEST(CurseforgeProject, ProjectFailureWritesNothingAndSkipsTheDescription) {
    FakeCurseforge fake;
    auto project = curseforge_project(fake.client(), "55");
    ASSERT_FALSE(project);
    EXPECT_EQ(project.error().text(), "curseforge " + fake.api() + "/mods/55 -> 404 Not Found");
    // The project is requested first, and its failure ends the call before the description is
    // asked for.
    EXPECT_EQ(fake.server.count("/v1/mods/55/description"), 0);
    EXPECT_FALSE(std::filesystem::exists(entry(fake, "55")));
}

TEST(CurseforgeProject, EntryReadRules) {
    FakeCurseforge fake;
    // Answers exist for id 5 only. Project 4 can therefore succeed only from its planted entry.
    fake.server.answer("/v1/mods/5", Answer::json(R"({"data":{"id":5,"name":"Fresh"}})"));
    fake.server.answer("/v1/mods/5/description", Answer::json(R"({"data":"b"})"));

    // Without author, icon and url it reads; without body it does not.
    test_kit::write_file(entry(fake, "4"), R"({"id":"4","title":"T","description":"d","body":"",)"
                                           R"("slug":"s","downloads":1})");
    auto cached = curseforge_project(fake.client(), "4");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->author, "");
    EXPECT_TRUE(fake.server.requests().empty());

    test_kit::write_file(entry(fake, "5"), R"({"id":"5","title":"Old","description":"d",)"
                                           R"("slug":"s","downloads":1})");
    // The entry lacks a body, so it counts as unreadable: the project is fetched again and the
    // entry overwritten.
    auto refetched = curseforge_project(fake.client(), "5");
    ASSERT_TRUE(refetched);
    EXPECT_EQ(refetched->title, "Fresh");
    EXPECT_EQ(refetched->body, "b");
    EXPECT_EQ(test_kit::contents(entry(fake, "5")), serialize_CurseforgeProject(*refetched));
}

}  // namespace
}  // namespace modplatform
