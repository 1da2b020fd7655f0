/*
 * Tests the filter options offered for a project kind, with their cache, and the search from its
 * query pairs to the mapped hits. The options join two requests, categories and then game
 * versions, either of which may fail without failing the call, with loader and sort lists that
 * need no reply. Search requests are checked by comparing the whole list of pairs the fake server
 * saw against lists built by fixed() and plus(), so the order of pairs and the absence of one
 * count too. Hits are checked from JSON replies and, for download counts, by calling the mapping
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fake_curseforge.hpp"
#include "test_kit/files.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;
using test_kit::Pairs;
using testing::FakeCurseforge;

// "Magic" has no iconUrl, to show that an icon is optional for a category.
constexpr std::string_view kCategories =
    R"({"data":[{"id":6,"name":"Adventure","iconUrl":"https://i.test/6.png"},{"id":12,"name":"Magic"}]})";
// Sent out of order, with a duplicate, an empty string, a name starting with a letter and a
// pre-release. 1.20.9 and 1.20.10 tell numeric order from text order: by numbers 10 comes before 9
// in a descending list, while text order would put 1.20.9 first.
constexpr std::string_view kVersions =
    R"({"data":[{"versionString":"1.19.4"},{"versionString":"1.20"},{"versionString":"1.20.1"},)"
    R"({"versionString":"1.20.10"},{"versionString":"1.20.9"},{"versionString":"1.20.1"},)"
    R"({"versionString":"Beta 1.7.3"},{"versionString":""},{"versionString":"1.20-pre1"}]})";

// The kind goes into the name exactly as the caller spelled it, so "shader" and "Shader" have
// separate entries.
std::filesystem::path entry(const FakeCurseforge& fake, const std::string& kind) {
    return fake.cache_dir / ("filteropts-v2-" + kind + ".v1.json");
}

TEST(CurseforgeFilterOptions, FetchedOnceThenFromTheCache) {
    FakeCurseforge fake;
    fake.server.answer("/v1/categories", Answer::json(std::string(kCategories)));
    fake.server.answer("/v1/minecraft/version", Answer::json(std::string(kVersions)));
    const auto options = curseforge_filter_options(fake.client(), "mod");

    // The numeric ids become text, and a missing icon address becomes nullopt. The order of the
    // reply is kept.
    EXPECT_EQ(options.categories,
              (std::vector<FilterCategory>{{"6", "Adventure", "https://i.test/6.png"},
                                           {"12", "Magic", std::nullopt}}));
    // A letter first or empty is dropped, the duplicate listed once, 1.20-pre1 after the numbers.
    EXPECT_EQ(options.game_versions, (std::vector<std::string>{"1.20.10", "1.20.9", "1.20.1",
                                                               "1.20", "1.19.4", "1.20-pre1"}));
    // Neither reply contains loaders, so this list is the same whatever the server sends.
    EXPECT_EQ(options.loaders,
              (std::vector<std::string>{"Forge", "NeoForge", "Fabric", "Quilt", "LiteLoader"}));
    EXPECT_TRUE(options.licenses.empty());
    EXPECT_EQ(options.sorts,
              (std::vector<std::string>{"relevance", "downloads", "updated", "newest"}));
    EXPECT_FALSE(options.supports_environment);
    EXPECT_FALSE(options.supports_advanced_facets);

    const auto seen = fake.server.requests();
    // Exactly two requests, in a fixed order: categories for the kind's class, then versions
    // without a query.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/v1/categories");
    EXPECT_EQ(seen[0].query, (Pairs{{"gameId", "432"}, {"classId", "6"}}));
    EXPECT_EQ(seen[1].path, "/v1/minecraft/version");
    EXPECT_TRUE(seen[1].query.empty());
    EXPECT_EQ(test_kit::contents(entry(fake, "mod")), serialize_FilterOptions(options));

    // Later calls, with or without a key, read the entry alone.
    fake.server.clear_log();
    EXPECT_EQ(curseforge_filter_options(fake.client(), "mod"), options);
    EXPECT_EQ(curseforge_filter_options(fake.client(""), "mod"), options);
    EXPECT_TRUE(fake.server.requests().empty());
}

TEST(CurseforgeFilterOptions, CachedOnlyWithCategories) {
    {
        // Categories fail, versions arrive: the result has them, the cache nothing.
        FakeCurseforge fake;
        fake.server.answer("/proxy/categories", Answer::status_only(500));
        fake.server.answer("/proxy/minecraft/version", Answer::json(std::string(kVersions)));
        const auto options = curseforge_filter_options(fake.client(""), "mod");
        EXPECT_TRUE(options.categories.empty());
        EXPECT_EQ(options.game_versions.front(), "1.20.10");
        // The loader list is complete although the categories request failed.
        EXPECT_EQ(options.loaders.size(), 5u);
        EXPECT_FALSE(std::filesystem::exists(entry(fake, "mod")));
        // Nothing was stored, so a second call must ask for the categories again, which the count
        // of 2 confirms.
        curseforge_filter_options(fake.client(""), "mod");
        EXPECT_EQ(fake.server.count("/proxy/categories"), 2);
    }
    {
        // Categories arrive, versions fail: kept with no game versions for good.
        FakeCurseforge fake;
        fake.server.answer("/v1/categories", Answer::json(std::string(kCategories)));
        // A number stands where a string is expected. That makes the whole version reply
        // undecodable, and the options go on without game versions.
        fake.server.answer("/v1/minecraft/version",
                           Answer::json(R"({"data":[{"versionString":5}]})"));
        const auto options = curseforge_filter_options(fake.client(), "shader");
        EXPECT_EQ(options.categories.size(), 2u);
        EXPECT_TRUE(options.game_versions.empty());
        ASSERT_TRUE(std::filesystem::exists(entry(fake, "shader")));
        // The versions would now arrive, but the stored entry is used as it is. The count stays at
        // 1 because the server is not asked again.
        fake.server.answer("/v1/minecraft/version", Answer::json(std::string(kVersions)));
        EXPECT_EQ(curseforge_filter_options(fake.client(), "shader"), options);
        EXPECT_EQ(fake.server.count("/v1/minecraft/version"), 1);
    }
}

TEST(CurseforgeFilterOptions, ClassIdByKindAndAnEntryPerSpelling) {
    // The kind is matched exactly. "Shader" with a capital and the unlisted "plugin" both fall
    // back to 6, the class of "mod".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mod", "6"},         {"resourcepack", "12"}, {"modpack", "4471"}, {"shader", "6552"},
        {"datapack", "6945"}, {"Shader", "6"},        {"plugin", "6"},
    };
    // One fake with one cache folder serves all kinds. If two kinds shared an entry, the later one
    // would send no request and fail the count below.
    FakeCurseforge fake;
    fake.server.answer("/v1/categories", Answer::json(std::string(kCategories)));
    fake.server.answer("/v1/minecraft/version", Answer::json(R"({"data":[]})"));
    for (const auto& [kind, class_id] : cases) {
        fake.server.clear_log();
        curseforge_filter_options(fake.client(), kind);
        const auto seen = fake.server.requests_to("/v1/categories");
        ASSERT_EQ(seen.size(), 1u) << kind;
        EXPECT_EQ(seen[0].param("classId"), class_id) << kind;
        EXPECT_TRUE(std::filesystem::exists(entry(fake, kind))) << kind;
    }
}

TEST(CurseforgeFilterOptions, BrokenEntryIsReplacedAndPathKindsAreNeverCached) {
    FakeCurseforge fake;
    fake.server.answer("/v1/categories", Answer::json(std::string(kCategories)));
    fake.server.answer("/v1/minecraft/version", Answer::json(R"({"data":[]})"));
    // Lacks "supportsAdvancedFacets".
    test_kit::write_file(entry(fake, "mod"),
                         R"({"categories":[],"gameVersions":[],"loaders":[],"licenses":[],)"
                         R"("sorts":[],"supportsEnvironment":false})");
    // An entry that lacks a field counts as no entry: the options are fetched and the file is
    // replaced.
    const auto options = curseforge_filter_options(fake.client(), "mod");
    EXPECT_EQ(options.categories.size(), 2u);
    EXPECT_EQ(test_kit::contents(entry(fake, "mod")), serialize_FilterOptions(options));

    // A kind that names a path is fetched each time and written nowhere.
    const auto before = std::distance(std::filesystem::directory_iterator(fake.cache_dir),
                                      std::filesystem::directory_iterator());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(curseforge_filter_options(fake.client(), "../x").categories.size(), 2u);
    }
    // One request for "mod" above and two for "../x": its key is no plain file name, so the second
    // round finds nothing stored.
    EXPECT_EQ(fake.server.count("/v1/categories"), 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fake.cache_dir),
                            std::filesystem::directory_iterator()),
              before);
    EXPECT_FALSE(std::filesystem::exists(fake.cache_dir.parent_path() / "x.v1.json"));
}

// The search -------------------------------------------------------------------------------

SearchFilters filters(std::vector<std::string> versions = {}, std::vector<std::string> loaders = {},
                      bool any_version = false, bool any_loader = false) {
    // Both flags are false by default, so an empty list means "use the instance's version or
    // loader" and not "do not filter". Only a flag set to true lifts that restriction.
    SearchFilters f;
    f.game_versions = std::move(versions);
    f.loaders = std::move(loaders);
    f.allow_any_version = any_version;
    f.allow_any_loader = any_loader;
    return f;
}

// The seven pairs every search sends, in the order they are sent. searchFilter is present even for
// an empty query, and the defaults stand for no chosen sort and the first page.
Pairs fixed(std::string class_id, std::string query = "", std::string sort = "2",
            std::string index = "0") {
    return {{"gameId", "432"},
            {"classId", std::move(class_id)},
            {"searchFilter", std::move(query)},
            {"sortField", std::move(sort)},
            {"sortOrder", "desc"},
            {"index", std::move(index)},
            {"pageSize", "20"}};
}

// Takes the base list by value and appends to the copy, so the optional pairs are expected after
// the fixed ones.
Pairs plus(Pairs pairs, const Pairs& more) {
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

TEST(CurseforgeSearch, QueryPairsTable) {
    // Supplies version 1.20.1 and loader fabric, number 4, wherever a row's filters name neither.
    const SearchInstance fabric_1201{"1.20.1", "fabric"};
    // "downloads" becomes sort field 6, and "newest" and "updated" both become 3. "relevance" and
    // "follows" give 2, the same as no sort at all.
    auto sorted = [](std::string sort) {
        SearchFilters f;
        f.sort = std::move(sort);
        return f;
    };
    // Category ids travel as one bracketed list. Entries that are not numbers are dropped, so "6",
    // "adventure", "12" become "[6,12]", and when nothing remains the pair is left out.
    auto with_categories = [](std::vector<std::string> categories) {
        SearchFilters f;
        f.categories = std::move(categories);
        return f;
    };
    // The instance is optional, and its absence is a mode of its own: the first row asks for kind
    // "mod" without an instance and still gets the modpack class, 4471.
    struct Case {
        std::string name;
        std::string query;
        std::string kind;
        SearchFilters filters;
        std::uint32_t offset;
        std::optional<SearchInstance> instance;
        Pairs sent;
    };
    // With an instance, a version or loader from the filters takes the place of the instance's
    // own. Only the first loader counts, and one without a number drops the pair; it does not fall
    // back to the instance: "vanilla" against a fabric instance sends no modLoaderType. Data
    // packs, resource packs and shaders send the version only. An empty version filter is left out
    // for content but is sent as an empty gameVersion in modpack mode.
    const std::vector<Case> cases = {
        {"modpack mode, empty query", "", "mod", {}, 0, std::nullopt, fixed("4471")},
        {"query and offset 40",
         "create mod",
         "modpack",
         {},
         40,
         std::nullopt,
         fixed("4471", "create mod", "2", "40")},
        {"sort follows", "", "modpack", sorted("follows"), 0, std::nullopt, fixed("4471")},
        {"sort relevance", "", "modpack", sorted("relevance"), 0, std::nullopt, fixed("4471")},
        {"sort downloads", "", "modpack", sorted("downloads"), 0, std::nullopt,
         fixed("4471", "", "6")},
        {"sort newest", "", "modpack", sorted("newest"), 0, std::nullopt, fixed("4471", "", "3")},
        {"sort updated", "", "modpack", sorted("updated"), 0, std::nullopt, fixed("4471", "", "3")},
        {"mod, no filters",
         "",
         "mod",
         {},
         0,
         fabric_1201,
         plus(fixed("6"), {{"gameVersion", "1.20.1"}, {"modLoaderType", "4"}})},
        {"mod, any version and loader", "", "mod", filters({}, {}, true, true), 0, fabric_1201,
         fixed("6")},
        {"datapack keeps the version only",
         "",
         "datapack",
         {},
         0,
         fabric_1201,
         plus(fixed("6945"), {{"gameVersion", "1.20.1"}})},
        {"resourcepack keeps the version only",
         "",
         "resourcepack",
         {},
         0,
         fabric_1201,
         plus(fixed("12"), {{"gameVersion", "1.20.1"}})},
        {"datapack, any version", "", "datapack", filters({}, {}, true), 0, fabric_1201,
         fixed("6945")},
        {"shader",
         "",
         "shader",
         {},
         0,
         fabric_1201,
         plus(fixed("6552"), {{"gameVersion", "1.20.1"}})},
        {"first loader only", "", "mod", filters({"1.19.2"}, {"fabric", "quilt"}), 0, fabric_1201,
         plus(fixed("6"), {{"gameVersion", "1.19.2"}, {"modLoaderType", "4"}})},
        {"loader case ignored", "", "mod", filters({}, {"NeoForge"}), 0, fabric_1201,
         plus(fixed("6"), {{"gameVersion", "1.20.1"}, {"modLoaderType", "6"}})},
        {"loader without number", "", "mod", filters({}, {"vanilla"}), 0, fabric_1201,
         plus(fixed("6"), {{"gameVersion", "1.20.1"}})},
        {"instance loader without number",
         "",
         "mod",
         {},
         0,
         SearchInstance{"1.20.1", "vanilla"},
         plus(fixed("6"), {{"gameVersion", "1.20.1"}})},
        {"instance without version or loader", "", "mod", {}, 0, SearchInstance{}, fixed("6")},
        {"instance with an empty version",
         "",
         "mod",
         {},
         0,
         SearchInstance{"", "forge"},
         plus(fixed("6"), {{"modLoaderType", "1"}})},
        {"content, empty version filter", "", "mod", filters({""}), 0, fabric_1201,
         plus(fixed("6"), {{"modLoaderType", "4"}})},
        {"modpack, empty version filter", "", "modpack", filters({""}), 0, std::nullopt,
         plus(fixed("4471"), {{"gameVersion", ""}})},
        {"modpack, loader filter", "", "modpack", filters({"1.18.2"}, {"Forge"}), 0, std::nullopt,
         plus(fixed("4471"), {{"gameVersion", "1.18.2"}, {"modLoaderType", "1"}})},
        {"categories 6, adventure, 12", "", "modpack", with_categories({"6", "adventure", "12"}), 0,
         std::nullopt, plus(fixed("4471"), {{"categoryIds", "[6,12]"}})},
        {"category adventure alone", "", "modpack", with_categories({"adventure"}), 0, std::nullopt,
         fixed("4471")},
    };
    for (const auto& c : cases) {
        FakeCurseforge fake;
        fake.server.answer("/v1/mods/search", Answer::json(R"({"data":[]})"));
        auto hits =
            curseforge_search(fake.client(), c.query, c.kind, c.filters, c.offset, c.instance);
        ASSERT_TRUE(hits) << c.name << ": " << hits.error().message();
        EXPECT_TRUE(hits->empty()) << c.name;
        const auto seen = fake.server.requests_to("/v1/mods/search");
        ASSERT_EQ(seen.size(), 1u) << c.name;
        // Compares the complete list, so a surplus pair fails as surely as a missing or misplaced
        // one.
        EXPECT_EQ(seen[0].query, c.sent) << c.name;
    }
}

TEST(CurseforgeSearch, HitsMappedInReplyOrder) {
    FakeCurseforge fake;
    // The first record is full; the second has little beyond id and name and shows the defaults.
    // Its negative id and count are deliberate edge values.
    fake.server.answer("/proxy/mods/search", Answer::json(R"({"data":[
        {"id":42,"name":"Pack","slug":"pack","summary":"A pack","logo":{"url":"https://i.test/l.png"},
         "downloadCount":1234.9,"authors":[{"name":"Ann"},{"name":"Bo"}],
         "links":{"websiteUrl":"https://w.test"},
         "categories":[{"name":"Tech"},{"name":""},{"name":"Magic"}],
         "dateModified":"2026-01-02T03:04:05Z","thumbsUpCount":9},
        {"id":-3,"name":"Bare","downloadCount":-5,"logo":{"url":null}}]})"));
    // An empty instance keeps the search in content mode without adding a version or loader.
    auto hits = curseforge_search(fake.client(""), "", "mod", {}, 0, SearchInstance{});
    ASSERT_TRUE(hits) << hits.error().message();
    ASSERT_EQ(hits->size(), 2u);

    // Built field by field and compared whole, so fields not set here must also keep their
    // defaults in the hit.
    SearchHit first;
    first.project_id = "42";
    first.slug = "pack";
    first.title = "Pack";
    first.description = "A pack";
    first.icon_url = "https://i.test/l.png";
    // The fraction of 1234.9 is cut off, not rounded up.
    first.downloads = 1234;
    first.author = "Ann";
    first.project_type = "mod";
    first.source = "curseforge";
    // The category with an empty name is dropped and the others keep their order.
    first.categories = {"Tech", "Magic"};
    first.date_modified = "2026-01-02T03:04:05Z";
    first.follows = 9;
    EXPECT_EQ((*hits)[0], first);

    const SearchHit& bare = (*hits)[1];
    // The id is only turned into text, so its sign survives, while the negative download count
    // becomes 0.
    EXPECT_EQ(bare.project_id, "-3");
    EXPECT_EQ(bare.downloads, 0u);
    EXPECT_EQ(bare.author, "");
    // A logo object whose address is null gives no icon, just like a missing logo.
    EXPECT_EQ(bare.icon_url, std::nullopt);
    EXPECT_EQ(bare.follows, 0u);
    EXPECT_TRUE(bare.versions.empty());
    EXPECT_EQ(bare.source, "curseforge");
}

TEST(CurseforgeSearch, DownloadCountConversionTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // Fractions are cut toward zero, and NaN and negative values give 0. 1.8446744073709550e19 is
    // stored as 18446744073709549568, the largest double below 2^64, and converts exactly; 2^64
    // itself and anything above, infinity included, gives the maximum. The limits have to be
    // tested before the cast, because converting a NaN or an out-of-range double to an integer is
    // undefined behaviour in C++.
    const std::vector<std::pair<double, std::uint64_t>> cases = {
        {1234.9, 1234},
        {0.99, 0},
        {-5, 0},
        {-0.0, 0},
        {nan, 0},
        {125, 125},
        {1.8446744073709550e19, 18446744073709549568u},
        {18446744073709551616.0, max},
        {1e30, max},
        {inf, max},
        {-inf, 0},
    };
    for (const auto& [count, downloads] : cases) {
        curseforge::ApiMod mod;
        mod.id = 1;
        mod.name = "n";
        mod.download_count = count;
        EXPECT_EQ(curseforge_mod_to_hit(mod, "mod").downloads, downloads) << count;
    }
}

TEST(CurseforgeSearch, FailuresReturnNoList) {
    FakeCurseforge fake;
    // The second record has no name. One undecodable record fails the whole search, and the good
    // hit before it is not returned.
    fake.server.answer("/v1/mods/search",
                       Answer::json(R"({"data":[{"id":1,"name":"a"},{"id":2}]})"));
    auto broken = curseforge_search(fake.client(), "", "modpack", {}, 0, std::nullopt);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().text(), "error decoding response body");

    // Setting an answer for the same path again replaces the earlier one.
    fake.server.answer("/v1/mods/search", Answer::status_only(500));
    auto failed = curseforge_search(fake.client(), "", "modpack", {}, 0, std::nullopt);
    ASSERT_FALSE(failed);
    // The error names the address without the search pairs.
    EXPECT_EQ(failed.error().text(),
              "curseforge " + fake.api() + "/mods/search -> 500 Internal Server Error");
}

}  // namespace
}  // namespace modplatform
