/*
 * Table tests for reading Forge install profiles, in the modern and the legacy form, from JSON
 * text. Each case pairs an input with one string, and small helpers turn either outcome into such
 * a string: compact JSON of the parsed value on success, the error's text on failure. Values and
 * errors can therefore sit in one table and go through one EXPECT_EQ. The error texts carry a line
 * and column, so the JSON that a helper wraps round a fragment is part of the expected numbers,
 * and changing a wrapper shifts them. The tests share no state and can run in any order.
 */
#include "mossbell/forge/install_profile.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"

namespace mossbell {
namespace {

using Case = std::pair<std::string, std::string>;

// The whole profile as the record writer writes it, or the error's text.
std::string modern(std::string_view entry) {
    auto r = deserialize_ModernInstallProfile_zip(entry);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

// Only the part under test, so that each expectation stays short.
template <class F>
std::string modern_part(std::string_view entry, F part) {
    // On failure `part` is not called and the error of the whole document comes back. A case about
    // one part therefore still shows the full path to the fault, such as `processors[0].jar: ...`.
    auto r = deserialize_ModernInstallProfile_zip(entry);
    return r ? part(*r) : r.error().to_string();
}

// Wraps a `data` value in the smallest document that is otherwise complete, so an error can only
// come from that value.
std::string data_of(std::string_view data) {
    // The text before the value is 45 characters long, so the value starts at column 46. `[1]`
    // then ends at column 48 and `null` at 49, which are the numbers the table adds to its
    // message.
    std::string entry =
        R"({"minecraft":"1.20.1","json":"v.json","data":)" + std::string(data) + "}";
    return modern_part(entry,
                       [](const auto& p) { return json::to_text(p.data, json::Layout::Compact); });
}

// Does the same for a `processors` value. `data` is given as an empty map because it is a required
// key; without it each good input would end in a missing field error.
std::string processors_of(std::string_view processors) {
    // Here 61 characters come before the value, so its first bracket is at column 62. In `[[]]`
    // the inner list closes at column 64, where the length error is placed.
    std::string entry = R"({"minecraft":"1.20.1","json":"v.json","data":{},"processors":)" +
                        std::string(processors) + "}";
    return modern_part(
        entry, [](const auto& p) { return json::to_text(p.processors, json::Layout::Compact); });
}

// Counterpart of `modern` for the legacy record. The same document can give a value through one
// helper and a missing field error through the other, which is how the tables show that the two
// forms are told apart.
std::string legacy(std::string_view entry) {
    auto r = deserialize_LegacyInstallProfile_zip(entry);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(ModernInstallProfile, KeysAndDefaults) {
    // `path` defaults to null and the two lists to empty, while `minecraft`, `json` and `data`
    // must be present. A missing key is only known at the closing brace: `{"minecraft":"1.20.1"}`
    // has 22 characters, hence column 22. A duplicate is reported at the end of the second key,
    // before its value is read, and a first value of null still counts as seen. Leading spaces
    // count towards the column too, so the unfinished document ends at 49 and not 47. A default
    // covers an absent key only: `libraries` given as null is an error.
    const Case cases[] = {
        {R"({"minecraft":"1.20.1","json":"/version.json","data":{}})",
         R"({"minecraft":"1.20.1","path":null,"json":"/version.json","libraries":[],"processors":[],"data":{}})"},
        {R"({"minecraft":"1.20.1","path":"net.minecraftforge:forge:1.20.1-47.2.0:universal","json":"v.json","data":{}})",
         R"({"minecraft":"1.20.1","path":"net.minecraftforge:forge:1.20.1-47.2.0:universal","json":"v.json","libraries":[],"processors":[],"data":{}})"},
        {R"({"minecraft":"1.20.1","path":null,"json":"v.json","data":{}})",
         R"({"minecraft":"1.20.1","path":null,"json":"v.json","libraries":[],"processors":[],"data":{}})"},
        // The archive-entry reader does not look past the document.
        {R"({"minecraft":"1.20.1","json":"v.json","data":{}} trailing {)",
         R"({"minecraft":"1.20.1","path":null,"json":"v.json","libraries":[],"processors":[],"data":{}})"},
        // The first missing key in key order, not the one for `data`.
        {R"({"minecraft":"1.20.1"})", "missing field `json` at line 1 column 22"},
        {R"({"json":"v.json","data":{}})", "missing field `minecraft` at line 1 column 27"},
        {R"({"minecraft":"1.20.1","json":"v.json","json":"w.json","data":{}})",
         "duplicate field `json` at line 1 column 44"},
        {R"({"minecraft":"1.20.1","path":null,"path":"g:a:1","json":"v.json","data":{}})",
         "duplicate field `path` at line 1 column 40"},
        {R"({"minecraft":"1.20.1","json":"v.json","data":{},"libraries":null})",
         "libraries: invalid type: null, expected a sequence at line 1 column 64"},
        {R"({"minecraft":"1.20.1","path":"nonsense","json":"v.json","data":{}})",
         "path: invalid string gav (group:artifact:version[:classifier][@extension]) at line 1 "
         "column 39"},
        {R"("x")",
         "invalid type: string \"x\", expected struct ModernInstallProfile at line 1 column 3"},
        {R"(  {"minecraft":"1.20.1","json":"v.json","data":{})",
         "EOF while parsing an object at line 1 column 49"},
        // A legacy document read in this form.
        {R"({"install":{"path":"g:a:1","filePath":"f.jar"},"versionInfo":{"id":"x"}})",
         "missing field `minecraft` at line 1 column 72"},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch, and the streamed input tells which
    // row failed.
    for (const auto& [input, want] : cases) EXPECT_EQ(modern(input), want) << input;
}

TEST(ModernInstallProfile, ArrayFormNeedsAllSixValues) {
    // The order in the array is minecraft, path, json, libraries, processors, data. The length in
    // the error is the position of the first value that is absent and has no default, not always
    // the number of values given. With three values, positions 3 and 4 fall back to empty lists
    // and the error names 5, the position of `data`. `path` has no such fallback here, unlike in
    // the object form, so one value gives length 1. A seventh value is refused, and errors inside
    // an element are addressed by index, as in `[5]`.
    const Case cases[] = {
        {R"(["1.20.1",null,"v.json",[],[],[]])",
         R"({"minecraft":"1.20.1","path":null,"json":"v.json","libraries":[],"processors":[],"data":{}})"},
        {R"([])",
         "invalid length 0, expected struct ModernInstallProfile with 6 elements at line 1 column "
         "2"},
        {R"(["1.20.1"])",
         "invalid length 1, expected struct ModernInstallProfile with 6 elements at line 1 column "
         "10"},
        {R"(["1.20.1",null])",
         "invalid length 2, expected struct ModernInstallProfile with 6 elements at line 1 column "
         "15"},
        {R"(["1.20.1",null,"v.json"])",
         "invalid length 5, expected struct ModernInstallProfile with 6 elements at line 1 column "
         "24"},
        {R"(["1.20.1",null,"v.json",[],[]])",
         "invalid length 5, expected struct ModernInstallProfile with 6 elements at line 1 column "
         "30"},
        {R"(["1.20.1",null,"v.json",[],[],{"A":["c","s"]},1])",
         "trailing characters at line 1 column 47"},
        {R"(["1.20.1",null,"v.json",[],[],7])",
         "[5]: data did not match any variant of untagged enum SomeOrSeq at line 1 column 31"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(modern(input), want) << input;
}

TEST(ModernInstallProfile, DataIsAMapOrAnEmptyList) {
    // Both accepted shapes are tried on the value and the reason each one failed is dropped, so a
    // wrong type, a missing `server` and a list of three all read the same. Only the column tells
    // the cases apart, which is why it is the one part left open here.
    const std::string no_match =
        "data: data did not match any variant of untagged enum SomeOrSeq at line 1 column ";
    // An entry may be an object or a pair in the order client, server. A name repeated in the map
    // replaces the earlier entry, so `A` ends as 3 and 4, whereas `client` repeated inside one
    // entry is a failure. Unknown keys such as `x` are skipped whatever they hold. The list form
    // is accepted only when empty and is written back as `{}`.
    const Case cases[] = {
        {"{}", "{}"},
        {"[]", "{}"},
        {R"({"A":["c","s"]})", R"({"A":{"client":"c","server":"s"}})"},
        {R"({"A":{"client":"c","server":"s","x":{"y":[null]}}})",
         R"({"A":{"client":"c","server":"s"}})"},
        {R"({"A":["1","2"],"A":["3","4"]})", R"({"A":{"client":"3","server":"4"}})"},
        // Every failure inside is the one message, placed after the value, at the path of `data`.
        {"[1]", no_match + "48"},
        {"null", no_match + "49"},
        {R"("x")", no_match + "48"},
        {R"({"A":{"client":"c"}})", no_match + "65"},
        {R"({"A":["c"]})", no_match + "56"},
        {R"({"A":["c","s","t"]})", no_match + "64"},
        {R"({"A":{"client":["c"],"server":"s"}})", no_match + "80"},
        {R"({"A":{"client":5,"server":"s"}})", no_match + "76"},
        {R"({"A":{"client":"c","server":"s","client":"d"}})", no_match + "91"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(data_of(input), want) << input;
}

TEST(ModernInstallProfile, Processors) {
    // The writer puts these three keys after `sides`, even when the input left them out, so each
    // expectation with only `jar` ends in this text.
    const std::string defaults = R"("classpath":[],"args":[],"outputs":{})";
    // The array order is jar, sides, classpath, args, outputs, and all but `jar` may be left off
    // the end. A side is a plain string or an object with one key whose value is null; both give
    // the same side, and order and repeats are kept. The names are case sensitive. With two keys
    // in that object the error is placed at column 100, the end of the first null, since the comma
    // at 101 is where a closing brace was needed. Null is accepted for `sides` but not for
    // `classpath` or `outputs`.
    const Case cases[] = {
        // Only `jar`, in both forms; null sides is none; an empty list is kept apart from none.
        {R"([{"jar":"g:a:1"},["g:a:2"],{"jar":"g:a:3","sides":null},{"jar":"g:a:4","sides":[]}])",
         R"([{"jar":"g:a:1","sides":null,)" + defaults + R"(},{"jar":"g:a:2","sides":null,)" +
             defaults + R"(},{"jar":"g:a:3","sides":null,)" + defaults +
             R"(},{"jar":"g:a:4","sides":[],)" + defaults + "}]"},
        {R"([{"jar":"g:a:5","sides":["server",{"client":null},"server"]}])",
         R"([{"jar":"g:a:5","sides":["server","client","server"],)" + defaults + "}]"},
        {R"([["g:a:1",null,["g:b:1"],["--x","{Y}"],{"{O}":"'abc'"}]])",
         R"([{"jar":"g:a:1","sides":null,"classpath":["g:b:1"],"args":["--x","{Y}"],"outputs":{"{O}":"'abc'"}}])"},
        {R"([["g:a:1",null,[],[],{},1]])",
         "processors[0]: trailing characters at line 1 column 86"},
        {"[[]]",
         "processors[0]: invalid length 0, expected struct InstallProcessor with 5 elements at "
         "line 1 column 64"},
        {R"([{"jar":"g:a:1","sides":["CLIENT"]}])",
         "processors[0].sides[0]: unknown variant `CLIENT`, expected `client` or `server` at line "
         "1 column 94"},
        {R"([{"jar":"g:a:1","sides":[{"client":null,"server":null}]}])",
         "processors[0].sides[0]: expected value at line 1 column 100"},
        {R"([{"jar":"g:a:1","sides":[{"client":1}]}])",
         "processors[0].sides[0]: invalid type: integer `1`, expected unit at line 1 column 97"},
        {R"([{"jar":"g:a:1","sides":[1]}])",
         "processors[0].sides[0]: expected value at line 1 column 87"},
        {R"([{"jar":"g:a:1","outputs":null}])",
         "processors[0].outputs: invalid type: null, expected a map at line 1 column 91"},
        {R"([{"jar":"g:a:1","classpath":null}])",
         "processors[0].classpath: invalid type: null, expected a sequence at line 1 column 93"},
        {R"([{"jar":5}])",
         "processors[0].jar: invalid type: integer `5`, expected a string gav "
         "(group:artifact:version[:classifier][@extension]) at line 1 column 70"},
        {R"([{"jar":"nonsense"}])",
         "processors[0].jar: invalid string gav (group:artifact:version[:classifier][@extension]) "
         "at line 1 column 79"},
        {R"([{"sides":["client"]}])", "processors[0]: missing field `jar` at line 1 column 82"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(processors_of(input), want) << input;
}

TEST(ModernInstallProfile, Libraries) {
    // Wraps a `libraries` value in the same way as the helpers above; it is local because no other
    // test needs it.
    auto libraries_of = [](std::string_view libraries) {
        // 60 characters come before the value, so it starts at column 61. In `[["g:a:1"]]` the
        // coordinate fills columns 63 to 69 and the inner list closes at 70, where its length
        // error points.
        std::string entry = R"({"minecraft":"1.20.1","json":"v.json","data":{},"libraries":)" +
                            std::string(libraries) + "}";
        return modern_part(
            entry, [](const auto& p) { return json::to_text(p.libraries, json::Layout::Compact); });
    };
    // The SHA-1 is written back in lower case and the keys in the record's own order, so `size`
    // moves ahead of `sha1`. Only `url` is required in an artifact, and an empty one is accepted.
    // A library and its `downloads` may be arrays, as in the second entry. A refused list is
    // reported just before its opening bracket, at column 101 with the bracket at 102, while a
    // refused string is reported at its closing quote.
    const Case cases[] = {
        {R"([{"name":"g:a:1","downloads":{"artifact":{"path":"g/a/1/a-1.jar","url":"https://m/g/a/1/a-1.jar","sha1":"A94A8FE5CCB19BA61C4C0873D391E987982FBBD3","size":7}}},["g:b:1",[{"url":""}]]])",
         R"([{"name":"g:a:1","downloads":{"artifact":{"path":"g/a/1/a-1.jar","url":"https://m/g/a/1/a-1.jar","size":7,"sha1":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"}}},)"
         R"({"name":"g:b:1","downloads":{"artifact":{"path":null,"url":"","size":null,"sha1":null}}}])"},
        // `artifact` has no array form.
        {R"([{"name":"g:a:1","downloads":{"artifact":["x","u",null,null]}}])",
         "libraries[0].downloads.artifact: invalid type: sequence, expected struct "
         "VersionLibraryDownload at line 1 column 101"},
        {R"([{"name":"g:a:1","downloads":{}}])",
         "libraries[0].downloads: missing field `artifact` at line 1 column 91"},
        {R"([{"name":"g:a:1"}])", "libraries[0]: missing field `downloads` at line 1 column 77"},
        {R"([{"name":"g:a:1","downloads":{"artifact":{"path":"p"}}}])",
         "libraries[0].downloads.artifact: missing field `url` at line 1 column 113"},
        {R"([["g:a:1"]])",
         "libraries[0]: invalid length 1, expected struct InstallLibrary with 2 elements at line 1 "
         "column 70"},
        {R"(["g:a:1"])",
         "libraries[0]: invalid type: string \"g:a:1\", expected struct InstallLibrary at line 1 "
         "column 68"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(libraries_of(input), want) << input;
}

TEST(LegacyInstallProfile, Forms) {
    // Both records also have an array form: path then filePath, and install then versionInfo. Only
    // the keys that were given are written back for `versionInfo`, so `{"id":"x"}` stays that
    // short, and they come out in a fixed order: `libraries` precedes `mainClass` although the
    // input has them the other way round. The second `install` is refused at its key, so its empty
    // object is not looked at. A modern document fails here only at its last brace, column 48,
    // because its unknown keys are skipped first.
    const Case cases[] = {
        // Further keys of `install` and of the document are skipped.
        {R"({"install":{"profileName":"Forge","path":"net.minecraftforge:forge:1.7.10-10.13.4.1614-1.7.10","filePath":"forge-universal.jar","target":"1.7.10","logo":{"x":[1,2]}},"versionInfo":{"id":"1.7.10-Forge","mainClass":"net.minecraft.launchwrapper.Launch","libraries":[{"name":"net.minecraftforge:forge:1.7.10"}]},"optionals":[]})",
         R"({"install":{"path":"net.minecraftforge:forge:1.7.10-10.13.4.1614-1.7.10","filePath":"forge-universal.jar"},)"
         R"("versionInfo":{"id":"1.7.10-Forge","libraries":[{"name":"net.minecraftforge:forge:1.7.10"}],"mainClass":"net.minecraft.launchwrapper.Launch"}})"},
        {R"([["g:a:1","f.jar"],{"id":"x"}])",
         R"({"install":{"path":"g:a:1","filePath":"f.jar"},"versionInfo":{"id":"x"}})"},
        {R"({"install":{"path":"g:a:1","filePath":"f.jar"}})",
         "missing field `versionInfo` at line 1 column 47"},
        {R"({"install":{"path":"g:a:1","filePath":"f.jar"},"install":{}})",
         "duplicate field `install` at line 1 column 56"},
        {R"({"minecraft":"1.20.1","json":"v.json","data":{}})",
         "missing field `install` at line 1 column 48"},
        {R"({"install":{"filePath":"f.jar"},"versionInfo":{"id":"x"}})",
         "install: missing field `path` at line 1 column 31"},
        {R"({"install":{"path":"g:a:1"},"versionInfo":{"id":"x"}})",
         "install: missing field `filePath` at line 1 column 27"},
        {R"({"install":{"path":1,"filePath":"f.jar"},"versionInfo":{"id":"x"}})",
         "install.path: invalid type: integer `1`, expected a string gav "
         "(group:artifact:version[:classifier][@extension]) at line 1 column 20"},
        {R"([["g:a:1"],{"id":"x"}])",
         "[0]: invalid length 1, expected struct LegacyInstall with 2 elements at line 1 column "
         "10"},
        {R"([["g:a:1","f.jar"]])",
         "invalid length 1, expected struct LegacyInstallProfile with 2 elements at line 1 column "
         "19"},
        // The version JSON is read in place: its errors continue the path.
        {R"({"install":{"path":"g:a:1","filePath":"f.jar"},"versionInfo":{"id":"x","libraries":[{"name":"bad"}]}})",
         "versionInfo.libraries[0].name: invalid string gav "
         "(group:artifact:version[:classifier][@extension]) at line 1 column 97"},
        {R"({"install":{"path":"g:a:1","filePath":"f.jar"},"versionInfo":{}})",
         "versionInfo: missing field `id` at line 1 column 63"},
        {R"({"install":{"path":"g:a:1","filePath":"f.jar"},"versionInfo":"x"})",
         "versionInfo: invalid type: string \"x\", expected struct VersionMetadata at line 1 "
         "column 64"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(legacy(input), want) << input;
}

}  // namespace
}  // namespace mossbell
