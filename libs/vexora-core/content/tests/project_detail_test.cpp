// A project's detail with its author, a version's changelog and an installed item's platform
// information: the author rules, the placeholders and nulls, and what the caches spare.
#include "vexora-core/content/project_detail.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/content/tests/browse_fakes.hpp"

namespace vexora {
namespace {

using test_kit::Answer;

// The values are pasted in without escaping, so ids and slugs must not hold quotes or backslashes.
std::string modrinth_project(const std::string& id, const std::string& slug) {
    return R"({"id":")" + id + R"(","slug":")" + slug +
           R"(","title":"T","description":"D","body":"# B","icon_url":null,"downloads":42})";
}

std::string member(const std::string& role, const std::string& name) {
    return R"({"role":")" + role + R"(","user":{"username":")" + name + R"("}})";
}

// Runs the detail, changelog and info calls against the fake servers and turns each result into
// text, so that successes and failures can be compared in the same way.
class ProjectDetails : public testing::BrowseFakes {
protected:
    std::string detail_json(const std::string& id, const std::string& source) {
        auto detail = content_detail(core_, platform::load_endpoints(core_.data_dir), "ghost", id,
                                     modplatform::provider_of_source(source));
        if (!detail) return detail.error().message();
        return json::to_text(*detail, json::Layout::Compact);
    }
    std::string changelog(const std::string& version, const std::string& source,
                          const std::string& project = "") {
        auto text = content_changelog(core_, platform::load_endpoints(core_.data_dir), "ghost",
                                      project, version, modplatform::provider_of_source(source));
        // The prefix tells a failed call from a changelog, which is plain text as well.
        if (!text) return "failed: " + text.error().message();
        return *text;
    }
    std::string info_json(const std::string& source, const std::string& project,
                          std::optional<std::string> version) {
        // There is no error to unwrap here: what mod_info cannot find shows up as null.
        return json::to_text(mod_info(core_, platform::load_endpoints(core_.data_dir), "ghost",
                                      modplatform::provider_of_source(source), project, version),
                             json::Layout::Compact);
    }
};

TEST_F(ProjectDetails, TheAuthorIsTheFirstOwnerElseTheFirstMemberAndOnlyAFoundOneIsCached) {
    struct Case {
        const char* what;
        std::string members;  // the body; empty for a 404
        const char* author;
    };
    // The role is compared whole and without regard to case: "OWNER" counts and "Owners" does not.
    // One entry that does not fit voids the entire list, so "boss" is not found even though it
    // comes first.
    const std::vector<Case> cases = {
        {"first owner in any case",
         "[" + member("Developer", "dev") + "," + member("OWNER", "boss") + "," +
             member("Owner", "other") + "]",
         "boss"},
        {"no owner: the first member",
         "[" + member("Developer", "dev") + "," + member("Owners", "x") + "]", "dev"},
        {"a member without a role", R"([{"user":{"username":"plain"}}])", "plain"},
        {"an empty list", "[]", ""},
        {"a member without a user spoils the list",
         "[" + member("Owner", "boss") + R"(,{"role":"Owner"}])", ""},
        {"not a list", R"({"members":[]})", ""},
        {"no member list", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh id per case keeps an author cached by one case from answering the next.
        const std::string id = "p" + std::to_string(n++);
        // The record's own id is ID-p0 where the argument is p0, so the file author-p0.v2.json
        // shows which of them names the cache entry.
        web().answer(mr("/v2/project/" + id),
                     Answer::json(modrinth_project("ID-" + id, "slug-" + id)));
        if (!c.members.empty())
            web().answer(mr("/v2/project/" + id + "/members"), Answer::json(c.members));
        auto detail = content_detail(core_, platform::load_endpoints(core_.data_dir), "ghost", id,
                                     modplatform::Provider::Modrinth);
        ASSERT_TRUE(detail) << detail.error().message();
        EXPECT_EQ(detail->author, c.author);
        // An author is expected in the cache just when the name is not empty. The first character
        // tells, as an empty C string starts with its terminator.
        EXPECT_EQ(std::filesystem::exists(modrinth_cache() / ("author-" + id + ".v2.json")),
                  *c.author != '\0');
    }
}

TEST_F(ProjectDetails, ModrinthDetailIsAnsweredFromTheCachesOnceSeenAndKeyedByTheArgument) {
    // An empty slug makes the page URL fall back to the id, /project/AAA, while the second project
    // uses its slug and not its id BBB.
    web().answer(mr("/v2/project/AAA"), Answer::json(modrinth_project("AAA", "")));
    web().answer(mr("/v2/project/AAA/members"), Answer::json("[" + member("owner", "ann") + "]"));
    web().answer(mr("/v2/project/nice-slug"), Answer::json(modrinth_project("BBB", "nice-slug")));
    web().answer(mr("/v2/project/nice-slug/members"),
                 Answer::json("[" + member("owner", "bob") + "]"));

    const std::string by_id =
        R"({"id":"AAA","title":"T","description":"D","body":"# B","icon_url":null,"url":")" +
        base_ + R"(/site/project/AAA","downloads":42,"author":"ann"})";
    const std::string by_slug =
        R"({"id":"BBB","title":"T","description":"D","body":"# B","icon_url":null,"url":")" +
        base_ + R"(/site/project/nice-slug","downloads":42,"author":"bob"})";
    EXPECT_EQ(detail_json("AAA", ""), by_id);
    // A source spelt as the platform spells it is not "curseforge".
    EXPECT_EQ(detail_json("nice-slug", "CurseForge"), by_slug);
    EXPECT_TRUE(std::filesystem::exists(modrinth_cache() / "author-AAA.v2.json"));
    EXPECT_TRUE(std::filesystem::exists(modrinth_cache() / "author-nice-slug.v2.json"));

    // From here on no server answers, so equal results can come only from the caches. A project
    // that was not seen before gives the same message as one that does not exist.
    stop_web();
    EXPECT_EQ(detail_json("AAA", "modrinth"), by_id);
    EXPECT_EQ(detail_json("nice-slug", "modrinth"), by_slug);
    EXPECT_EQ(detail_json("elsewhere", "modrinth"), "modpack error: Project not found");
}

TEST_F(ProjectDetails, CurseforgeDetailTakesTheProjectRecordAndAMissingProjectFails) {
    // downloadCount 7.9 is cut to 7, the summary serves as the description, and the failed
    // description request leaves the body empty without failing the call.
    web().answer(
        cf("/mods/42"),
        Answer::json(
            R"({"data":{"id":42,"name":"CF","slug":"cf","summary":"S","downloadCount":7.9,)"
            R"("authors":[{"name":"alice"}],"logo":{"url":"https://img/l.png"}}})"));
    web().answer(cf("/mods/42/description"), Answer::status_only(500));
    EXPECT_EQ(
        detail_json("42", "curseforge"),
        R"({"id":"42","title":"CF","description":"S","body":"","icon_url":"https://img/l.png",)"
        R"("url":null,"downloads":7,"author":"alice"})");
    EXPECT_EQ(detail_json("43", "curseforge"), "modpack error: Project not found");
    EXPECT_EQ(web().count(mr("/v2/project/42")), 0);
}

TEST_F(ProjectDetails, ChangelogsAreAnsweredAsGivenOrAsThePlaceholder) {
    const std::string none(kNoChangelog);
    // The argument is pasted in as a raw JSON value, so text brings its own quotes and "null"
    // becomes a JSON null.
    auto version = [](const std::string& changelog) {
        return R"({"id":"v","version_number":"1","changelog":)" + changelog + "}";
    };
    // The backslashes survive the raw string and are decoded by the JSON parser into real line
    // breaks and tabs.
    web().answer(mr("/v2/version/blank"), Answer::json(version(R"("  \n\t \n")")));
    // Ideographic space, line separator and no-break space: a blank test limited to ASCII would
    // take this for text.
    web().answer(mr("/v2/version/wide-blank"), Answer::json(version("\"\u3000\u2028\u00a0\"")));
    // Blankness only decides about the placeholder; real text keeps its outer line breaks.
    web().answer(mr("/v2/version/text"), Answer::json(version(R"("\nFixed the thing\n")")));
    web().answer(mr("/v2/version/null"), Answer::json(version("null")));
    web().answer(mr("/v2/version/none"), Answer::json(R"({"id":"v","version_number":"1"})"));
    web().answer(mr("/v2/version/broken"), Answer::json("{"));
    web().answer(cf("/mods/9/files/77/changelog"),
                 Answer::json(R"({"data":"<p>Fixed <b>it</b></p>"})"));
    web().answer(cf("/mods/9/files/78/changelog"), Answer::json(R"({"data":" \r\n"})"));

    // Pins the placeholder's length in bytes, since the comparisons below use the constant itself
    // and would follow a changed wording.
    EXPECT_EQ(none.size(), 41u);
    const std::vector<std::pair<std::string, std::string>> modrinth = {
        {"blank", none},   {"wide-blank", none}, {"text", "\nFixed the thing\n"},
        {"null", none},    {"none", none},       {"broken", none},
        {"missing", none},
    };
    // The project is ignored for Modrinth, where the version id is enough. Damaged JSON and a
    // missing version give the placeholder, not an error.
    for (const auto& [id, want] : modrinth)
        EXPECT_EQ(changelog(id, "modrinth", "anything"), want) << id;
    for (const char* source : {"", "Modrinth", "CurseForge"})
        EXPECT_EQ(changelog("text", source), "\nFixed the thing\n");

    EXPECT_EQ(changelog("77", "curseforge", "9"), "<p>Fixed <b>it</b></p>");
    EXPECT_EQ(changelog("78", "curseforge", "9"), none);
    EXPECT_EQ(changelog("79", "curseforge", "9"), none);  // 404

    stop_web();
    // This text was answered a moment ago, so the placeholder here shows that changelogs are not
    // cached, unlike details.
    EXPECT_EQ(changelog("text", "modrinth"), none);
    EXPECT_EQ(changelog("77", "curseforge", "9"), none);
}

TEST_F(ProjectDetails, WithoutACurseforgeKeyOnlyTheInformationStillAnswers) {
    // A key supplied by the build would still be there after the setting is cleared, so the case
    // cannot be produced then.
    if (!build_curseforge_key_is_blank()) GTEST_SKIP() << "this build supplies a CurseForge key";
    set_curseforge_key("");
    const std::string text =
        "modpack error: Add a CurseForge API key in Settings to browse CurseForge content";
    EXPECT_EQ(detail_json("42", "curseforge"), text);
    EXPECT_EQ(changelog("77", "curseforge", "9"), "failed: " + text);
    // mod_info reports the missing key as nulls, where the other two calls fail with the text.
    EXPECT_EQ(info_json("curseforge", "42", "77"),
              R"({"title":null,"description":null,"icon_url":null,"version":null})");
    EXPECT_TRUE(web().requests().empty());
}

TEST_F(ProjectDetails, ModInfoFillsWhatItFindsAndCachesTheModrinthVersionNumber) {
    web().answer(mr("/v2/project/known"),
                 Answer::json(R"({"id":"K","title":"Known","description":"Short","downloads":1})"));
    web().answer(mr("/v2/version/ver1"), Answer::json(R"({"id":"ver1","version_number":"2.5.0"})"));
    web().answer(
        cf("/mods/42"),
        Answer::json(
            R"({"data":{"id":42,"name":"CF","summary":"S","logo":{"url":"https://img/l.png"}}})"));
    // The file's displayName becomes the version, so "CF 1.2" is expected below.
    web().answer(
        cf("/mods/42/files/77"),
        Answer::json(
            R"({"data":{"id":77,"modId":42,"displayName":"CF 1.2","fileName":"cf.jar"}})"));

    struct Case {
        const char* what;
        const char* source;
        const char* project;
        // Without a value no version is requested, while an unknown one is requested and ends as
        // null too.
        std::optional<std::string> version;
        const char* want;
    };
    const std::vector<Case> cases = {
        {"no version: no version request", "modrinth", "known", std::nullopt,
         R"({"title":"Known","description":"Short","icon_url":null,"version":null})"},
        {"unknown project, known version", "modrinth", "nobody", "ver1",
         R"({"title":null,"description":null,"icon_url":null,"version":"2.5.0"})"},
        {"a local file's ids go to Modrinth", "local", "nobody", "nothing",
         R"({"title":null,"description":null,"icon_url":null,"version":null})"},
        {"curseforge project and file", "curseforge", "42", "77",
         R"({"title":"CF","description":"S","icon_url":"https://img/l.png","version":"CF 1.2"})"},
        {"curseforge without its file", "curseforge", "42", "78",
         R"({"title":"CF","description":"S","icon_url":"https://img/l.png","version":null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info_json(c.source, c.project, c.version), c.want) << c.what;
    EXPECT_EQ(web().count(mr("/v2/version/ver1")), 1);
    // One request for the local item's version shows that source local is looked up on Modrinth;
    // the next check shows that a failed lookup leaves no cache file.
    EXPECT_EQ(web().count(mr("/v2/version/nothing")), 1);
    EXPECT_FALSE(std::filesystem::exists(modrinth_cache() / "v-nothing.v2.json"));

    stop_web();
    // The pair known and ver1 was not asked for together before: the title comes from the first
    // case and the number from the second, so projects and versions are cached apart.
    EXPECT_EQ(info_json("modrinth", "known", "ver1"),
              R"({"title":"Known","description":"Short","icon_url":null,"version":"2.5.0"})");
    EXPECT_EQ(
        info_json("curseforge", "42", "77"),
        R"({"title":"CF","description":"S","icon_url":"https://img/l.png","version":"CF 1.2"})");
}

}  // namespace
}  // namespace vexora
