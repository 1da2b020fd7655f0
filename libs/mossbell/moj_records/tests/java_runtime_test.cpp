/*
 * Checks the two documents behind a Java runtime: the index of builds by platform and component,
 * and the manifest of one build's files. Small helpers assemble valid JSON, and the cases swap in
 * one odd or broken piece at a time. Results are mostly compared as text, either the record
 * written back or the error with its path and column. Many expected columns depend on the exact
 * length of what the helpers produce, so a change to their text moves those numbers.
 */
#include "mossbell/moj_records/java_runtime.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "json/codec.hpp"

namespace mossbell {
namespace {

// Has to keep 40 hex digits: a different length would make the checksum invalid and shift the
// expected columns.
constexpr std::string_view kSha = "2ee4a69e7a9b6b3f0b1e7c4fd2f3b5c6d7e8f901";

// The keys stand in another order than the writer uses (url, size, sha1), so a comparison with
// written text also shows that input order doesn't matter.
std::string manifest_download() {
    return fmt::format(R"({{"sha1":"{}","size":12,"url":"https://x/m.json"}})", kSha);
}

// A build as the index lists it, with the given availability and release date.
std::string build(std::string_view availability = R"({"group":1,"progress":100})",
                  std::string_view released = R"("2021-09-15T13:40:23+00:00")") {
    // Both arguments are spliced in as raw JSON, so a caller can pass a list, a number or a
    // malformed date; a string has to bring its own quotes. Doubled braces are fmt's escape for
    // one brace. Inserted text isn't scanned again, so the braces of manifest_download() need no
    // escaping.
    return fmt::format(
        R"({{"availability":{},"manifest":{},"version":{{"name":"17.0.1","released":{}}}}})",
        availability, manifest_download(), released);
}

// Gives the index as compact JSON or the error text, so that accepted and refused inputs share one
// table.
std::string read_index(std::string_view text) {
    auto r = read_jvm_meta_manifest(text);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

std::string read_manifest(std::string_view text) {
    auto r = read_jvm_manifest(text);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(JvmMetaManifestJson, ReadsEveryPlatform) {
    // The windows build uses the list form of availability and a loosely written date, the first
    // linux component the plain forms. The word after the closing brace must be left unread.
    std::string text = fmt::format(
        R"({{"linux":{{"java-runtime-gamma":[{}],"jre-legacy":[]}},"windows-x64":{{"java-runtime-gamma":[{}]}}}} junk)",
        build(), build(R"([2,5])", R"("2021-09-15 13:40:23 utc")"));
    auto r = read_jvm_meta_manifest(text);
    ASSERT_TRUE(r) << r.error().to_string();
    // The lookup yields an expected that holds something pointer-like, hence the double
    // dereference below. The assertion guards it, as a failed lookup has no value.
    auto gamma = find_runtime_build(*r, "windows-x64", "java-runtime-gamma");
    ASSERT_TRUE(gamma);
    // The list [2,5] fills the fields in order: group 2, progress 5.
    EXPECT_EQ((*gamma)->availability, (JvmMetaManifestAvailability{2, 5}));
    EXPECT_EQ((*gamma)->manifest.url, "https://x/m.json");
    EXPECT_EQ((*gamma)->manifest.size, 12u);
    // Writing normalises what was read loosely: the list becomes an object with named keys, and
    // the space and `utc` of the date become `T` and `Z`.
    EXPECT_EQ(
        json::to_text(**gamma, json::Layout::Compact),
        fmt::format(
            R"({{"availability":{{"group":2,"progress":5}},"manifest":{{"url":"https://x/m.json","size":12,"sha1":"{}"}},"version":{{"name":"17.0.1","released":"2021-09-15T13:40:23Z"}}}})",
            kSha));
    // A component listed with no builds and one not listed at all give the same error. Only an
    // unknown platform is told apart, even when the component exists under another one.
    EXPECT_EQ(find_runtime_build(*r, "linux", "jre-legacy").error(), RuntimeLookupError::NoBuild);
    EXPECT_EQ(find_runtime_build(*r, "linux", "java-runtime-alpha").error(),
              RuntimeLookupError::NoBuild);
    EXPECT_EQ(find_runtime_build(*r, "mac-os", "jre-legacy").error(),
              RuntimeLookupError::NoPlatform);
}

TEST(JvmMetaManifestJson, Faults) {
    const std::string ok = build();
    // The column of the missing manifest is a sum: 21 characters up to the first build, 208 for
    // it, 17 up to the linux list, 208 for the second build, 2 for the comma and space and 98 for
    // the faulty one make 554. The number cases sit just outside their types: 4294967296 is one
    // above the largest u32 and 256 one above the largest u8.
    const std::pair<std::string, std::string> cases[] = {
        // A component given twice keeps the later list.
        {fmt::format(R"({{"p":{{"c":[{}],"c":[]}}}})", ok), R"({"p":{"c":[]}})"},
        {"[]", "invalid type: sequence, expected a map at line 1 column 0"},
        {R"({"p":[]})", "p: invalid type: sequence, expected a map at line 1 column 5"},
        {R"({"p":{"c":{}}})", "p.c: invalid type: map, expected a sequence at line 1 column 10"},
        // A fault under a platform nobody looks up still fails the index.
        {fmt::format(
             R"({{"windows-x64":{{"c":[{}]}},"linux":{{"c":[{}, {{"availability":{{"group":1,"progress":1}},"version":{{"name":"n","released":"2021-09-15T13:40:23Z"}}}}]}}}})",
             ok, ok),
         "linux.c[1]: missing field `manifest` at line 1 column 554"},
        {fmt::format(R"({{"p":{{"c":[{}]}}}})", build(R"({"group":4294967296,"progress":1})")),
         "p.c[0].availability.group: invalid value: integer `4294967296`, expected u32 at line 1 "
         "column 46"},
        {fmt::format(R"({{"p":{{"c":[{}]}}}})", build(R"({"group":1,"progress":256})")),
         "p.c[0].availability.progress: invalid value: integer `256`, expected u8 at line 1 column "
         "52"},
        {fmt::format(R"({{"p":{{"c":[{}]}}}})", build(R"({"group":1,"progress":-1})")),
         "p.c[0].availability.progress: invalid value: integer `-1`, expected u8 at line 1 column "
         "51"},
        {fmt::format(R"({{"p":{{"c":[{}]}}}})", build(R"([1])")),
         "p.c[0].availability: invalid length 1, expected struct JvmMetaManifestAvailability with "
         "2 elements at line 1 column 30"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(read_index(input), want) << input;
}

TEST(JvmMetaManifestJson, ReleaseDates) {
    // The second member is the date written back or the bare fault, without path and position. An
    // offset of zero becomes `Z` in each spelling, while -0530 is kept as -05:30 and not converted
    // to UTC. A date without an offset is refused, and so is an offset of 24 hours.
    const std::pair<std::string_view, std::string> cases[] = {
        {R"("2021-09-15T13:40:23+00:00")", "2021-09-15T13:40:23Z"},
        {R"("2021-09-15 13:40:23 utc")", "2021-09-15T13:40:23Z"},
        {R"("2021-09-15t13:40:23+0000")", "2021-09-15T13:40:23Z"},
        {R"("2021-09-15T13:40:23-0530")", "2021-09-15T13:40:23-05:30"},
        {R"("2021-09-15T13:40:23")", "premature end of input"},
        {R"("2021-09-15T13:40:23Z x")", "trailing input"},
        {R"("2021-09-15X13:40:23Z")", "input contains invalid characters"},
        {R"("2021-09-15T13:40:23+24:00")", "input is out of range"},
        {"5", "invalid type: integer `5`, expected an RFC 3339 formatted date and time string"},
    };
    for (const auto& [released, want] : cases) {
        // The date is the last value in the text, with only closing brackets after it; the column
        // computed below relies on that.
        std::string text =
            fmt::format(R"({{"p":{{"c":[{}]}}}})", build(R"({"group":1,"progress":1})", released));
        auto r = read_jvm_meta_manifest(text);
        if (r) {
            // at() throws when a level is missing, which fails the test, where operator[] would
            // quietly add an empty platform or component.
            EXPECT_EQ(json::format_with_offset(r->at("p").at("c").at(0).version.released), want)
                << released;
        } else {
            // The fault is reported at the date, after its text.
            std::string at =
                fmt::format(" at line 1 column {}", text.rfind(released) + released.size());
            // The search runs from the end because the text `5` of the number case also occurs in
            // the checksum. An offset counted from 0 plus the length gives the column, counted
            // from 1, of the date's last character.
            EXPECT_EQ(r.error().to_string(), "p.c[0].version.released: " + want + at) << released;
        }
    }
}

TEST(JvmManifestJson, Entries) {
    const std::string raw = fmt::format(R"({{"sha1":"{}","size":3,"url":"https://x/raw"}})", kSha);
    // The same download as the writer puts it, for the expected side.
    const std::string raw_out =
        fmt::format(R"({{"url":"https://x/raw","size":3,"sha1":"{}"}})", kSha);
    // The type may follow the fields it governs, as in the second case. Faults in those fields are
    // therefore reported at the end of the entry and without the field's name: a null `executable`
    // ends in column 46, but the error names 47, the closing brace. Faults of the type itself are
    // reported where they stand. In list form the type comes first and isn't counted, so
    // ["link","a","b"] has length 2. `executable` has a default, so ["file"] and ["file",true]
    // both report 1, the position of the missing `downloads`.
    const std::pair<std::string, std::string> cases[] = {
        {fmt::format(R"({{"files":{{"bin/java":{{"type":"file","downloads":{{"raw":{}}}}}}}}})",
                     raw),
         fmt::format(
             R"({{"files":{{"bin/java":{{"type":"file","executable":false,"downloads":{{"raw":{},"lzma":null}}}}}}}})",
             raw_out)},
        {fmt::format(
             R"({{"files":{{"bin/java":{{"downloads":{{"lzma":null,"raw":{}}},"executable":true,"type":"file"}}}}}})",
             raw),
         fmt::format(
             R"({{"files":{{"bin/java":{{"type":"file","executable":true,"downloads":{{"raw":{},"lzma":null}}}}}}}})",
             raw_out)},
        {fmt::format(R"({{"files":{{"f":["file",true,[{},{}]]}}}})", raw, raw),
         fmt::format(
             R"({{"files":{{"f":{{"type":"file","executable":true,"downloads":{{"raw":{},"lzma":{}}}}}}}}})",
             raw_out, raw_out)},
        {R"({"files":{"bin":{"type":"directory","anything":[1,2]},"d":["directory"]}})",
         R"({"files":{"bin":{"type":"directory"},"d":{"type":"directory"}}})"},
        {R"({"files":{"lib/java":{"type":"link","target":"../bin/java"},"l":["link","x"]}} {)",
         R"({"files":{"l":{"type":"link","target":"x"},"lib/java":{"type":"link","target":"../bin/java"}}})"},
        // Entry paths are taken as written; the installer refuses those that leave its folder.
        {R"({"files":{"../outside.txt":{"type":"directory"}}})",
         R"({"files":{"../outside.txt":{"type":"directory"}}})"},
        {R"({"files":{"f":{"type":"file","executable":true}}})",
         "files.f: missing field `downloads` at line 1 column 47"},
        {R"({"files":{"f":{"type":"file","executable":null}}})",
         "files.f: invalid type: null, expected a boolean at line 1 column 47"},
        {R"({"files":{"f":{"type":"link"}}})",
         "files.f: missing field `target` at line 1 column 29"},
        {R"({"files":{"f":{"type":"folder"}}})",
         "files.f: unknown variant `folder`, expected one of `directory`, `file`, `link` at line 1 "
         "column 30"},
        {R"({"files":{"f":{"type":5}}})", "files.f: expected value at line 1 column 23"},
        {R"({"files":{"f":{"downloads":{}}}})",
         "files.f: missing field `type` at line 1 column 30"},
        {R"({"files":{"f":{"type":"link","type":"link"}}})",
         "files.f: duplicate field `type` at line 1 column 35"},
        {R"({"files":{"f":[]}})", "files.f: missing field `type` at line 1 column 16"},
        {R"({"files":{"f":["directory",1]}})",
         "files.f: invalid length 1, expected 0 elements in sequence at line 1 column 29"},
        {R"({"files":{"f":["link","a","b"]}})",
         "files.f: invalid length 2, expected 1 element in sequence at line 1 column 30"},
        {R"({"files":{"f":["file",true]}})",
         "files.f: invalid length 1, expected struct variant JvmManifestFile::File with 2 elements "
         "at line 1 column 27"},
        {R"({"files":{"f":["file"]}})",
         "files.f: invalid length 1, expected struct variant JvmManifestFile::File with 2 elements "
         "at line 1 column 22"},
        {R"({"files":{"f":"file"}})",
         "files.f: invalid type: string \"file\", expected internally tagged enum JvmManifestFile "
         "at line 1 column 20"},
        {R"({"files":{"f":{"type":"file","downloads":{"raw":null}}}})",
         "files.f: invalid type: null, expected struct Download at line 1 column 54"},
        {R"({"files":{"f":{"type":"file","downloads":[]}}})",
         "files.f: invalid length 0, expected struct JvmManifestFileDownloads with 2 elements at "
         "line 1 column 44"},
        {R"([])",
         "invalid length 0, expected struct JvmManifest with 1 element at line 1 column 2"},
    };
    // Entries are written sorted by path, which is why the expected text has `l` before `lib/java`
    // although the input has them the other way round.
    for (const auto& [input, want] : cases) EXPECT_EQ(read_manifest(input), want) << input;
}

}  // namespace
}  // namespace mossbell
