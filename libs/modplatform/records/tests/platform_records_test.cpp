// The platform result records: their readers' messages, their writers' exact text, and the cache
// form read back equal.
#include "modplatform/records/platform_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "read_cases.hpp"

namespace modplatform {
namespace {

using namespace modplatform::testing;

// Five records are read straight from text and can share the table. SearchFilters is read from a
// parsed json value and has its own rows further down, through filters_outcome.
constexpr Reader kVersion = read_with<deserialize_ResolvedVersion>;
constexpr Reader kHit = read_with<deserialize_SearchHit>;
constexpr Reader kOptions = read_with<deserialize_FilterOptions>;
constexpr Reader kModrinth = read_with<deserialize_ModrinthProject>;
constexpr Reader kCurseforge = read_with<deserialize_CurseforgeProject>;

// The four required facts; everything else at its default.
ResolvedVersion bare_version(std::string id) {
    // The six fields not set below keep the initial values of the struct. Comparing this with a
    // record read from a minimal text therefore also checks that the reader's defaults and the
    // struct's agree.
    ResolvedVersion v;
    v.version_id = std::move(id);
    // These three values match the ones in kMinimalVersion, and the two are compared in
    // AbsentKeysTakeTheirDefaults, so a change here has to be made there too.
    v.version_number = "1";
    v.filename = "f";
    v.url = "u";
    return v;
}

// The minimal version's text with `more` keys after its four.
std::string version_with(const std::string& more) {
    // `more` has to start with a comma, or be empty, which gives the minimal version itself. With
    // ,"sha1":7 the text ends in "url":"u","sha1":7}.
    return R"({"version_id":"v","version_number":"1","filename":"f","url":"u")" + more + "}";
}

// A FilterOptions text with these two category lists.
std::string options_with(const std::string& categories, const std::string& licenses) {
    // Both arguments are complete JSON arrays, pasted in unchecked. The other five keys are valid,
    // so a failing row points at an element of one of the two lists.
    return R"({"categories":)" + categories + R"(,"gameVersions":[],"loaders":[],"licenses":)" +
           licenses + R"(,"sorts":[],"supportsEnvironment":true,"supportsAdvancedFacets":false})";
}

const std::string kMinimalVersion =
    R"({"version_id":"v","version_number":"1","filename":"f","url":"u"})";

// Absent keys and absent positions do not follow the same rule. As keys, sha512 and sha1 may be
// missing and read as null; as positions they must be there, so four or five elements fail and six
// pass. The lists and manual_only behind them have defaults in both forms. VersionDep is alike:
// {"required":true} reads without ids, but ["p",null] fails with length 2. If several required
// keys are missing, the first in field order is named: a version without version_id and url
// reports version_id.
TEST(PlatformRecords, ReadingTable) {
    // downloads and follows are unsigned 64-bit, but follows may be null and downloads may not. -1
    // and 18446744073709551616 are an "invalid value", being whole numbers out of range; 12.0 and
    // 1e3 are an "invalid type", though their values are whole. In a CurseforgeProject downloads
    // is the last required position, the eighth, so seven elements fail, eight pass and ten end in
    // "trailing characters". Key names are compared by case: "URL" is not url, and "gameversions"
    // leaves gameVersions missing.
    expect_cases({
        // ResolvedVersion: four required keys in field order, the rest take defaults.
        {kVersion, kMinimalVersion, "ok"},
        {kVersion, R"({"version_number":"1","filename":"f"})", "missing field `version_id`"},
        {kVersion, R"({"version_id":"v","version_number":"1","filename":"f"})",
         "missing field `url`"},
        {kVersion, R"({"version_id":"v","version_number":"1","filename":"f","URL":"u"})",
         "missing field `url`"},
        {kVersion,
         R"({"version_id":"v","version_number":"1","filename":"f","filename":"g","url":"u"})",
         "duplicate field `filename`"},
        {kVersion, R"({"version_id":null,"version_number":"1","filename":"f","url":"u"})",
         "invalid type: null, expected a string"},
        {kVersion, version_with(R"(,"sha512":null,"sha1":null)"), "ok"},
        {kVersion, version_with(R"(,"sha1":7)"), "invalid type: integer `7`, expected a string"},
        {kVersion, version_with(R"(,"loaders":null)"), "invalid type: null, expected a sequence"},
        {kVersion, version_with(R"(,"manual_only":null)"),
         "invalid type: null, expected a boolean"},
        {kVersion, version_with(R"(,"dependencies":[{"project_id":"p"}])"),
         "missing field `required`"},
        {kVersion, version_with(R"(,"dependencies":[{"required":true}])"), "ok"},
        {kVersion, version_with(R"(,"dependencies":[["p",null,false]])"), "ok"},
        {kVersion, version_with(R"(,"dependencies":[["p",null]])"),
         "invalid length 2, expected struct VersionDep with 3 elements"},
        {kVersion, version_with(R"(,"dependencies":[[true]])"),
         "invalid type: boolean `true`, expected a string"},
        {kVersion, version_with(R"(,"x":{"a":[1,{"b":null}],"c":"}"},"y":[[]])"), "ok"},
        // The array form needs every position through sha1, null allowed there.
        {kVersion, R"(["v","1","f","u",null,null])", "ok"},
        {kVersion, R"(["v","1","f","u",null])",
         "invalid length 5, expected struct ResolvedVersion with 10 elements"},
        {kVersion, R"(["v","1","f","u"])",
         "invalid length 4, expected struct ResolvedVersion with 10 elements"},
        {kVersion, "[]", "invalid length 0, expected struct ResolvedVersion with 10 elements"},
        {kVersion, R"(["v","1","f","u",null,null,[],[],[],false])", "ok"},
        {kVersion, R"(["v","1","f","u",null,null,[],[],[],false,1])", "trailing characters"},
        {kVersion, "42", "invalid type: integer `42`, expected struct ResolvedVersion"},
        {kVersion, "null", "invalid type: null, expected struct ResolvedVersion"},
        // One whole text: white space around it, nothing else.
        {kVersion, " \t\r\n" + kMinimalVersion + " \n\t\r ", "ok"},
        {kVersion, kMinimalVersion + " x", "trailing characters"},
        {kVersion, kMinimalVersion + kMinimalVersion, "trailing characters"},

        // SearchHit: project_id and title required; downloads an unsigned 64-bit integer.
        {kHit, R"({"project_id":"p","title":"t"})", "ok"},
        {kHit, R"({"project_id":"p","slug":"s"})", "missing field `title`"},
        {kHit, R"({"title":"t"})", "missing field `project_id`"},
        {kHit, R"({"project_id":"p","title":"t","title":"u"})", "duplicate field `title`"},
        {kHit, R"({"project_id":"p","title":"t","downloads":0})", "ok"},
        {kHit, R"({"project_id":"p","title":"t","downloads":18446744073709551615})", "ok"},
        {kHit, R"({"project_id":"p","title":"t","downloads":18446744073709551616})",
         "invalid value: integer `18446744073709551616`, expected u64"},
        {kHit, R"({"project_id":"p","title":"t","downloads":12.0})",
         "invalid type: floating point `12.0`, expected u64"},
        {kHit, R"({"project_id":"p","title":"t","downloads":-1})",
         "invalid value: integer `-1`, expected u64"},
        {kHit, R"({"project_id":"p","title":"t","downloads":1e3})",
         "invalid type: floating point `1000.0`, expected u64"},
        {kHit, R"({"project_id":"p","title":"t","downloads":null})",
         "invalid type: null, expected u64"},
        {kHit,
         R"({"project_id":"p","title":"t","follows":null,"icon_url":null,"date_modified":null})",
         "ok"},
        {kHit, R"({"project_id":"p","title":"t","follows":-1})",
         "invalid value: integer `-1`, expected u64"},
        {kHit, R"({"project_id":"p","title":"t","follows":2.5})",
         "invalid type: floating point `2.5`, expected u64"},
        {kHit, R"({"project_id":"p","title":"t","follows":"3"})",
         "invalid type: string \"3\", expected u64"},
        {kHit, R"({"project_id":"p","title":"t","slug":null})",
         "invalid type: null, expected a string"},
        // Further keys of a Modrinth hit.
        {kHit,
         R"({"project_id":"p","title":"t","license":"mit","gallery":["a"],)"
         R"("display_categories":[],"color":123,"featured_gallery":null})",
         "ok"},
        {kHit, R"(["p"])", "invalid length 1, expected struct SearchHit with 13 elements"},
        {kHit, R"(["p","s"])", "invalid length 2, expected struct SearchHit with 13 elements"},
        {kHit, R"(["p","s","t"])", "ok"},

        // FilterOptions: all seven keys required; FilterCategory needs id and name.
        {kOptions, options_with("[]", "[]"), "ok"},
        {kOptions, options_with(R"([{"id":"a"}])", "[]"), "missing field `name`"},
        {kOptions, options_with("[]", R"([{"id":"a","name":null}])"),
         "invalid type: null, expected a string"},
        {kOptions, options_with(R"([["a"]])", "[]"),
         "invalid length 1, expected struct FilterCategory with 3 elements"},
        {kOptions, options_with("[]", R"([["mit","MIT"],{"id":"x","name":"X","icon":null}])"),
         "ok"},
        {kOptions,
         R"({"categories":[],"gameversions":[],"loaders":[],"licenses":[],"sorts":[],)"
         R"("supportsEnvironment":true,"supportsAdvancedFacets":false})",
         "missing field `gameVersions`"},
        {kOptions, R"([[],[],[],[],[],true])",
         "invalid length 6, expected struct FilterOptions with 7 elements"},
        {kOptions, R"([[],[],[],[],[],true,false])", "ok"},

        // ModrinthProject: only id required.
        {kModrinth, R"({"id":"p"})", "ok"},
        {kModrinth, R"({"slug":"s"})", "missing field `id`"},
        {kModrinth, R"(["p"])", "ok"},
        {kModrinth, "[]", "invalid length 0, expected struct ModrinthProject with 7 elements"},
        {kModrinth, R"({"id":"p","downloads":12.0})",
         "invalid type: floating point `12.0`, expected u64"},
        {kModrinth, R"({"id":"p","downloads":-1})", "invalid value: integer `-1`, expected u64"},
        {kModrinth, R"({"id":"p","downloads":1e3})",
         "invalid type: floating point `1000.0`, expected u64"},
        {kModrinth, R"({"id":"p","downloads":18446744073709551615})", "ok"},
        {kModrinth, R"({"id":"p","body":null})", "invalid type: null, expected a string"},
        {kModrinth,
         R"({"id":"p","team":"t","versions":["a"],"license":{"id":"mit","url":null},"gallery":[{"url":"x"}]})",
         "ok"},
        {kModrinth, R"("p")", "invalid type: string \"p\", expected struct ModrinthProject"},

        // CurseforgeProject: all but icon_url, url and author required; the array form through
        // downloads, with the two optional positions present.
        {kCurseforge,
         R"({"id":"1","title":"t","description":"d","body":"b","slug":"s","downloads":5})", "ok"},
        {kCurseforge, R"({"id":"1","title":"t","description":"d","body":"b","slug":"s"})",
         "missing field `downloads`"},
        {kCurseforge, R"({"id":"1","title":"t","description":"d","slug":"s","downloads":5})",
         "missing field `body`"},
        {kCurseforge,
         R"({"id":"1","title":"t","description":"d","body":"b","slug":"s","downloads":5,"author":null})",
         "invalid type: null, expected a string"},
        {kCurseforge,
         R"({"id":"1","title":"t","description":"d","body":"b","slug":"s","downloads":-1})",
         "invalid value: integer `-1`, expected u64"},
        {kCurseforge,
         R"({"id":"1","title":"t","description":"d","body":"b","slug":"s","downloads":12.0})",
         "invalid type: floating point `12.0`, expected u64"},
        {kCurseforge,
         R"({"id":"1","title":"t","description":"d","body":"b","slug":"s","downloads":1e3})",
         "invalid type: floating point `1000.0`, expected u64"},
        {kCurseforge,
         R"({"id":1,"title":"t","description":"d","body":"b","slug":"s","downloads":5})",
         "invalid type: integer `1`, expected a string"},
        {kCurseforge, R"(["1","t","d","b",null,"s",null,5])", "ok"},
        {kCurseforge, R"(["1","t","d","b",null,"s",null])",
         "invalid length 7, expected struct CurseforgeProject with 9 elements"},
        {kCurseforge, R"(["1","t","d","b",null,"s",null,5,"a","x"])", "trailing characters"},
    });
}

TEST(PlatformRecords, AbsentKeysTakeTheirDefaults) {
    auto version = deserialize_ResolvedVersion(kMinimalVersion);
    ASSERT_TRUE(version) << version.error().to_string();
    EXPECT_EQ(*version, bare_version("v"));

    // The nested "source" belongs to the unknown key "extra" and has to be skipped with it. If the
    // reader took it for the hit's own key, source would become "curseforge".
    auto hit =
        deserialize_SearchHit(R"({"project_id":"p","title":"t","extra":{"source":"curseforge"}})");
    ASSERT_TRUE(hit) << hit.error().to_string();
    SearchHit want;
    want.project_id = "p";
    want.title = "t";
    EXPECT_EQ(*hit, want);
    // A default-made SearchHit supplies the same source as the reader, so the comparison above
    // would hold for another shared default too; the literal fixes which one it is.
    EXPECT_EQ(hit->source, "modrinth");

    auto from_array = deserialize_ModrinthProject(R"(["p"])");
    ASSERT_TRUE(from_array);
    EXPECT_EQ(*from_array, (ModrinthProject{"p", "", "", "", "", std::nullopt, 0}));

    // The eight elements reach through downloads and leave out author, which reads as "". The
    // number is the largest unsigned 64-bit one; passing it through a double would round it to
    // 18446744073709551616, which no longer fits.
    auto project =
        deserialize_CurseforgeProject(R"(["1","t","d","b",null,"s",null,18446744073709551615])");
    ASSERT_TRUE(project);
    EXPECT_EQ(*project, (CurseforgeProject{"1", "t", "d", "b", std::nullopt, "s", std::nullopt,
                                           18446744073709551615u, ""}));

    // A key whose escapes spell a known key is that key.
    auto escaped = deserialize_ModrinthProject(R"({"\u0069d":"p","d\u006fwnloads":3})");
    ASSERT_TRUE(escaped);
    // downloads is optional, so an escaped key that was not recognised would be skipped as unknown
    // and show up here as 0, not as a failed read.
    EXPECT_EQ(*escaped, (ModrinthProject{"p", "", "", "", "", std::nullopt, 3}));
}

// Seven texts are built, each lacking a different key, so that no field of FilterOptions can gain
// a default unnoticed. In the first pass categories is left out and the text starts with
// {"gameVersions":[],"loaders":[].
TEST(PlatformRecords, FilterOptionsFailsWithoutAnyOneOfItsKeys) {
    // keys and names run in parallel: the name at an index is the key left out at that index, so
    // the two have to keep the same order and length.
    const std::vector<std::string> keys = {R"("categories":[])",
                                           R"("gameVersions":[])",
                                           R"("loaders":[])",
                                           R"("licenses":[])",
                                           R"("sorts":[])",
                                           R"("supportsEnvironment":true)",
                                           R"("supportsAdvancedFacets":true)"};
    const std::vector<std::string> names = {
        "categories",          "gameVersions",          "loaders", "licenses", "sorts",
        "supportsEnvironment", "supportsAdvancedFacets"};
    for (std::size_t left_out = 0; left_out < keys.size(); ++left_out) {
        std::string text = "{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i == left_out) continue;
            // A text longer than the opening brace already holds a key. Testing i > 0 instead
            // would write a leading comma when the first key is the one left out.
            if (text.size() > 1) text += ",";
            text += keys[i];
        }
        text += "}";
        auto r = deserialize_FilterOptions(text);
        ASSERT_FALSE(r) << text;
        // message holds the bare wording; the place in the text is kept apart from it and is
        // checked through has_position below.
        EXPECT_EQ(r.error().message, "missing field `" + names[left_out] + "`");
        EXPECT_TRUE(r.error().has_position());
    }
}

// Whole texts are compared, so key order, the absence of white space, null for empty optionals and
// [] for empty lists are all part of what is fixed here. A field at its default is still written.
TEST(PlatformRecords, WritersGiveEveryKeyInFieldOrder) {
    EXPECT_EQ(
        serialize_ResolvedVersion(bare_version("v")),
        R"({"version_id":"v","version_number":"1","filename":"f","url":"u","sha512":null,"sha1":null,)"
        R"("game_versions":[],"loaders":[],"dependencies":[],"manual_only":false})");

    ResolvedVersion full{"123",
                         "My \"Mod\" 1.2",
                         "a\\b.jar",
                         "https://x/\n",
                         "ab",
                         "cd",
                         {"1.20.1", "1.20"},
                         {"fabric"},
                         {{"p", std::nullopt, true}, {std::nullopt, "v2", false}},
                         true};
    // In these raw literals \n is a backslash followed by n, the escaped form, while the url above
    // holds a real line break. The slashes of the url are written as they are.
    EXPECT_EQ(
        serialize_ResolvedVersion(full),
        R"({"version_id":"123","version_number":"My \"Mod\" 1.2","filename":"a\\b.jar",)"
        R"("url":"https://x/\n","sha512":"ab","sha1":"cd","game_versions":["1.20.1","1.20"],)"
        R"("loaders":["fabric"],"dependencies":[{"project_id":"p","version_id":null,"required":true},)"
        R"({"project_id":null,"version_id":"v2","required":false}],"manual_only":true})");

    EXPECT_EQ(serialize_search_hits({}), "[]");
    SearchHit hit{"p",   "s",      "t",          "d",       std::nullopt,           7, "a",
                  "mod", {"1.20"}, "curseforge", {"magic"}, "2024-01-01T00:00:00Z", 3};
    EXPECT_EQ(
        serialize_search_hits({hit}),
        R"([{"project_id":"p","slug":"s","title":"t","description":"d","icon_url":null,)"
        R"("downloads":7,"author":"a","project_type":"mod","versions":["1.20"],)"
        R"("source":"curseforge","categories":["magic"],"date_modified":"2024-01-01T00:00:00Z",)"
        R"("follows":3}])");

    EXPECT_EQ(serialize_version_summaries({}), "[]");
    // A summary has four keys and carries no filename, url, hashes or dependencies, so it cannot
    // be read back as a ResolvedVersion, which requires filename and url.
    EXPECT_EQ(
        serialize_version_summaries(
            {{"a", "1.0", {"1.20"}, {"forge", "neoforge"}}, {"b", "2.0", {}, {}}}),
        R"([{"version_id":"a","version_number":"1.0","game_versions":["1.20"],"loaders":["forge","neoforge"]},)"
        R"({"version_id":"b","version_number":"2.0","game_versions":[],"loaders":[]}])");

    // Categories and licenses have the same kind of element; one icon is set and the other is
    // nullopt, which is written as null and not left out. The two booleans differ, so exchanging
    // them would show.
    FilterOptions options{{{"magic", "Magic", "<svg/>"}},
                          {"1.20.1"},
                          {"fabric"},
                          {{"mit", "MIT", std::nullopt}},
                          {"relevance"},
                          true,
                          false};
    EXPECT_EQ(
        serialize_FilterOptions(options),
        R"({"categories":[{"id":"magic","name":"Magic","icon":"<svg/>"}],"gameVersions":["1.20.1"],)"
        R"("loaders":["fabric"],"licenses":[{"id":"mit","name":"MIT","icon":null}],"sorts":["relevance"],)"
        R"("supportsEnvironment":true,"supportsAdvancedFacets":false})");

    // The largest unsigned 64-bit number is written in full digits, without an exponent, which the
    // reader would refuse as floating point.
    EXPECT_EQ(
        serialize_ModrinthProject({"p", "s", "t", "d", "b", std::nullopt, 18446744073709551615u}),
        R"({"id":"p","slug":"s","title":"t","description":"d","body":"b","icon_url":null,)"
        R"("downloads":18446744073709551615})");
    // author is a plain text and is written as "", while the optional url is written as null. The
    // reader refuses null for author, so the difference matters when the text is read back.
    EXPECT_EQ(serialize_CurseforgeProject({"1", "t", "d", "b", "i", "s", std::nullopt, 0, ""}),
              R"({"id":"1","title":"t","description":"d","body":"b","icon_url":"i","slug":"s",)"
              R"("url":null,"downloads":0,"author":""})");
}

TEST(PlatformRecords, TextIsEscapedAndReadsBackUnchanged) {
    struct Escape {
        std::string text;
        std::string written;
    };
    const Escape cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nbreak", R"("line\nbreak")"},
        {"\b\t\f\r", R"("\b\t\f\r")"},
        {std::string("unit\x1f"
                     "sep\x01",
                     9),
         R"("unit\u001fsep\u0001")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x7f slash / é ✓", "\"\x7f slash / é ✓\""},
    };
    for (const auto& c : cases) {
        // version_id is used because it is the first key, which lets the check below look at the
        // beginning of the text alone.
        ResolvedVersion v = bare_version(c.text);
        std::string text = serialize_ResolvedVersion(v);
        EXPECT_TRUE(text.starts_with(R"({"version_id":)" + c.written + ",")) << text;
        auto back = deserialize_ResolvedVersion(text);
        ASSERT_TRUE(back) << back.error().to_string();
        EXPECT_EQ(*back, v);
    }
}

// Reading and writing are inverse for the record, not for the text: a shorter text reads, but is
// written back with the keys it lacked.
TEST(PlatformRecords, CacheFormsReadBackEqual) {
    const std::vector<ResolvedVersion> versions = {
        bare_version("v"),
        {"2012",
         "Big \"one\"",
         "My Mod 1.2.jar",
         "https://cdn/files/2/12/My%20Mod%201.2.jar",
         std::nullopt,
         "0a1b",
         {"1.20.1"},
         {"Forge"},
         {{"42", std::nullopt, true}, {"43", std::nullopt, false}},
         true},
    };
    for (const auto& v : versions) {
        auto back = deserialize_ResolvedVersion(serialize_ResolvedVersion(v));
        ASSERT_TRUE(back) << back.error().to_string();
        EXPECT_EQ(*back, v);
    }

    // A cached version without sha512 is written back with it as null.
    auto old = deserialize_ResolvedVersion(version_with(R"(,"sha1":"s")"));
    ASSERT_TRUE(old);
    // The text read had five keys; writing adds the other five, with sha512 as null in its place
    // before the given sha1.
    EXPECT_EQ(
        serialize_ResolvedVersion(*old),
        R"({"version_id":"v","version_number":"1","filename":"f","url":"u","sha512":null,"sha1":"s",)"
        R"("game_versions":[],"loaders":[],"dependencies":[],"manual_only":false})");

    // A hit without "source" is written with "modrinth".
    auto hit = deserialize_SearchHit(R"({"project_id":"p","title":"t"})");
    ASSERT_TRUE(hit);
    EXPECT_NE(serialize_SearchHit(*hit).find(R"("source":"modrinth")"), std::string::npos);

    FilterOptions options{{{"a", "A", std::nullopt}},
                          {"1.20"},
                          {"quilt"},
                          {{"mit", "MIT", "i"}},
                          {"downloads"},
                          false,
                          true};
    // The reader requires all seven keys, so a key that the writer dropped or spelled differently
    // would fail the read and not just yield a default.
    EXPECT_EQ(deserialize_FilterOptions(serialize_FilterOptions(options)).value(), options);
    // Here missing keys other than id do take defaults, so the fields are given values other than
    // their defaults; a key lost between writer and reader then shows as a difference. The line
    // break in body goes through escaping and back.
    ModrinthProject modrinth{"p", "s", "t", "d", "b\n", "i", 18446744073709551615u};
    EXPECT_EQ(deserialize_ModrinthProject(serialize_ModrinthProject(modrinth)).value(), modrinth);
    // icon_url is empty and url is set, the reverse of the project in the writer test, so both
    // optionals are met as null and as text.
    CurseforgeProject curseforge{"1", "t",         "d", "<p>b</p>", std::nullopt,
                                 "s", "https://w", 9,   "me"};
    EXPECT_EQ(deserialize_CurseforgeProject(serialize_CurseforgeProject(curseforge)).value(),
              curseforge);
}

// Read from the command layer's parsed value: messages have no position.
std::string filters_outcome(std::string_view text) {
    // Two steps can fail. Input that is not JSON gets a prefix, so a mistyped row cannot pass for
    // a message of the filter reader.
    auto value = json::parse_value(text);
    if (!value) return "bad test input: " + value.error().to_string();
    return outcome(deserialize_SearchFilters(*value));
}

// No key is required here, so {} gives a complete set of filters. The five optionals take null;
// the lists and booleans may be absent but refuse it.
TEST(PlatformRecords, SearchFiltersFromTheCommandArgument) {
    auto empty = json::parse_value("{}");
    ASSERT_TRUE(empty);
    auto defaults = deserialize_SearchFilters(*empty);
    ASSERT_TRUE(defaults) << defaults.error().to_string();
    EXPECT_EQ(*defaults, SearchFilters{});
    // The fields are looked at one by one as well, because comparing with SearchFilters{} would
    // still hold if the struct's own defaults changed along with the reader's.
    EXPECT_TRUE(defaults->categories.empty() && defaults->game_versions.empty() &&
                defaults->loaders.empty());
    EXPECT_FALSE(defaults->sort || defaults->environment || defaults->license ||
                 defaults->updated_after || defaults->created_after);
    EXPECT_FALSE(defaults->open_source || defaults->allow_any_version ||
                 defaults->allow_any_loader);

    // The two large numbers are the limits of a signed 64-bit integer and have to come through
    // json::parse_value as integers; "page" is an unknown key and is skipped.
    auto full = json::parse_value(
        R"({"categories":["magic"],"sort":"downloads","gameVersions":["1.20.1"],"loaders":["fabric"],)"
        R"("environment":"client","openSource":true,"license":"mit","updatedAfter":-9223372036854775808,)"
        R"("createdAfter":9223372036854775807,"allowAnyVersion":true,"allowAnyLoader":true,"page":3})");
    ASSERT_TRUE(full);
    auto filters = deserialize_SearchFilters(*full);
    ASSERT_TRUE(filters) << filters.error().to_string();
    // The smallest number belongs to updated_after and the largest to created_after. They are
    // neighbours of one type, so different values are needed to show an exchange.
    EXPECT_EQ(*filters, (SearchFilters{{"magic"},
                                       "downloads",
                                       {"1.20.1"},
                                       {"fabric"},
                                       "client",
                                       true,
                                       "mit",
                                       INT64_MIN,
                                       INT64_MAX,
                                       true,
                                       true}));

    struct FilterCase {
        const char* input;
        const char* want;
    };
    // [] reads as an array form whose positions all take defaults, while 5 and null are refused as
    // no struct at all. 9223372036854775808 is one above the largest i64 and is an "invalid
    // value"; 1e3 counts as floating point although it equals 1000.
    const FilterCase cases[] = {
        {R"({"sort":null,"environment":null,"license":null,"updatedAfter":null,"createdAfter":null})",
         "ok"},
        {"[]", "ok"},
        {R"({"openSource":"yes"})", "invalid type: string \"yes\", expected a boolean"},
        {R"({"openSource":null})", "invalid type: null, expected a boolean"},
        {R"({"categories":null})", "invalid type: null, expected a sequence"},
        {R"({"categories":"magic"})", "invalid type: string \"magic\", expected a sequence"},
        {R"({"sort":5})", "invalid type: integer `5`, expected a string"},
        {R"({"updatedAfter":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"createdAfter":1.5})", "invalid type: floating point `1.5`, expected i64"},
        {R"({"createdAfter":1e3})", "invalid type: floating point `1000.0`, expected i64"},
        {R"({"createdAfter":"5"})", "invalid type: string \"5\", expected i64"},
        {"5", "invalid type: integer `5`, expected struct SearchFilters"},
        {"null", "invalid type: null, expected struct SearchFilters"},
    };
    for (const auto& c : cases) EXPECT_EQ(filters_outcome(c.input), c.want) << c.input;
}

}  // namespace
}  // namespace modplatform
