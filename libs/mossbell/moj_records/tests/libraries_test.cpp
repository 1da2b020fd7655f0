/*
 * Checks how library entries are read: their object and list forms, what may be left out or null,
 * and where each fault is reported. The table compares the library written back, or the error
 * text, with one string per input. Two smaller tests follow, one for a list with a single bad
 * entry and one that looks at the fields of a library with native classifiers.
 */
#include "mossbell/moj_records/libraries.hpp"

#include <gtest/gtest.h>

#include "mossbell/testing/read_as.hpp"

namespace mossbell {
namespace {

using testing::Case;
using testing::read_as;

// The lower-case form of the checksum the table feeds in upper case; the last test compares it
// with to_hex().
constexpr const char* kSha1 = "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3";

TEST(LibraryJson, ReadsEachForm) {
    // Absent and empty differ for some fields: `natives` {} and `rules` [] are written back, while
    // empty `downloads` vanish. The list form forgives less than the object form: ["a:b:c"] fails
    // with length 2, because `downloads` at position 1 has a default but the next field has to be
    // given, if only as null. In an artifact, `path` is checked on the spot and named in the
    // error, whereas url, size and sha1 are read once the object has closed. A repeated `path`
    // thus fails at its second key, column 58, and a repeated `url` at the closing brace, column
    // 61.
    const Case cases[] = {
        {R"({"name":"net.example:lib:1.2"})", R"({"name":"net.example:lib:1.2"})"},
        {R"(["net.example:lib:1.2",{},null,null,null])", R"({"name":"net.example:lib:1.2"})"},
        {R"({"name":"a:b:c","downloads":{}})", R"({"name":"a:b:c"})"},
        {R"({"name":"a:b:c","downloads":[null]})", R"({"name":"a:b:c"})"},
        {R"({"name":"a:b:c","downloads":{"artifact":null,"classifiers":{}}})",
         R"({"name":"a:b:c"})"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"url":"u"}}})",
         R"({"name":"a:b:c","downloads":{"artifact":{"path":null,"url":"u","size":null,"sha1":null}}})"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"sha1":"A94A8FE5CCB19BA61C4C0873D391E987982FBBD3","x":[{}],"path":"/abs/../x.jar","size":3,"url":"u"}}})",
         R"({"name":"a:b:c","downloads":{"artifact":{"path":"/abs/../x.jar","url":"u","size":3,"sha1":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"}}})"},
        {R"({"name":"a:b:c","natives":{"windows":"natives-windows-${arch}","windows":"natives-w"},"url":"https://m/","rules":[]})",
         R"({"name":"a:b:c","natives":{"windows":"natives-w"},"rules":[],"url":"https://m/"})"},
        {R"({"name":"a:b:c","natives":{}})", R"({"name":"a:b:c","natives":{}})"},
        {R"({"name":"a:b:c","natives":null,"rules":null,"url":null,"other":{"deep":[[[]]]}})",
         R"({"name":"a:b:c"})"},
        {R"({"url":"x"})", "missing field `name` at line 1 column 11"},
        {R"({"url":5})", "url: invalid type: integer `5`, expected a string at line 1 column 8"},
        {R"({"name":5})",
         "name: invalid type: integer `5`, expected a string gav "
         "(group:artifact:version[:classifier][@extension]) at line 1 column 9"},
        {R"({"name":"a:b"})",
         "name: invalid string gav (group:artifact:version[:classifier][@extension]) at line 1 "
         "column 13"},
        {R"(["a:b:c"])",
         "invalid length 2, expected struct VersionLibrary with 5 elements at line 1 column 9"},
        {R"(["a:b:c",null,null,null,null])",
         "[1]: invalid type: null, expected struct VersionLibraryDownloads at line 1 column 13"},
        {R"([])",
         "invalid length 0, expected struct VersionLibrary with 5 elements at line 1 column 2"},
        {R"(null)", "invalid type: null, expected struct VersionLibrary at line 1 column 4"},
        {R"({"name":"a:b:c","downloads":null})",
         "downloads: invalid type: null, expected struct VersionLibraryDownloads at line 1 column "
         "32"},
        {R"({"name":"a:b:c","downloads":[]})",
         "downloads: invalid length 0, expected struct VersionLibraryDownloads with 2 elements at "
         "line 1 column 30"},
        {R"({"name":"a:b:c","downloads":{"classifiers":null}})",
         "downloads.classifiers: invalid type: null, expected a map at line 1 column 47"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"size":1}}})",
         "downloads.artifact: missing field `url` at line 1 column 50"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"url":"a","url":"b"}}})",
         "downloads.artifact: duplicate field `url` at line 1 column 61"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"url":"u","sha1":"xyz"}}})",
         "downloads.artifact: invalid bytes string (40 hex characters) at line 1 column 64"},
        {R"({"name":"a:b:c","downloads":{"artifact":["u"]}})",
         "downloads.artifact: invalid type: sequence, expected struct VersionLibraryDownload at "
         "line 1 column 40"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"url":"u","path":1}}})",
         "downloads.artifact.path: invalid type: integer `1`, expected path string at line 1 "
         "column 59"},
        {R"({"name":"a:b:c","downloads":{"artifact":{"path":"a","path":"b","url":"u"}}})",
         "downloads.artifact: duplicate field `path` at line 1 column 58"},
        {R"({"name":"a:b:c","downloads":{"classifiers":{"natives-linux":{"sha1":5}}}})",
         "downloads.classifiers.natives-linux: invalid type: integer `5`, expected a bytes string "
         "(40 hex characters) at line 1 column 70"},
        {R"({"name":"a:b:c","natives":{"linux":null}})",
         "natives.linux: invalid type: null, expected a string at line 1 column 39"},
        {R"({"name":"a:b:c","url":null,"url":"u"})", "duplicate field `url` at line 1 column 32"},
        // a value is read, and fails, before the missing name is noticed at the end
        {R"({"url":"x","natives":[]})",
         "natives: invalid type: sequence, expected a map at line 1 column 21"},
    };
    // The input is printed on a mismatch, since many rows share nearly the same error text.
    for (const auto& c : cases) EXPECT_EQ(read_as<VersionLibrary>(c.input), c.want) << c.input;
}

TEST(LibraryJson, ListsFailAsAWhole) {
    // A wrong outer type is reported at column 0, before anything of the value has been consumed.
    EXPECT_EQ(read_as<std::vector<VersionLibrary>>(R"({})"),
              "invalid type: map, expected a sequence at line 1 column 0");
    // Three good entries don't save the list: the result is the error alone, with the index of the
    // bad one counted from 0. The column is 1 for the bracket, 3 × 17 for the good entries with
    // their commas and 13 up to the end of "bad", 65 in all.
    EXPECT_EQ(read_as<std::vector<VersionLibrary>>(
                  R"([{"name":"a:b:c"},{"name":"a:b:c"},{"name":"a:b:c"},{"name":"bad"}])"),
              "[3].name: invalid string gav (group:artifact:version[:classifier][@extension]) at "
              "line 1 column 65");
}

TEST(LibraryJson, KeepsPathsAndMapsAsWritten) {
    // The checksum is joined in from kSha1, so the input and the comparison below can't drift
    // apart.
    auto lib = json::read_text<VersionLibrary>(
        std::string(
            R"({"name":"org.lwjgl:lwjgl:3.3.1","natives":{"windows":"natives-windows-${arch}"},"downloads":{"classifiers":{"natives-windows-64":{"path":"org/lwjgl/x.jar","url":"https://l/x.jar","size":7,"sha1":")") +
        kSha1 + R"("}}}})");
    // Ends the test with the reader's message; the lines below dereference the result.
    ASSERT_TRUE(lib) << lib.error().to_string();
    EXPECT_EQ(gav_artifact(lib->name), "lwjgl");
    // The placeholder stays as it is: reading doesn't replace ${arch}, so whoever picks a
    // classifier has to fill it in first.
    EXPECT_EQ(lib->natives->at("windows"), "natives-windows-${arch}");
    // at() throws if the key is missing, so a lost classifier fails the test here.
    const auto& d = lib->downloads.classifiers.at("natives-windows-64");
    // The path belongs to the entry itself, while url, size and checksum sit in the nested
    // `download`, although the JSON keeps all four side by side in one object.
    EXPECT_EQ(d.path, std::filesystem::path("org/lwjgl/x.jar"));
    EXPECT_EQ(d.download.url, "https://l/x.jar");
    EXPECT_EQ(d.download.size, 7u);
    // The checksum is optional, and this dereference relies on the input above giving one.
    EXPECT_EQ(d.download.sha1->to_hex(), kSha1);
    // A library may have classifiers and no main artifact; the missing one stays empty and isn't
    // filled with defaults.
    EXPECT_FALSE(lib->downloads.artifact);
}

}  // namespace
}  // namespace mossbell
