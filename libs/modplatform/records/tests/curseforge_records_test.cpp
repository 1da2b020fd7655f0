// The CurseForge answer records: the envelopes, mods and files, their integer ranges, null, the
// array forms, and keys compared after their escapes are resolved.
#include "modplatform/records/curseforge_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "read_cases.hpp"

namespace modplatform::curseforge {
namespace {

using namespace modplatform::testing;

// Each constant binds one typed deserialize function to the common Reader type, so rows for
// different answers can stand in one table. A row compares an outcome text and not the record that
// was read; the values are checked in AbsentKeysTakeTheirDefaults.
constexpr Reader kFiles = read_with<deserialize_ApiFiles>;
// Here data is a single file, while for kFiles it is a list, so {"data":null} fails with "expected
// struct ApiFile" here and with "expected a sequence" there.
constexpr Reader kFile = read_with<deserialize_FileAnswer>;
constexpr Reader kSearch = read_with<deserialize_SearchResponse>;
constexpr Reader kMod = read_with<deserialize_ModAnswer>;
// Messages about this envelope name DataWrap and not TextAnswer, unlike those of kFiles and
// kSearch, which name ApiFiles and SearchResponse.
constexpr Reader kText = read_with<deserialize_TextAnswer>;
constexpr Reader kCategories = read_with<deserialize_CategoriesAnswer>;
constexpr Reader kGameVersions = read_with<deserialize_GameVersionsAnswer>;

// A mod answer whose mod holds id 1, name "n" and `more`.
std::string mod(std::string more) { return R"({"data":{"id":1,"name":"n")" + more + "}}"; }
// A file answer whose file holds id 1, fileName "f" and `more`.
std::string file(std::string more) { return R"({"data":{"id":1,"fileName":"f")" + more + "}}"; }

// A row holds a reader, an input and the expected outcome: "ok", or the message without its
// position. The element counts in the messages have to follow the records: ApiMod has 11 fields
// and ApiFile 8. In array form a short input is reported by the number of elements it holds, not
// by the position that is missing. [1,2] gives "invalid length 2", although the third position has
// a default and the required one is the fourth, fileName. A surplus element is not skipped as an
// unknown key is; it ends in "trailing characters".
TEST(CurseforgeRecords, ReadingTable) {
    // Two kinds of integer failure are kept apart. A number written with a fraction or exponent is
    // floating point whatever its value, so 12.0 and 1e3 are an "invalid type" for an i64, the
    // latter shown as 1000.0. A whole number outside the range is an "invalid value":
    // 9223372036854775807 reads, and one more fails. downloadCount is an f64 and takes 125 as well
    // as -1.5e300. A key that may be absent does not thereby accept null: summary can be left out,
    // yet null there fails.
    expect_cases({
        // The file list envelope; the whole text holds one value.
        {kFiles, R"({"data":[]})", "ok"},
        {kFiles, "{}", "missing field `data`"},
        {kFiles, R"({"data":null})", "invalid type: null, expected a sequence"},
        {kFiles, R"({"data":[],"data":[]})", "duplicate field `data`"},
        {kFiles,
         R"({"data":[],"pagination":{"index":0,"pageSize":50,"resultCount":0,"totalCount":0}})",
         "ok"},
        {kFiles, " {\"data\":[]} \n\t\r", "ok"},
        {kFiles, R"({"data":[]} x)", "trailing characters"},
        {kFiles, R"({"data":[]}])", "trailing characters"},
        {kFiles, "[]", "invalid length 0, expected struct ApiFiles with 1 element"},
        {kFiles, "[[]]", "ok"},
        {kFiles, "[[],1]", "trailing characters"},
        {kFiles, "7", "invalid type: integer `7`, expected struct ApiFiles"},
        {kFiles, R"({"data":[{"id":1,"fileName":"f"},{"id":2}]})", "missing field `fileName`"},

        // One file: id and fileName required; integers within their types' ranges.
        {kFile, file(""), "ok"},
        {kFile, R"({"data":{"fileName":"f"}})", "missing field `id`"},
        {kFile, R"({"data":{"id":1}})", "missing field `fileName`"},
        {kFile, file(R"(,"downloadUrl":null,"displayName":"d","modId":-5)"), "ok"},
        {kFile, file(R"(,"displayName":null)"), "invalid type: null, expected a string"},
        {kFile, file(R"(,"gameVersions":null)"), "invalid type: null, expected a sequence"},
        {kFile, R"({"data":{"id":12.0,"fileName":"f"}})",
         "invalid type: floating point `12.0`, expected i64"},
        {kFile, R"({"data":{"id":"12","fileName":"f"}})",
         "invalid type: string \"12\", expected i64"},
        {kFile, R"({"data":{"id":1e3,"fileName":"f"}})",
         "invalid type: floating point `1000.0`, expected i64"},
        {kFile, R"({"data":{"id":-9223372036854775808,"fileName":"f"}})", "ok"},
        {kFile, R"({"data":{"id":9223372036854775807,"fileName":"f"}})", "ok"},
        {kFile, R"({"data":{"id":9223372036854775808,"fileName":"f"}})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {kFile, R"({"data":{"id":-9223372036854775809,"fileName":"f"}})",
         "invalid value: integer `-9223372036854775809`, expected i64"},
        {kFile, file(R"(,"hashes":[{"value":"a","algo":4294967295}])"), "ok"},
        {kFile, file(R"(,"hashes":[{"value":"a","algo":4294967296}])"),
         "invalid value: integer `4294967296`, expected u32"},
        {kFile, file(R"(,"hashes":[{"value":"a","algo":-1}])"),
         "invalid value: integer `-1`, expected u32"},
        {kFile, file(R"(,"hashes":[{"value":null}])"), "invalid type: null, expected a string"},
        {kFile, file(R"(,"hashes":[{}, ["v", 1]])"), "ok"},
        {kFile, file(R"(,"dependencies":[{"modId":5,"relationType":3.0}])"),
         "invalid type: floating point `3.0`, expected u32"},
        {kFile, file(R"(,"dependencies":[{"modId":5,"relationType":3,"fileId":9}])"), "ok"},
        {kFile, file(R"(,"dependencies":[{"modId":5.5}])"),
         "invalid type: floating point `5.5`, expected i64"},
        {kFile, file(R"(,"dependencies":[[5,3,1]])"), "trailing characters"},
        // The array form: fileName is the fourth position.
        {kFile, R"({"data":[1]})", "invalid length 1, expected struct ApiFile with 8 elements"},
        {kFile, R"({"data":[1,2]})", "invalid length 2, expected struct ApiFile with 8 elements"},
        {kFile, R"({"data":[1,2,"d"]})",
         "invalid length 3, expected struct ApiFile with 8 elements"},
        {kFile, R"({"data":[1,2,"d","f"]})", "ok"},
        {kFile, R"({"data":[1,2,"d","f",null,[],[],[],0]})", "trailing characters"},
        {kFile, R"({"data":null})", "invalid type: null, expected struct ApiFile"},

        // Mods: id and name required; only logo, links and dateModified take null.
        {kMod, mod(""), "ok"},
        {kMod, R"({"data":{"id":1}})", "missing field `name`"},
        {kMod, R"({"data":{"ID":1,"name":"n"}})", "missing field `id`"},
        {kMod, R"({"data":{"\u0069d":1,"name":"n"}})", "ok"},
        {kMod, R"({"data":{"id":1,"id":2,"name":"n"}})", "duplicate field `id`"},
        {kMod, R"({"data":{"id":1,"\u0069d":2,"name":"n"}})", "duplicate field `id`"},
        {kMod, mod(R"(,"summary":null)"), "invalid type: null, expected a string"},
        {kMod, mod(R"(,"logo":null,"links":null,"dateModified":null)"), "ok"},
        {kMod, mod(R"(,"authors":null)"), "invalid type: null, expected a sequence"},
        {kMod, mod(R"(,"categories":[{"name":null}])"), "invalid type: null, expected a string"},
        {kMod, mod(R"(,"authors":[{"id":5,"url":"x"},["a"]])"), "ok"},
        {kMod, mod(R"(,"logo":{})"), "ok"},
        {kMod, mod(R"(,"logo":["u"])"), "ok"},
        {kMod, mod(R"(,"logo":"u")"), "invalid type: string \"u\", expected struct ApiLogo"},
        {kMod, mod(R"(,"logo":{"url":1})"), "invalid type: integer `1`, expected a string"},
        {kMod, mod(R"(,"logo":nul)"), "expected ident"},
        {kMod, mod(R"(,"logo":nulL)"), "expected ident"},
        {kMod, R"({"data":{"id":1,"name":"n","logo":nu)", "EOF while parsing a value"},
        {kMod, mod(R"(,"links":{"websiteUrl":"w","wikiUrl":null})"), "ok"},
        {kMod, mod(R"(,"links":5)"), "invalid type: integer `5`, expected struct ApiLinks"},
        {kMod, mod(R"(,"downloadCount":125)"), "ok"},
        {kMod, mod(R"(,"downloadCount":-1.5e300)"), "ok"},
        {kMod, mod(R"(,"downloadCount":"125")"), "invalid type: string \"125\", expected f64"},
        {kMod, mod(R"(,"downloadCount":null)"), "invalid type: null, expected f64"},
        {kMod, mod(R"(,"thumbsUpCount":-1)"), "invalid value: integer `-1`, expected u64"},
        {kMod, mod(R"(,"thumbsUpCount":18446744073709551615)"), "ok"},
        {kMod, mod(R"(,"thumbsUpCount":18446744073709551616)"),
         "invalid value: integer `18446744073709551616`, expected u64"},
        {kMod, mod(R"(,"screenshots":[{"url":"x"}],"latestFiles":[{"id":2}],"classId":6)"), "ok"},
        {kMod, R"({"data":[7,"n"]})", "ok"},
        {kMod, R"({"data":[7]})", "invalid length 1, expected struct ApiMod with 11 elements"},
        {kMod, R"({"data":[7,"n","s","d",null,0,[],null,[],null,0]})", "ok"},
        {kMod, R"({"data":[7,"n","s","d",null,0,[],null,[],null,0,1]})", "trailing characters"},
        {kSearch, R"({"data":[{"id":1,"name":"n"}],"pagination":{}})", "ok"},
        {kSearch, R"({"data":[{"id":1,"name":"n"},{"id":2}]})", "missing field `name`"},
        {kSearch, "{}", "missing field `data`"},
        {kSearch, "[]", "invalid length 0, expected struct SearchResponse with 1 element"},

        // The other envelopes.
        {kText, R"({"data":"<p>Hi</p>"})", "ok"},
        {kText, R"({"data":null})", "invalid type: null, expected a string"},
        {kText, "[]", "invalid length 0, expected struct DataWrap with 1 element"},
        {kText, R"(["x"])", "ok"},
        {kText, "5", "invalid type: integer `5`, expected struct DataWrap"},
        {kMod, "{}", "missing field `data`"},
        {kCategories,
         R"({"data":[{"id":1,"name":"Magic","iconUrl":null,"slug":"magic","classId":6}]})", "ok"},
        {kCategories, R"({"data":[{"name":"Magic"}]})", "missing field `id`"},
        {kCategories, R"({"data":[[5]]})", "ok"},
        {kCategories, R"({"data":[[]]})",
         "invalid length 0, expected struct ApiCategory with 3 elements"},
        {kCategories, R"({"data":[{"id":1,"name":null}]})",
         "invalid type: null, expected a string"},
        {kGameVersions, R"({"data":[{"versionString":"1.20.1","id":5},{}]})", "ok"},
        {kGameVersions, R"({"data":[{"versionString":null}]})",
         "invalid type: null, expected a string"},
    });
}

// The table shows that short inputs read; this test shows what they read as. Whole records are
// compared, so a default that changes in one field is noticed.
TEST(CurseforgeRecords, AbsentKeysTakeTheirDefaults) {
    // mod("") is {"data":{"id":1,"name":"n"}}, so nine of the eleven fields come from defaults:
    // empty texts and lists, zero counts, and nullopt for logo, links and dateModified.
    auto bare = deserialize_ModAnswer(mod(""));
    ASSERT_TRUE(bare) << bare.error().to_string();
    EXPECT_EQ(bare->data,
              (ApiMod{1, "n", "", "", std::nullopt, 0.0, {}, std::nullopt, {}, std::nullopt, 0}));

    // The array ends after the last required position, and the nine positions behind it take the
    // same defaults as absent keys do.
    auto from_array = deserialize_ModAnswer(R"({"data":[7,"n"]})");
    ASSERT_TRUE(from_array);
    EXPECT_EQ(from_array->data,
              (ApiMod{7, "n", "", "", std::nullopt, 0.0, {}, std::nullopt, {}, std::nullopt, 0}));

    // A present but empty object differs from an absent one: "logo":{} gives an ApiLogo whose url
    // is nullopt, not a missing logo. The author written as {} stays in the list with an empty
    // name, and the integer 125 is read into a floating point field.
    auto full = deserialize_ModAnswer(mod(
        R"(,"slug":"s","summary":"d","logo":{},"downloadCount":125,"authors":[{"name":"a"},{}],)"
        R"("links":{"websiteUrl":"w"},"categories":[{"name":"c"}],"dateModified":"2024","thumbsUpCount":3)"));
    ASSERT_TRUE(full) << full.error().to_string();
    // The values stand in field order, which is also the order of positions in the array form, so
    // moving a field in ApiMod changes both.
    EXPECT_EQ(full->data, (ApiMod{1,
                                  "n",
                                  "s",
                                  "d",
                                  ApiLogo{std::nullopt},
                                  125.0,
                                  {{"a"}, {""}},
                                  ApiLinks{"w"},
                                  {{"c"}},
                                  "2024",
                                  3}));

    // Nested records have an array form too. ["u"] fills the url of the logo, and "links":[] is a
    // present ApiLinks without a websiteUrl, where null would leave links itself empty.
    auto fraction = deserialize_ModAnswer(mod(R"(,"downloadCount":1.5e3,"logo":["u"],"links":[])"));
    ASSERT_TRUE(fraction);
    EXPECT_EQ(fraction->data.download_count, 1500.0);
    EXPECT_EQ(fraction->data.logo, ApiLogo{"u"});
    EXPECT_EQ(fraction->data.links, ApiLinks{std::nullopt});

    // The two forms may be mixed within one list. The second file gives all eight positions: id 2,
    // modId 3, displayName, fileName, downloadUrl, game versions, then hashes as value and algo,
    // then dependencies as modId and relationType.
    auto files = deserialize_ApiFiles(
        R"({"data":[{"id":1,"fileName":"f"},[2,3,"d","g","u",["1.20.1","Forge"],[["x",2],["y",1]],[[5,3],{}]]]})");
    ASSERT_TRUE(files) << files.error().to_string();
    // An absent modId reads as 0, and the dependency {} as {0, 0}; neither can be told from a zero
    // in the answer.
    const std::vector<ApiFile> want = {
        {1, 0, "", "f", std::nullopt, {}, {}, {}},
        {2, 3, "d", "g", "u", {"1.20.1", "Forge"}, {{"x", 2}, {"y", 1}}, {{5, 3}, {0, 0}}},
    };
    EXPECT_EQ(files->data, want);

    // [5] gives an id alone; the name falls back to empty text and the third field to nullopt.
    auto category = deserialize_CategoriesAnswer(R"({"data":[[5]]})");
    ASSERT_TRUE(category);
    EXPECT_EQ(category->data.at(0), (ApiCategory{5, "", std::nullopt}));

    // An entry without versionString is kept as an empty text and not dropped, so users of the
    // list have to expect "".
    auto versions = deserialize_GameVersionsAnswer(R"({"data":[{"versionString":"1.20.1"},{}]})");
    ASSERT_TRUE(versions);
    const std::vector<ApiMcVersion> want_versions = {{"1.20.1"}, {""}};
    EXPECT_EQ(versions->data, want_versions);
}

}  // namespace
}  // namespace modplatform::curseforge
