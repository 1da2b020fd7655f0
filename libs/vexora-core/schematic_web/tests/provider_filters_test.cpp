// Filter choices against a fake cache service and abfielder site on 127.0.0.1 (one port, two
// path prefixes), with the page cache in a temporary XDG_CACHE_HOME; the browse page's tag
// list from small pages written for these tests.
#include "vexora-core/schematic_web/provider_filters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_kit/scoped_env.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/schematic_web/filter_tables.hpp"

namespace vexora {
namespace {

using Options = std::vector<FilterOption>;

// SetUp gives the site the prefix /abf, so this path must carry it too, or the scripted page and
// the request counts would miss it.
constexpr const char* kBrowsePath = "/abf/Products/BrowseProducts.php";

// GoogleTest builds a new fixture for each test, so the request log and the page cache start
// empty. The tests that count page requests depend on that.
class ProviderFilters : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables are taken out so that a value set on the machine running the tests cannot
        // redirect them.
        home_.unset("SCHEMATICS_CACHE_BASE");
        home_.unset("CREATEMOD_CACHE_BASE");
        // The addresses need the running server's base, so starting comes first. A failed ASSERT
        // here also keeps the test body from running.
        ASSERT_TRUE(server_.start());
        endpoints_.schematic_cache = server_.base() + "/cache";
        endpoints_.abfielder_site = server_.base() + "/abf";
    }
    std::string service(const std::string& provider) const {
        return server_.base() + "/cache/providers/" + provider + "/filters";
    }
    // Returns the error text. On an unexpected success it records a test failure and returns an
    // empty string, so error() is not read on a result that has none.
    std::string failure(const std::string& provider) {
        auto filters = provider_filters(endpoints_, provider);
        EXPECT_FALSE(filters) << provider;
        return filters ? std::string() : filters.error().message();
    }

    test_kit::TempHome home_{"vexora-filters"};
    test_kit::ScriptedServer server_;
    platform::Endpoints endpoints_;
};

TEST_F(ProviderFilters, CreatemodComesFromTheMirror) {
    // One answer covers several input shapes: a category with an empty key, one without a name, an
    // empty and a repeated version, a version group without a value and one without versions, and
    // members the decoder does not know.
    server_.answer("/cache/api/schematics/filters", test_kit::Answer::json(R"({
        "categories": [{"key": "", "name": "Dropped"}, {"key": "farm"},
                       {"key": "trains", "name": "Trains", "value": "ignored"}],
        "minecraftVersions": ["1.20.1", "", "1.20.1"],
        "createVersions": [{"value": "6", "versions": ["6.0.0", "6.0.1"]},
                           {"value": "", "group": "Old", "versions": ["5.1"]},
                           {"value": "0.5", "group": "Legacy", "key": "ignored"}],
        "unknown": {"skipped": true}})"));

    auto filters = provider_filters(endpoints_, "createmod");
    ASSERT_TRUE(filters) << filters.error().message();
    EXPECT_EQ(filters->categories, (Options{{"farm", ""}, {"trains", "Trains"}}));
    // Plain versions are neither filtered nor made unique: three strings give three options, each
    // with its text as both value and label. Categories differ, as the one with the empty key is
    // gone.
    EXPECT_EQ(filters->mc_versions,
              (Options{{"1.20.1", "1.20.1"}, {"", ""}, {"1.20.1", "1.20.1"}}));
    // A group with a value gives an option of its own, followed by its versions. Group "6" has no
    // group name and is labelled "All", then come 6.0.0 and 6.0.1. The group with the empty value
    // adds just 5.1, and its name "Old" is lost. "0.5" has no versions and stands alone as
    // "Legacy".
    EXPECT_EQ(filters->create_versions, (Options{{"6", "All"},
                                                 {"6.0.0", "6.0.0"},
                                                 {"6.0.1", "6.0.1"},
                                                 {"5.1", "5.1"},
                                                 {"0.5", "Legacy"}}));
    // The answer holds no formats, so this entry is added on the client side.
    EXPECT_EQ(filters->formats, (Options{{"nbt", ".nbt"}}));
    EXPECT_TRUE(filters->themes.empty());
    EXPECT_TRUE(filters->sizes.empty());

    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/cache/api/schematics/filters");
    EXPECT_TRUE(seen[0].query.empty());
    EXPECT_EQ(seen[0].header("Accept"), "application/json");
}

TEST_F(ProviderFilters, CreatemodFailuresGiveSixEmptyLists) {
    // Refusals come first, then JSON of the wrong shape: null or a number where a list or string
    // belongs, a member given twice, a null document, and text that is not JSON. The 429 gets no
    // special treatment for this provider.
    const std::vector<test_kit::Answer> answers = {
        test_kit::Answer::status_only(404),
        test_kit::Answer::with(429, "slow down"),
        test_kit::Answer::json(R"({"categories":null})"),
        test_kit::Answer::json(R"({"minecraftVersions":[1]})"),
        test_kit::Answer::json(R"({"createVersions":[{"versions":null}]})"),
        test_kit::Answer::json(R"({"categories":[{"key":null}]})"),
        test_kit::Answer::json(R"({"categories":[],"categories":[]})"),
        test_kit::Answer::json("null"),
        test_kit::Answer::json("oops"),
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(std::to_string(answer.status) + " " + answer.body);
        server_.answer("/cache/api/schematics/filters", answer);
        auto filters = provider_filters(endpoints_, "createmod");
        ASSERT_TRUE(filters) << filters.error().message();
        // The comparison covers formats as well: after a failure even the "nbt" entry that a good
        // answer brings is absent.
        EXPECT_EQ(*filters, SchematicFilters{});
    }
    // Nine answers and nine requests: a failure is neither retried within a call nor remembered
    // for the next one.
    EXPECT_EQ(server_.requests().size(), answers.size());

    // Nowhere to ask is the same.
    endpoints_.schematic_cache.clear();
    auto none = provider_filters(endpoints_, "createmod");
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, SchematicFilters{});
}

TEST_F(ProviderFilters, OtherIdsTakeTheServiceAnswerAsItComes) {
    // "Createmod" is not "createmod": it is asked like any other provider.
    server_.answer("/cache/providers/Createmod/filters",
                   test_kit::Answer::json(R"({"sizes":[{"value":"b","label":"B"},{"value":"a"},)"
                                          R"({"value":"b","label":"B"}],"extra":1})"));
    // An empty object is a valid answer. It succeeds with six empty lists, unlike "null", which is
    // a decode failure for such a provider.
    server_.answer("/cache/providers/foo/filters", test_kit::Answer::json("{}"));

    auto filters = provider_filters(endpoints_, "Createmod");
    ASSERT_TRUE(filters) << filters.error().message();
    SchematicFilters expected;
    // Order and the repeated "b" survive, and a missing label becomes an empty string.
    expected.sizes = {{"b", "B"}, {"a", ""}, {"b", "B"}};
    EXPECT_EQ(*filters, expected);

    auto empty = provider_filters(endpoints_, "foo");
    ASSERT_TRUE(empty) << empty.error().message();
    EXPECT_EQ(*empty, SchematicFilters{});
    EXPECT_EQ(server_.count("/cache/api/schematics/filters"), 0);
}

TEST_F(ProviderFilters, ServiceFailuresHaveNoFallback) {
    server_.answer("/cache/providers/minecraft-schematics/filters",
                   test_kit::Answer::with(500, "oops"));
    EXPECT_EQ(failure("minecraft-schematics"),
              "remote request failed: " + service("minecraft-schematics") +
                  " -> 500 Internal Server Error: oops");

    // Faults of the kind that createmod turns into empty lists are errors here. An option without
    // a value fails the decoding, while one without a label does not.
    for (const std::string body : {"null", "not json", R"({"formats":[{"label":".x"}]})",
                                   R"({"themes":null})", R"({"themes":[],"themes":[]})"}) {
        SCOPED_TRACE(body);
        server_.answer("/cache/providers/abfielder/filters", test_kit::Answer::json(body));
        // The parser's own wording follows the last colon, so the comparison stops there.
        EXPECT_TRUE(
            failure("abfielder")
                .starts_with("remote request failed: decode " + service("abfielder") + ": "));
    }
    // abfielder does have a page to fall back on. A count of zero shows that an unreadable answer
    // does not lead to it.
    EXPECT_EQ(server_.count(kBrowsePath), 0);

    // A service that cannot be reached is an error, not the built-in tables.
    endpoints_.schematic_cache = "http://127.0.0.1:1";
    EXPECT_TRUE(failure("minecraft-schematics").starts_with("remote request failed: "));
}

TEST_F(ProviderFilters, RateLimitedMinecraftSchematicsUsesTheBuiltInTables) {
    // 429 with any body, or another status whose body names a rate limit in any case.
    for (const auto& answer :
         {test_kit::Answer::with(429, ""), test_kit::Answer::with(503, "Rate Limit Exceeded")}) {
        SCOPED_TRACE(answer.status);
        // The log keeps growing between rounds. Without clearing it, the second round would count
        // two requests in the last check.
        server_.clear_log();
        server_.answer("/cache/providers/minecraft-schematics/filters", answer);
        auto filters = provider_filters(endpoints_, "minecraft-schematics");
        ASSERT_TRUE(filters) << filters.error().message();
        EXPECT_EQ(filters->categories, minecraft_schematics_categories());
        EXPECT_EQ(filters->themes, minecraft_schematics_themes());
        EXPECT_EQ(filters->sizes, minecraft_schematics_sizes());
        EXPECT_EQ(filters->formats, (Options{{"schem", ".schem"}, {"schematic", ".schematic"}}));
        EXPECT_TRUE(filters->mc_versions.empty());
        EXPECT_TRUE(filters->create_versions.empty());
        // The tables need no further request: the refused one is the only one logged.
        EXPECT_EQ(server_.requests().size(), 1u);
    }
}

TEST(FilterTables, RowsInOrder) {
    const auto categories = minecraft_schematics_categories();
    // An ASSERT, because the checks below index up to 17 and would read past the end of a shorter
    // list.
    ASSERT_EQ(categories.size(), 18u);
    EXPECT_EQ(categories[4], (FilterOption{"houses-and-shops", "Houses and Shops"}));
    EXPECT_EQ(categories[10], (FilterOption{"floating-islands", "Floating Islands"}));
    EXPECT_EQ(categories[14], (FilterOption{"statues-and-sculptures", "Statues and Sculptures"}));
    EXPECT_EQ(categories[17], (FilterOption{"ground-vehicles", "Ground Vehicles"}));
    EXPECT_EQ(minecraft_schematics_themes(), (Options{{"ancient", "Ancient"},
                                                      {"asian", "Asian"},
                                                      {"futuristic", "Futuristic"},
                                                      {"medieval", "Medieval"},
                                                      {"modern", "Modern"},
                                                      {"other", "Other"}}));
    EXPECT_EQ(
        minecraft_schematics_sizes(),
        (Options{{"small", "Small"}, {"medium", "Medium"}, {"large", "Large"}, {"huge", "Huge"}}));
    EXPECT_EQ(abfielder_builtin_tags(), (Options{{"28", "House"},
                                                 {"18", "Castle"},
                                                 {"30", "Mega Build"},
                                                 {"80", "Iron Farm"},
                                                 {"75", "Gold Farm"},
                                                 {"60", "Creeper Farm"}}));
}

TEST_F(ProviderFilters, RateLimitedUnknownProviderFails) {
    server_.answer("/cache/providers/foo/filters", test_kit::Answer::with(429, ""));
    // The fallback is chosen by provider id. "foo" has neither tables nor a page, so the error
    // names the provider and not the 429 that led there.
    EXPECT_EQ(failure("foo"), "remote request failed: unknown schematic provider foo");
}

TEST_F(ProviderFilters, RateLimitedAbfielderReadsTheBrowsePageOnce) {
    server_.answer("/cache/providers/abfielder/filters", test_kit::Answer::with(429, ""));
    // One of the four options is left: the one without a value, the one labelled "Any" and the one
    // with value -1 are dropped, and " 80 " is trimmed to "80".
    server_.answer(kBrowsePath, test_kit::Answer::html(R"(<html><body><form>
        <select name="tags"><option value="">All</option><option value="5">Any</option>
        <option value=" 80 ">Farm</option><option value="-1">-</option></select>
        </form></body></html>)"));

    SchematicFilters expected;
    expected.categories = {{"80", "Farm"}};
    expected.formats = {
        {"litematic", ".litematic"}, {"schem", ".schem"}, {"mcstructure", ".mcstructure"}};
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        auto filters = provider_filters(endpoints_, "abfielder");
        ASSERT_TRUE(filters) << filters.error().message();
        EXPECT_EQ(*filters, expected);
    }
    // The second call found the page in the cache.
    const auto pages = server_.requests_to(kBrowsePath);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].query, (test_kit::Pairs{{"game", "minecraft"}, {"productType", "1"}}));
    // The refusal itself is not cached: both calls ask the service first, and just the page behind
    // it is reused.
    EXPECT_EQ(server_.count("/cache/providers/abfielder/filters"), 2);
}

TEST_F(ProviderFilters, RateLimitedAbfielderWithoutAPageUsesTheBuiltInTags) {
    server_.answer("/cache/providers/abfielder/filters", test_kit::Answer::with(429, ""));
    // The browse page fails as well, and no earlier call has put a copy in the cache, so the
    // built-in tags are the last step.
    server_.answer(kBrowsePath, test_kit::Answer::with(500, "down"));
    auto failed = provider_filters(endpoints_, "abfielder");
    ASSERT_TRUE(failed) << failed.error().message();
    EXPECT_EQ(failed->categories, abfielder_builtin_tags());
    EXPECT_EQ(failed->formats.size(), 3u);

    // No site address: nothing is asked of the site at all.
    server_.clear_log();
    endpoints_.abfielder_site.clear();
    auto unset = provider_filters(endpoints_, "abfielder");
    ASSERT_TRUE(unset) << unset.error().message();
    EXPECT_EQ(unset->categories, abfielder_builtin_tags());
    // The one request left is the one to the service, which still has to be refused before the
    // fallback starts.
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST(AbfielderTagOptions, SelectDetection) {
    const Options builtin = abfielder_builtin_tags();
    struct Case {
        const char* what;
        std::string body;
        Options expected;
    };
    // A select counts as the tag list when its id or name contains "tag", whatever the case, and
    // so "stage" qualifies. Otherwise its choices are compared with the built-in tags: 18/Castle
    // with 28/House is accepted, but 18/Castle with 28/house is not, so one exact match is not
    // enough there. In the last case the accepted select has no usable option, and the result is
    // the built-in list even though a later select has one.
    const std::vector<Case> cases = {
        {"no select", "<p>nothing to choose</p>", builtin},
        {"a tag select by id, any case; text over several nodes",
         R"(<select id="TagFilter"><option value="80">Iron <b>Farm</b></option>
            <option value="9"></option><option value="7">ANY</option>
            <option value=" -1 ">None</option><option>No value</option></select>)",
         {{"80", "Iron Farm"}, {"9", ""}}},
        {"stage holds tag too",
         R"(<select name="stage"><optgroup><option value="3">Three</option></optgroup></select>)",
         {{"3", "Three"}}},
        {"a select by its choices",
         R"(<select id="sort"><option value="new">New</option></select>
            <select id="kind"><option value="18">Castle</option><option value="28">House</option>
            <option value="28">House</option></select>)",
         {{"18", "Castle"}, {"28", "House"}, {"28", "House"}}},
        {"choices must match exactly",
         R"(<select id="sort"><option value="28">house</option>
            <option value="18">Castle</option></select>)",
         builtin},
        {"the first accepted select ends the visit",
         R"(<select name="tag"><option value="">All</option></select>
            <select name="tags"><option value="80">Farm</option></select>)",
         builtin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(abfielder_tag_options("<html><body><form>" + c.body + "</form></body></html>"),
                  c.expected);
    }
}

TEST(AbfielderTagOptions, PageTooComplexGivesTheBuiltInTags) {
    // The select would qualify, but the parser gives up on the page as a whole: nesting this
    // deep costs it more than its budget.
    std::string page = R"(<select name="tags"><option value="80">Farm</option></select>)";
    // The divs are left open, so each one nests inside the one before. The select stands ahead of
    // them, so a result of "Farm" would mean that a partly parsed page had been used.
    for (int i = 0; i < 100000; ++i) page += "<div>";
    EXPECT_EQ(abfielder_tag_options(page), abfielder_builtin_tags());
}

}  // namespace
}  // namespace vexora
