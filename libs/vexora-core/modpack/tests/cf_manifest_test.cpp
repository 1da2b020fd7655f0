/*
 * Feeds JSON text straight to parse_cf_manifest and compares the parsed manifest or the error
 * text. The tests cover a full manifest, then the defaults and the array form, then the inputs
 * that must be refused. Nothing is shared between them, and neither disk nor network is involved.
 * The error wording is part of what is checked, because the install passes it on to the user
 * behind "parse manifest.json: ".
 */
#include "vexora-core/modpack/cf_manifest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

// Unknown keys are placed at the root and inside minecraft, a loader and a file, and must be
// skipped at each level. Whitespace after the closing brace is accepted.
TEST(CfManifest, ReadsEveryFieldInOrder) {
    auto manifest = parse_cf_manifest(R"({
        "manifestType": "minecraftModpack", "extra": {"deep": [1, null]},
        "name": "Pack \u00e9",
        "minecraft": {"version": "1.20.1", "x": 1, "modLoaders": [
            {"id": "fabric-0.16.5", "unknown": null}, {"id": "forge-47.3.0", "primary": true}]},
        "files": [{"projectID": 2, "fileID": 1, "required": false, "ignored": "yes"},
                  {"projectID": -5, "fileID": 0}, {"projectID": 2, "fileID": 1}],
        "overrides": "custom"
    }

)");
    // The streamed error() is evaluated only when the assertion fails, so it is never read from a
    // successful result.
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest->name, "Pack \xC3\xA9");
    EXPECT_EQ(manifest->minecraft.version, "1.20.1");
    EXPECT_EQ(manifest->minecraft.mod_loaders,
              (std::vector<CfLoader>{{"fabric-0.16.5", false}, {"forge-47.3.0", true}}));
    // The third value is required, which defaults to true when the key is missing. The pair 2 and
    // 1 appears twice and both entries are kept in order, so the parser does not merge duplicates.
    // Zero and negative ids are accepted.
    EXPECT_EQ(manifest->files, (std::vector<CfFile>{{2, 1, false}, {-5, 0, true}, {2, 1, true}}));
    EXPECT_EQ(manifest->overrides, "custom");
    // The key is the project id, a colon and the file id in decimal, sign included. The user's
    // choice of optional files is given in this form.
    EXPECT_EQ(cf_file_key(manifest->files[1]), "-5:0");
}

// Missing name, files and overrides become an empty string, an empty list and no value. A null
// overrides counts as missing, but an empty string is kept as such.
TEST(CfManifest, DefaultsAndAlternativeForms) {
    struct Case {
        std::string text;
        CfManifest expected;
    };
    const CfMinecraft mc{"1.21", {}};
    // The two long ids are the largest and smallest signed 64-bit values, and both must survive
    // exactly. In the array form, values stand in the order name, minecraft, files, overrides, so
    // [3, 4] is project 3, file 4 with required left at true. Object and array forms may be mixed
    // in one document.
    const std::vector<Case> cases = {
        {R"({"minecraft": {"version": "1.21"}})", {"", mc, {}, std::nullopt}},
        {R"({"minecraft": {"version": "1.21"}, "overrides": null})", {"", mc, {}, std::nullopt}},
        {R"({"minecraft": {"version": "1.21"}, "overrides": ""})", {"", mc, {}, ""}},
        {R"({"minecraft": {"version": "1.21", "modLoaders": [{}]}})",
         {"", {"1.21", {CfLoader{}}}, {}, std::nullopt}},
        {R"({"minecraft": {"version": "1.21"}, "files": [{"projectID": 0, "fileID": 9223372036854775807}]})",
         {"", mc, {{0, INT64_MAX, true}}, std::nullopt}},
        {R"({"minecraft": {"version": "1.21"}, "files": [{"projectID": -9223372036854775808, "fileID": 1}]})",
         {"", mc, {{INT64_MIN, 1, true}}, std::nullopt}},
        // The positional forms, with trailing values left to their defaults.
        {R"(["P", {"version": "1.21"}])", {"P", mc, {}, std::nullopt}},
        {R"(["P", ["1.21", [["quilt-1", true]]], [[3, 4], [5, 6, false]], null])",
         {"P", {"1.21", {{"quilt-1", true}}}, {{3, 4, true}, {5, 6, false}}, std::nullopt}},
    };
    for (const auto& c : cases) {
        auto manifest = parse_cf_manifest(c.text);
        ASSERT_TRUE(manifest) << c.text << ": " << manifest.error();
        EXPECT_EQ(*manifest, c.expected) << c.text;
    }
}

// Input that must be refused, with the reason and, where given, the position. Lines count from 1,
// and empty input reports column 0.
TEST(CfManifest, RefusalsCarryTheMessageAndPosition) {
    struct Case {
        std::string text;
        std::string message;  // a part of the error text
    };
    // Key names are case-sensitive, so projectId doesn't stand in for projectID. A repeated known
    // key is an error. 1.5 and even 1e3 are no integers, and 9223372036854775808 is one above the
    // signed 64-bit maximum, which gives a range error instead of a type error. Null is refused
    // for files, modLoaders and version. Arrays that are too short or too long fail, as does text
    // after the document.
    const std::vector<Case> cases = {
        {R"({"name": "x"})", "missing field `minecraft` at line 1 column "},
        {R"({"minecraft": {}})", "missing field `version` at line 1 column "},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectId": 1, "fileID": 2}]})",
         "missing field `projectID` at line 1 column "},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectID": 1}]})",
         "missing field `fileID`"},
        {"{\"minecraft\": {\"version\": \"1\"},\n \"minecraft\": {\"version\": \"2\"}}",
         "duplicate field `minecraft` at line 2 column "},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectID": 1, "fileID": 2, "required": 0}]})",
         "invalid type"},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectID": "1", "fileID": 2}]})",
         "invalid type"},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectID": 1.5, "fileID": 2}]})",
         "invalid type"},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectID": 1e3, "fileID": 2}]})",
         "invalid type"},
        {R"({"minecraft": {"version": "1"}, "files": [{"projectID": 9223372036854775808, "fileID": 2}]})",
         "invalid value: integer `9223372036854775808`, expected i64 at line 1 column "},
        {R"({"minecraft": {"version": "1"}, "files": null})", "invalid type"},
        {R"({"minecraft": {"version": "1", "modLoaders": null}})", "invalid type"},
        {R"({"minecraft": {"version": null}})", "invalid type"},
        {R"({"minecraft": {"version": "1", "modLoaders": [{"primary": "true"}]}})", "invalid type"},
        {R"({"minecraft": {"version": "1"}, "overrides": 3})", "invalid type"},
        {R"(["P"])",
         "invalid length 1, expected struct CfManifest with 4 elements at line 1 column "},
        {R"(["P", ["1"], [[1]]])", "invalid length 1, expected struct CfFile with 3 elements"},
        {R"(["P", []])", "invalid length 0, expected struct CfMinecraft with 2 elements"},
        {R"(["P", ["1"], [], null, 5])", "at line 1 column "},
        {R"({"minecraft": {"version": "1"}} {})", "at line 1 column "},
        {R"({"minecraft": {"version": "1"}} x)", "at line 1 column "},
        {"", "at line 1 column 0"},
        {"{\"minecraft\": {\"version\": \"1\",}}", "at line 1 column "},
    };
    for (const auto& c : cases) {
        auto manifest = parse_cf_manifest(c.text);
        ASSERT_FALSE(manifest) << c.text;
        // Looks for the expected part anywhere in the text, so the exact column can stay out of
        // the table.
        EXPECT_NE(manifest.error().find(c.message), std::string::npos)
            << c.text << " gave: " << manifest.error();
    }
}

}  // namespace
}  // namespace vexora
