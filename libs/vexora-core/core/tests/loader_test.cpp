/*
 * Covers two ways of reading loader settings: loose text, where anything is accepted and mapped to
 * some value, and JSON, where the spelling is strict and errors carry an exact text and position.
 * The JSON tables pair an input with either its rewritten compact form or the expected error. The
 * columns count characters of the input from 1, so editing an input usually means working out its
 * error column again.
 */
#include "vexora-core/core/loader.hpp"

#include <gtest/gtest.h>

#include "vexora-core/testing/record_cases.hpp"

namespace vexora {
namespace {

using testing::Case;

// Case is ignored and "neo_forge" is accepted beside "neoforge", but nothing is trimmed: " forge"
// with its leading space falls back to Vanilla, as do empty and unknown names.
TEST(ParseLoader, MapsLooseTextToAKind) {
    const std::pair<const char*, LoaderKind> cases[] = {
        {"NeoForge", LoaderKind::NeoForge},  {"NEO_FORGE", LoaderKind::NeoForge},
        {"neoforge", LoaderKind::NeoForge},  {"Forge", LoaderKind::Forge},
        {"FABRIC", LoaderKind::Fabric},      {"quilt", LoaderKind::Quilt},
        {"Vanilla", LoaderKind::Vanilla},    {"", LoaderKind::Vanilla},
        {"liteloader", LoaderKind::Vanilla}, {" forge", LoaderKind::Vanilla},
    };
    for (auto [text, kind] : cases) EXPECT_EQ(parse_loader(text), kind) << text;
}

// Here the text is trimmed, by Unicode white space, and lower-cased before it is compared.
// Whatever matches no channel word becomes an exact version in that lowered form, so "47.2.0-Beta"
// gives "47.2.0-beta", and "latest unstable" with a space is not the hyphenated channel word.
TEST(ParseLoaderVersion, MapsLooseTextToAChannel) {
    const std::pair<const char*, LoaderVersion> cases[] = {
        {"   ", LoaderVersion::stable()},
        {" Latest ", LoaderVersion::stable()},
        {"RECOMMENDED", LoaderVersion::stable()},
        {"\xE2\x80\x83stable\xC2\xA0", LoaderVersion::stable()},  // em space, no-break space
        {"Snapshot", LoaderVersion::unstable()},
        {"latest-unstable", LoaderVersion::unstable()},
        {"latest unstable", LoaderVersion::exact("latest unstable")},
        {"  0.15.7  ", LoaderVersion::exact("0.15.7")},
        {"47.2.0-Beta", LoaderVersion::exact("47.2.0-beta")},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parse_loader_version(text), want) << text;
}

// A kind may be a string or an object with that one key and null, and both are written back as the
// string. Unlike the loose parser, "Forge" and "neoforge" are refused. The object with two keys is
// 27 characters long, and its error is reported at the closing brace.
TEST(LoaderKindJson, StringsAndSingleKeyObjects) {
    const Case cases[] = {
        {R"("neo_forge")", R"("neo_forge")"},
        {R"({"quilt":null})", R"("quilt")"},
        {R"("Forge")",
         "unknown variant `Forge`, expected one of `vanilla`, `neo_forge`, `forge`, `fabric`, "
         "`quilt` at line 1 column 7"},
        {R"("neoforge")",
         "unknown variant `neoforge`, expected one of `vanilla`, `neo_forge`, `forge`, `fabric`, "
         "`quilt` at line 1 column 10"},
        {"null", "invalid type: null, expected string or map at line 1 column 4"},
        {"3", "invalid type: integer `3`, expected string or map at line 1 column 1"},
        {"[\"forge\"]", "invalid type: sequence, expected string or map at line 1 column 0"},
        {R"({"forge":null,"quilt":null})",
         "invalid value: map, expected map with a single key at line 1 column 27"},
        {R"({"forge":true})", "invalid type: boolean `true`, expected unit at line 1 column 14"},
    };
    testing::check_cases<LoaderKind>(cases);
}

// The value may come before the channel that decides whether it is allowed, and the output still
// puts the channel first. Stable and unstable accept a null value and drop it, while exact needs a
// string. Unknown keys such as "note" are skipped. The two-element array form is read as well but
// written back as an object. Exact text is kept untouched here: " A b " keeps its spaces and
// capital, where the loose parser would trim and lower it.
TEST(LoaderVersionJson, ChannelAndValueInEitherOrder) {
    const Case cases[] = {
        {R"({"channel":"stable"})", R"({"channel":"stable"})"},
        {R"({"channel":"stable","value":null})", R"({"channel":"stable"})"},
        {R"({"value":"0.15.7","channel":"exact"})", R"({"channel":"exact","value":"0.15.7"})"},
        {R"({"channel":"exact","value":"0.15.7","note":[1,{"x":2}]})",
         R"({"channel":"exact","value":"0.15.7"})"},
        {R"({"channel":{"unstable":null}})", R"({"channel":"unstable"})"},
        {R"({"channel":"exact","value":""})", R"({"channel":"exact","value":""})"},
        {R"({"channel":"exact","value":" A b "})", R"({"channel":"exact","value":" A b "})"},
        {R"(["exact","1.2"])", R"({"channel":"exact","value":"1.2"})"},
        {R"(["unstable",null])", R"({"channel":"unstable"})"},
        {R"({"channel":"stable","value":"x"})",
         "invalid type: string \"x\", expected unit variant LoaderVersion::Stable at line 1 column "
         "31"},
        {R"({"value":"x","channel":"unstable"})",
         "invalid type: string \"x\", expected unit variant LoaderVersion::Unstable at line 1 "
         "column 33"},
        {R"({"channel":"exact"})", "missing field `value` at line 1 column 19"},
        {R"({"channel":"exact","value":null})",
         "invalid type: null, expected a string at line 1 column 31"},
        {R"({"value":"x"})", "missing field `channel` at line 1 column 13"},
        {R"({"channel":"Stable"})",
         "unknown variant `Stable`, expected one of `stable`, `unstable`, `exact` at line 1 column "
         "19"},
        {R"({"channel":5})",
         "invalid type: integer `5`, expected string or map at line 1 column 12"},
        {R"(["stable"])",
         "invalid length 1, expected adjacently tagged enum LoaderVersion at line 1 column 10"},
        {"[]",
         "invalid length 0, expected adjacently tagged enum LoaderVersion at line 1 column 2"},
        {R"(["exact","1","2"])", "trailing characters at line 1 column 14",
         "invalid length 3, expected fewer elements in array"},
        {R"([{"exact":null},"1"])",
         "invalid type: map, expected variant identifier at line 1 column 1"},
        {R"("stable")",
         "invalid type: string \"stable\", expected adjacently tagged enum LoaderVersion at line 1 "
         "column 8"},
        {"null",
         "invalid type: null, expected adjacently tagged enum LoaderVersion at line 1 column 4"},
    };
    testing::check_cases<LoaderVersion>(cases);
}

// The error is raised at the end of the repeated key, before its value is read: in the first input
// the second "channel" ends at column 29. Repeating the same value does not help.
TEST(LoaderVersionJson, RepeatedKeysAreRefusedInText) {
    EXPECT_EQ(testing::via_text<LoaderVersion>(R"({"channel":"stable","channel":"stable"})"),
              "duplicate field `channel` at line 1 column 29");
    EXPECT_EQ(testing::via_text<LoaderVersion>(R"({"value":"a","channel":"exact","value":"b"})"),
              "duplicate field `value` at line 1 column 38");
}

TEST(LoaderVersionJson, PrettyLayoutNestsUnderItsKey) {
    // An exact version is used because it is the form that writes both keys, so the comma and the
    // line break between them are covered too.
    std::string pretty = json::to_text(LoaderVersion::exact("1.0"), json::Layout::Pretty);
    EXPECT_EQ(pretty, "{\n  \"channel\": \"exact\",\n  \"value\": \"1.0\"\n}");
}

}  // namespace
}  // namespace vexora
