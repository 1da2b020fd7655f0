/*
 * Pins the JSON forms of the smaller records stored with an instance: what is accepted, what is
 * written back, and the exact wording and position of each refusal. Most tests are tables that
 * pair an input with either the text it is written back as or its error message. The columns
 * matter because they show when a check happens: at the value itself, or only once the surrounding
 * object is complete. Reading is lenient about unknown and optional fields but strict about types,
 * and writing uses one fixed field order with defaults spelled out.
 */
#include <gtest/gtest.h>

#include "vexora-core/instance/pack_share.hpp"
#include "vexora-core/instance/pack_source.hpp"
#include "vexora-core/instance/quick_play.hpp"
#include "vexora-core/testing/record_cases.hpp"

namespace vexora {
namespace {

using testing::Case;

TEST(PackSourceJson, ObjectForm) {
    // The kind is judged as soon as it is read: "Modrinth" fails at column 18, its own closing
    // quote. Other fields wait until the object ends: the integer project_id sits at column 35,
    // but its error names column 50, the closing brace. Fields that the kind does not know are
    // dropped, even nested ones, and a missing project_id is fine for modrinth but not for
    // curseforge.
    const Case cases[] = {
        {R"({"kind":"none","url":"u"})", R"({"kind":"none"})"},
        {R"({"url":"u","kind":"packwiz"})", R"({"kind":"packwiz","url":"u","unsup":false})"},
        {R"({"kind":"packwiz","url":"","unsup":true})",
         R"({"kind":"packwiz","url":"","unsup":true})"},
        {R"({"kind":"modrinth","version_id":"v"})",
         R"({"kind":"modrinth","project_id":null,"version_id":"v"})"},
        {R"({"kind":"modrinth","project_id":null,"version_id":"v"})",
         R"({"kind":"modrinth","project_id":null,"version_id":"v"})"},
        {R"({"kind":"curseforge","project_id":"1","file_id":"2","x":{"y":[1]}})",
         R"({"kind":"curseforge","project_id":"1","file_id":"2"})"},
        {R"({"kind":"curseforge","project_id":1,"file_id":"2"})",
         "invalid type: integer `1`, expected a string at line 1 column 50"},
        {R"({"kind":"Modrinth"})",
         "unknown variant `Modrinth`, expected one of `none`, `packwiz`, `modrinth`, `curseforge` "
         "at line 1 column 18"},
        {R"({"kind":"CurseForge"})",
         "unknown variant `CurseForge`, expected one of `none`, `packwiz`, `modrinth`, "
         "`curseforge` at line 1 column 20"},
        {R"({"kind":7})",
         "invalid type: integer `7`, expected variant identifier at line 1 column 9"},
        {R"({"kind":"packwiz","url":"u","unsup":"true"})",
         "invalid type: string \"true\", expected a boolean at line 1 column 43"},
        {R"({"kind":"packwiz","url":"u","unsup":null})",
         "invalid type: null, expected a boolean at line 1 column 41"},
        {R"({"kind":"packwiz"})", "missing field `url` at line 1 column 18"},
        {R"({"kind":"modrinth"})", "missing field `version_id` at line 1 column 19"},
        {R"({"kind":"curseforge"})", "missing field `project_id` at line 1 column 21"},
        {R"({"kind":"curseforge","project_id":"1"})",
         "missing field `file_id` at line 1 column 38"},
        {R"({"url":"u"})", "missing field `kind` at line 1 column 11"},
        {"null",
         "invalid type: null, expected internally tagged enum PackSource at line 1 column 4"},
        {R"("none")",
         "invalid type: string \"none\", expected internally tagged enum PackSource at line 1 "
         "column 6"},
        {"5",
         "invalid type: integer `5`, expected internally tagged enum PackSource at line 1 column "
         "1"},
    };
    testing::check_cases<PackSource>(cases);
}

TEST(PackSourceJson, KindIsCheckedWhenMetAndRepeatsAreRefused) {
    // The unknown kind is reported although the entry before it is malformed as a field.
    EXPECT_EQ(testing::via_text<PackSource>(R"({"url":5,"kind":"x"})"),
              "unknown variant `x`, expected one of `none`, `packwiz`, `modrinth`, `curseforge` at "
              "line 1 column 19");
    // A second kind is refused at its key, column 21, before its value is read.
    EXPECT_EQ(testing::via_text<PackSource>(R"({"kind":"none","kind":"none"})"),
              "duplicate field `kind` at line 1 column 21");
    // A repeated url is noticed only when the collected fields are read after the object ends, so
    // the column is that of the closing brace.
    EXPECT_EQ(testing::via_text<PackSource>(R"({"kind":"packwiz","url":"a","url":"b"})"),
              "duplicate field `url` at line 1 column 38");
}

TEST(PackSourceJson, ArrayForm) {
    // The first element is the kind and the rest are its fields in written order. Lengths in the
    // messages leave the kind out: four elements for curseforge are reported as length 3. Unlike
    // unknown fields in an object, surplus elements are refused. A missing unsup at the end takes
    // its default, while a null project_id has to be written to reach version_id.
    const Case cases[] = {
        {R"(["none"])", R"({"kind":"none"})"},
        {R"(["packwiz","u"])", R"({"kind":"packwiz","url":"u","unsup":false})"},
        {R"(["modrinth",null,"v"])", R"({"kind":"modrinth","project_id":null,"version_id":"v"})"},
        {"[]", "missing field `kind` at line 1 column 2"},
        {R"([1])", "invalid type: integer `1`, expected variant identifier at line 1 column 2"},
        {R"(["none",1])", "invalid length 1, expected 0 elements in sequence at line 1 column 10"},
        {R"(["packwiz"])",
         "invalid length 0, expected struct variant PackSource::Packwiz with 2 elements at line 1 "
         "column 11"},
        {R"(["modrinth","p"])",
         "invalid length 1, expected struct variant PackSource::Modrinth with 2 elements at line 1 "
         "column 16"},
        {R"(["curseforge","1"])",
         "invalid length 1, expected struct variant PackSource::Curseforge with 2 elements at line "
         "1 column 18"},
        {R"(["curseforge","1","2","3"])",
         "invalid length 3, expected 2 elements in sequence at line 1 column 26"},
    };
    testing::check_cases<PackSource>(cases);
}

TEST(QuickPlayJson, Forms) {
    // The kind is looked at only after the whole object here: "SERVER" ends at column 16, but the
    // error names column 26, the closing brace. Folder names are kept as they are, with a trailing
    // space or even empty, since they must match a folder on disk.
    const Case cases[] = {
        {R"({"kind":"world","folder":"My World "})", R"({"kind":"world","folder":"My World "})"},
        {R"({"ip":"mc.example.net","kind":"server"})",
         R"({"kind":"server","ip":"mc.example.net"})"},
        {R"({"kind":"server","ip":"a","folder":"b"})", R"({"kind":"server","ip":"a"})"},
        {R"({"kind":"world","folder":""})", R"({"kind":"world","folder":""})"},
        {R"({"kind":"SERVER","ip":"a"})",
         "unknown variant `SERVER`, expected `server` or `world` at line 1 column 26"},
        {R"({"kind":"server"})", "missing field `ip` at line 1 column 17"},
        {R"({"kind":"server","ip":25565})",
         "invalid type: integer `25565`, expected a string at line 1 column 28"},
        {"{}", "missing field `kind` at line 1 column 2"},
        {"[]", "missing field `kind` at line 1 column 2"},
        {R"(["server","a"])", R"({"kind":"server","ip":"a"})"},
        {R"(["server"])",
         "invalid length 0, expected struct variant QuickPlay::Server with 1 element at line 1 "
         "column 10"},
        {R"(["world","a","b"])",
         "invalid length 2, expected 1 element in sequence at line 1 column 17"},
        {R"("world")",
         "invalid type: string \"world\", expected internally tagged enum QuickPlay at line 1 "
         "column 7"},
    };
    testing::check_cases<QuickPlay>(cases);
}

TEST(QuickPlayJson, TheWholeObjectIsTakenInFirst) {
    // A syntax error after the kind is found before the kind is looked at.
    EXPECT_EQ(testing::via_text<QuickPlay>(R"({"kind":"nope","ip":tru})"),
              "expected ident at line 1 column 24");
    // The repeated kind is reported at column 44, the end of the object, where a pack source stops
    // at the second key.
    EXPECT_EQ(testing::via_text<QuickPlay>(R"({"kind":"world","kind":"world","folder":"f"})"),
              "duplicate field `kind` at line 1 column 44");
}

TEST(QuickPlayArg, LaunchArgument) {
    // Parses the text to a value first, as the function takes no raw text. The check inside is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    auto arg = [](std::string_view text) {
        auto v = json::parse_value(text);
        EXPECT_TRUE(v);
        return parse_quick_play_arg(*v);
    };
    // An absent key, a null and arguments that are no object at all mean that no quick play was
    // asked for. That is a success with an empty value, not an error.
    for (const char* none : {R"({"instanceId":"a"})", R"({"quickPlay":null})", "[]"}) {
        auto r = arg(none);
        ASSERT_TRUE(r) << none;
        EXPECT_FALSE(r->has_value()) << none;
    }
    auto world = arg(R"({"quickPlay":{"kind":"world","folder":"New World"}})");
    ASSERT_TRUE(world && *world);
    EXPECT_EQ(std::get<QuickPlay::World>((*world)->value).folder, "New World");
    // The messages carry no line or column, because a value that is already parsed has no position
    // in a text. An empty object is not the same as null: it was given, so its kind is missing.
    const std::pair<const char*, const char*> failures[] = {
        {R"({"quickPlay":"x"})",
         "invalid type: string \"x\", expected internally tagged enum QuickPlay"},
        {R"({"quickPlay":{}})", "missing field `kind`"},
        {R"({"quickPlay":[]})", "missing field `kind`"},
        {R"({"quickPlay":{"kind":"lan"}})", "unknown variant `lan`, expected `server` or `world`"},
    };
    for (auto [input, message] : failures) {
        auto r = arg(input);
        ASSERT_FALSE(r) << input;
        EXPECT_EQ(r.error(),
                  std::string("invalid args `quickPlay` for command `launch`: ") + message);
    }
}

// The written form of parameters that hold nothing. Empty fields are written as null or as an
// empty list and not left out, so this text appears wherever defaults are saved.
constexpr const char* kEmptyParams =
    R"({"author":null,"description":null,"min_memory_mb":null,"max_memory_mb":null,"jvm_args":[],)"
    R"("news_url":null,"playercount_url":null,"news":null})";

TEST(PackShareJson, DefaultsAndWrittenForm) {
    // Holds just the required fields plus an unknown one, which must not come back in the output.
    std::string minimal =
        R"({"repo_owner":"o","repo_name":"n","repo_url":"https://git/o/n","pack_url":"p",)"
        R"("config_id":"c","created_at":"2024-03-05T14:07:09+02:00","extra":{"a":[]}})";
    // The date is written in UTC: 14:07:09 at +02:00 becomes 12:07:09Z. The branch falls back to
    // main and the provider to github, and both parameter sets are written out in full.
    std::string want =
        std::string(
            R"({"repo_owner":"o","repo_name":"n","repo_url":"https://git/o/n","branch":"main",)") +
        R"("pack_url":"p","config_id":"c","created_at":"2024-03-05T12:07:09Z","last_published":null,)" +
        R"("published_version":null,"published_index_hash":null,"published_signature":null,)" +
        R"("incomplete":false,"provider":"github","params":)" + kEmptyParams +
        R"(,"published_params":)" + kEmptyParams + "}";
    EXPECT_EQ(testing::via_text<std::optional<PackShare>>(minimal), want);
    // Reading from an already parsed value must give the same result as reading from text.
    EXPECT_EQ(testing::via_value<std::optional<PackShare>>(minimal), want);
    // A null is no share at all, which is a valid state and is written as null again.
    EXPECT_EQ(testing::via_text<std::optional<PackShare>>("null"), "null");
}

TEST(PackShareJson, Refusals) {
    // Defaults stand in for absent fields only, so an explicit null is refused for branch,
    // incomplete, provider and params. A wrong value is reported where it stands, before missing
    // fields are looked for. The second row lacks two required fields and names the earlier one.
    // For the array of three, the fourth element, branch, has a default, so the failure is at
    // index 4, pack_url, and the message says length 4.
    const Case cases[] = {
        {R"({"repo_owner":"o","repo_name":"n","repo_url":"u","pack_url":"p","config_id":"c"})",
         "missing field `created_at` at line 1 column 80"},
        {R"({"repo_name":"n","repo_url":"u","config_id":"c","created_at":"2024-01-01T00:00:00Z"})",
         "missing field `repo_owner` at line 1 column 84"},
        {R"({"branch":null})", "invalid type: null, expected a string at line 1 column 14"},
        {R"({"incomplete":null})", "invalid type: null, expected a boolean at line 1 column 18"},
        {R"({"provider":null})", "invalid type: null, expected string or map at line 1 column 16"},
        {R"({"provider":"GitHub"})",
         "unknown variant `GitHub`, expected `github` or `gitlab` at line 1 column 20"},
        {R"({"provider":" github"})",
         "unknown variant ` github`, expected `github` or `gitlab` at line 1 column 21"},
        {R"({"provider":{"gitlab":true}})",
         "invalid type: boolean `true`, expected unit at line 1 column 27"},
        {R"({"params":null})",
         "invalid type: null, expected struct SharePackParams at line 1 column 14"},
        {R"({"created_at":"2024-01-01"})", "premature end of input at line 1 column 26"},
        {R"({"created_at":20240101})",
         "invalid type: integer `20240101`, expected an RFC 3339 formatted date and time string at "
         "line 1 column 22"},
        {R"(["o","n","u"])",
         "invalid length 4, expected struct PackShare with 15 elements at line 1 column 13"},
        {"true", "invalid type: boolean `true`, expected struct PackShare at line 1 column 4"},
    };
    testing::check_cases<std::optional<PackShare>>(cases);
    // Repeats are caught at the second key, column 22, even though required fields are missing as
    // well.
    EXPECT_EQ(testing::via_text<std::optional<PackShare>>(R"({"branch":"a","branch":"b"})"),
              "duplicate field `branch` at line 1 column 22");
}

TEST(PackShareJson, GitlabAndDateFractionsRoundTrip) {
    // Uses the less common spellings on purpose: the provider as an object with a null, and the
    // published parameters as an array whose first element is the author.
    std::string text =
        R"({"repo_owner":"o","repo_name":"n","repo_url":"u","branch":"dev","pack_url":"p","config_id":"c",)"
        R"("created_at":"2024-03-05T14:07:09.120Z","last_published":"2024-03-05T14:07:09Z",)"
        R"("published_version":"1.0","published_index_hash":"h","published_signature":"s",)"
        R"("incomplete":true,"provider":{"gitlab":null},"params":{"author":"me","jvm_args":["-Xss2m"],)"
        R"("news":{"title":"T"}},"published_params":["only author"]})";
    auto share = deserialize_PackShare(text);
    ASSERT_TRUE(share && *share) << share.error().to_string();
    EXPECT_EQ((*share)->provider, ForgeProvider::GitLab);
    EXPECT_EQ((*share)->published_params.author, "only author");
    std::string compact = serialize_PackShare(**share);
    // A fraction keeps its three digits, including the last zero, and a time without one gets none
    // added.
    EXPECT_NE(
        compact.find(
            R"("created_at":"2024-03-05T14:07:09.120Z","last_published":"2024-03-05T14:07:09Z")"),
        std::string::npos);
    // Whatever spelling was read, the plain string is written.
    EXPECT_NE(compact.find(R"("provider":"gitlab")"), std::string::npos);
    EXPECT_NE(compact.find(R"("news":{"title":"T","body":""})"), std::string::npos);
    auto again = deserialize_PackShare(compact);
    ASSERT_TRUE(again);
    // Reading the written text gives an equal record, and writing that gives the same bytes, so
    // repeated saves do not change the file.
    EXPECT_EQ(*again, *share);
    EXPECT_EQ(serialize_PackShare(**again), compact);
}

TEST(SharePackParamsJson, Forms) {
    // Memory sizes must fit an unsigned 32-bit number: 4294967295 is the largest accepted and one
    // more is refused. Negative and too large numbers are invalid values, while a fraction is an
    // invalid type. An array fills the eight fields in order and leaves the rest at their
    // defaults. A ninth element is refused where it starts, column 40, but a wrong type in the
    // first element is reported before the length is. Rows with a third string have a second
    // wording without a position.
    const Case cases[] = {
        {"{}", kEmptyParams},
        {R"(["a"])",
         R"({"author":"a","description":null,"min_memory_mb":null,"max_memory_mb":null,"jvm_args":[],)"
         R"("news_url":null,"playercount_url":null,"news":null})"},
        {R"({"min_memory_mb":0,"max_memory_mb":4294967295,"news":null})",
         R"({"author":null,"description":null,"min_memory_mb":0,"max_memory_mb":4294967295,"jvm_args":[],)"
         R"("news_url":null,"playercount_url":null,"news":null})"},
        {R"({"min_memory_mb":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 27"},
        {R"({"min_memory_mb":-1})",
         "invalid value: integer `-1`, expected u32 at line 1 column 19"},
        {R"({"min_memory_mb":4096.5})",
         "invalid type: floating point `4096.5`, expected u32 at line 1 column 23"},
        {R"({"jvm_args":null})", "invalid type: null, expected a sequence at line 1 column 16"},
        {R"({"jvm_args":["a",1]})",
         "invalid type: integer `1`, expected a string at line 1 column 18"},
        {R"({"news":{"title":null}})", "invalid type: null, expected a string at line 1 column 21"},
        {R"({"news":"x"})",
         "invalid type: string \"x\", expected struct SharedNews at line 1 column 11"},
        {"[1,2,3,4,5,6,7,8,9]", "invalid type: integer `1`, expected a string at line 1 column 2"},
        {R"([null,null,null,null,[],null,null,null,9])", "trailing characters at line 1 column 40",
         "invalid length 9, expected fewer elements in array"},
        {"null", "invalid type: null, expected struct SharePackParams at line 1 column 4"},
    };
    testing::check_cases<SharePackParams>(cases);
}

TEST(SharePackParamsJson, PrettyFieldLayout) {
    SharePackParams p;
    p.author = "me";
    p.jvm_args = {"-Xmx2G"};
    p.news = SharedNews{"T", "B"};
    std::string out;
    json::Writer w(out, json::Layout::Pretty);
    w.begin_object();
    // Writes the key together with its object, so it needs an object that is already open; the
    // calls around it provide that.
    serialize_SharePackParams_field(w, "params", p);
    w.end_object();
    // Nesting adds two spaces per level, list elements get a line each, and nothing follows the
    // last brace, not even a line break.
    EXPECT_EQ(out,
              "{\n  \"params\": {\n    \"author\": \"me\",\n    \"description\": null,\n    "
              "\"min_memory_mb\": null,\n"
              "    \"max_memory_mb\": null,\n    \"jvm_args\": [\n      \"-Xmx2G\"\n    ],\n    "
              "\"news_url\": null,\n"
              "    \"playercount_url\": null,\n    \"news\": {\n      \"title\": \"T\",\n      "
              "\"body\": \"B\"\n    }\n  }\n}");
}

TEST(SharedNewsJson, Forms) {
    // The title is required and the body defaults to an empty text. In the row with only a body,
    // the wrong type is met first, at column 9, so the missing title is not what gets reported.
    const Case cases[] = {
        {"null", "null"},
        {R"({"title":"t"})", R"({"title":"t","body":""})"},
        {R"(["t","b"])", R"({"title":"t","body":"b"})"},
        {R"(["t","b","c"])", "trailing characters at line 1 column 10",
         "invalid length 3, expected fewer elements in array"},
        {R"({"body":1})", "invalid type: integer `1`, expected a string at line 1 column 9"},
        {"7", "invalid type: integer `7`, expected struct SharedNews at line 1 column 1"},
    };
    testing::check_cases<std::optional<SharedNews>>(cases);
}

}  // namespace
}  // namespace vexora
