#include "mossbell/moj_records/version.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "mossbell/testing/read_as.hpp"

namespace mossbell {
namespace {

using testing::Case;
using testing::read_as;

TEST(VersionJson, ReadsTheTopLevel) {
    const Case cases[] = {
        {R"({"id":"1.20.1"})", R"({"id":"1.20.1"})"},
        {R"({"id":"1.20.1","foo":[1,{"x":true}],"type":null,"arguments":null,"javaVersion":null,"assetIndex":null,"mainClass":null})",
         R"({"id":"1.20.1"})"},
        {R"({"id":"a","type":{"snapshot":null},"inheritsFrom":"1.20","minimumLauncherVersion":21,"complianceLevel":4294967295,"assets":"5","mainClass":"m.Main","minecraftArguments":"--username ${auth_player_name}"})",
         R"({"id":"a","type":"snapshot","inheritsFrom":"1.20","minimumLauncherVersion":21,"assets":"5","complianceLevel":4294967295,"mainClass":"m.Main","minecraftArguments":"--username ${auth_player_name}"})"},
        {R"({"id":"a","downloads":{"client":{"url":"1"},"client":{"url":"2"}}})",
         R"({"id":"a","downloads":{"client":{"url":"2","size":null,"sha1":null}}})"},
        {R"({"id":"a","downloads":{},"libraries":[],"logging":{}})", R"({"id":"a"})"},
        {R"({})", "missing field `id` at line 1 column 2"},
        {R"({"id":null})", "id: invalid type: null, expected a string at line 1 column 10"},
        {R"({"type":"pending"})",
         "type: unknown variant `pending`, expected one of `release`, `snapshot`, `old_beta`, "
         "`old_alpha` at line 1 column 17"},
        {R"({"id":"a","type":"Release"})",
         "type: unknown variant `Release`, expected one of `release`, `snapshot`, `old_beta`, "
         "`old_alpha` at line 1 column 26"},
        {R"({"id":"a","type":3})", "type: expected value at line 1 column 18"},
        {R"({"id":"a","id":"b"})", "duplicate field `id` at line 1 column 14"},
        {R"({"id":"a","type":null,"type":"release"})",
         "duplicate field `type` at line 1 column 28"},
        {R"({"id":"a","downloads":null})",
         "downloads: invalid type: null, expected a map at line 1 column 26"},
        {R"({"id":"a","logging":null})",
         "logging: invalid type: null, expected a map at line 1 column 24"},
        {R"({"id":"a","libraries":null})",
         "libraries: invalid type: null, expected a sequence at line 1 column 26"},
        {R"({"id":"a","minimumLauncherVersion":1.5})",
         "minimumLauncherVersion: invalid type: floating point `1.5`, expected u32 at line 1 "
         "column 38"},
        {R"({"id":"a","downloads":{"client":"u"}})",
         "downloads.client: invalid type: string \"u\", expected struct Download at line 1 column "
         "35"},
        {R"("1.20.1")",
         "invalid type: string \"1.20.1\", expected struct VersionMetadata at line 1 column 8"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {" \n\t ", "EOF while parsing a value at line 2 column 2"},
        {"\xEF\xBB\xBF{\"id\":\"a\"}", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_as<VersionMetadata>(c.input), c.want) << c.input;

    // The value of an unknown key is checked while it is skipped.
    auto skipped = json::read_text<VersionMetadata>(R"({"id":"a","foo":[1,}]})");
    ASSERT_FALSE(skipped);
    EXPECT_EQ(skipped.error().message, "expected value");
    EXPECT_EQ(skipped.error().column, 20u);
}

TEST(VersionJson, ReadsItsSmallRecords) {
    const Case cases[] = {
        {R"({"id":"a","javaVersion":{"majorVersion":17}})",
         R"({"id":"a","javaVersion":{"component":null,"majorVersion":17}})"},
        {R"({"id":"a","javaVersion":["java-runtime-gamma",17]})",
         R"({"id":"a","javaVersion":{"component":"java-runtime-gamma","majorVersion":17}})"},
        {R"({"id":"a","javaVersion":[null,8]})",
         R"({"id":"a","javaVersion":{"component":null,"majorVersion":8}})"},
        {R"({"id":"a","javaVersion":{"majorVersion":4294967295}})",
         R"({"id":"a","javaVersion":{"component":null,"majorVersion":4294967295}})"},
        {R"({"id":"a","javaVersion":{"component":"java-runtime-gamma"}})",
         "javaVersion: missing field `majorVersion` at line 1 column 58"},
        {R"({"id":"a","javaVersion":["java-runtime-gamma"]})",
         "javaVersion: invalid length 1, expected struct VersionJavaVersion with 2 elements at "
         "line 1 column 46"},
        {R"({"id":"a","javaVersion":[]})",
         "javaVersion: invalid length 0, expected struct VersionJavaVersion with 2 elements at "
         "line 1 column 26"},
        {R"({"id":"a","javaVersion":[null,8,1]})",
         "javaVersion: trailing characters at line 1 column 33"},
        {R"({"id":"a","javaVersion":{"majorVersion":4294967296}})",
         "javaVersion.majorVersion: invalid value: integer `4294967296`, expected u32 at line 1 "
         "column 50"},
        {R"({"id":"a","javaVersion":{"majorVersion":-1}})",
         "javaVersion.majorVersion: invalid value: integer `-1`, expected u32 at line 1 column 42"},
        {R"({"id":"a","javaVersion":{"majorVersion":17.0}})",
         "javaVersion.majorVersion: invalid type: floating point `17.0`, expected u32 at line 1 "
         "column 44"},
        {R"({"id":"a","javaVersion":{"majorVersion":null}})",
         "javaVersion.majorVersion: invalid type: null, expected u32 at line 1 column 44"},
        {R"({"id":"a","javaVersion":"17"})",
         "javaVersion: invalid type: string \"17\", expected struct VersionJavaVersion at line 1 "
         "column 28"},
        {R"({"id":"a","assetIndex":{"id":"5","totalSize":9,"url":"u","other":[1],"sha1":"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"}})",
         R"({"id":"a","assetIndex":{"id":"5","totalSize":9,"url":"u","size":null,"sha1":"da39a3ee5e6b4b0d3255bfef95601890afd80709"}})"},
        {R"({"id":"a","assetIndex":{"id":"5","url":"u"}})",
         "assetIndex: missing field `totalSize` at line 1 column 43"},
        {R"({"id":"a","assetIndex":{"url":"u"}})",
         "assetIndex: missing field `id` at line 1 column 34"},
        {R"({"id":"a","assetIndex":{"id":"5","totalSize":9}})",
         "assetIndex: missing field `url` at line 1 column 47"},
        {R"({"id":"a","assetIndex":{"id":"5","totalSize":9,"url":"u","sha1":null,"sha1":null}})",
         "assetIndex: duplicate field `sha1` at line 1 column 81"},
        {R"({"id":"a","assetIndex":{"id":"5","totalSize":9,"url":"u","size":-1}})",
         "assetIndex: invalid value: integer `-1`, expected u32 at line 1 column 67"},
        {R"({"id":"a","assetIndex":{"id":"5","id":"6"}})",
         "assetIndex: duplicate field `id` at line 1 column 37"},
        {R"({"id":"a","assetIndex":["5",9,"u"]})",
         "assetIndex: invalid type: sequence, expected struct VersionAssetIndex at line 1 column "
         "23"},
        {R"({"id":"a","logging":{"client":{"argument":"-Dlog4j.configurationFile=${path}","file":{"id":"client-1.12.xml","url":"u","size":888}}}})",
         R"({"id":"a","logging":{"client":{"type":"log4j2-xml","argument":"-Dlog4j.configurationFile=${path}","file":{"id":"client-1.12.xml","url":"u","size":888,"sha1":null}}}})"},
        {R"({"id":"a","logging":{"client":["log4j2-xml","-Dx=${path}",{"id":"f","url":"u"}]}})",
         R"({"id":"a","logging":{"client":{"type":"log4j2-xml","argument":"-Dx=${path}","file":{"id":"f","url":"u","size":null,"sha1":null}}}})"},
        {R"({"id":"a","logging":{"client":{"type":"log4j2-json","argument":"x","file":{"id":"f","url":"u"}}}})",
         "logging.client.type: unknown variant `log4j2-json`, expected `log4j2-xml` at line 1 "
         "column 51"},
        {R"({"id":"a","logging":{"client":{"type":null}}})",
         "logging.client.type: expected value at line 1 column 39"},
        {R"({"id":"a","logging":{"client":{}}})",
         "logging.client: missing field `argument` at line 1 column 32"},
        {R"({"id":"a","logging":{"client":{"argument":"x"}}})",
         "logging.client: missing field `file` at line 1 column 46"},
        {R"({"id":"a","logging":{"client":[]}})",
         "logging.client: invalid length 1, expected struct VersionLogging with 3 elements at line "
         "1 column 32"},
        {R"({"id":"a","logging":{"client":["log4j2-xml"]}})",
         "logging.client: invalid length 1, expected struct VersionLogging with 3 elements at line "
         "1 column 44"},
        {R"({"id":"a","logging":{"client":["log4j2-xml","x"]}})",
         "logging.client: invalid length 2, expected struct VersionLogging with 3 elements at line "
         "1 column 48"},
        {R"({"id":"a","logging":{"client":{"argument":"x","file":[]}}})",
         "logging.client.file: invalid type: sequence, expected struct VersionLoggingFile at line "
         "1 column 53"},
        {R"({"id":"a","logging":{"client":{"argument":"x","file":{"url":"u"}}}})",
         "logging.client.file: missing field `id` at line 1 column 64"},
        {R"({"id":"a","logging":{"client":5}})",
         "logging.client: invalid type: integer `5`, expected struct VersionLogging at line 1 "
         "column 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_as<VersionMetadata>(c.input), c.want) << c.input;
}

// Only downloads, libraries and logging (positions 10, 11 and 15) may be left off the end.
TEST(VersionJson, ArrayFormHasSixteenPositions) {
    auto array = [](int n) {
        std::string out = R"(["a")";
        for (int i = 1; i < n; ++i) out += (i == 10 || i == 15) ? ",{}" : i == 11 ? ",[]" : ",null";
        return out + "]";
    };
    const std::pair<int, const char*> cases[] = {
        {16, R"({"id":"a"})"},
        {15, R"({"id":"a"})"},
        {14,
         "invalid length 14, expected struct VersionMetadata with 16 elements at line 1 column 66"},
        {13,
         "invalid length 13, expected struct VersionMetadata with 16 elements at line 1 column 61"},
        {12,
         "invalid length 12, expected struct VersionMetadata with 16 elements at line 1 column 56"},
        {10,
         "invalid length 12, expected struct VersionMetadata with 16 elements at line 1 column 50"},
        {3,
         "invalid length 3, expected struct VersionMetadata with 16 elements at line 1 column 15"},
        {1,
         "invalid length 1, expected struct VersionMetadata with 16 elements at line 1 column 5"},
        {17, "trailing characters at line 1 column 75"},
    };
    for (const auto& [n, want] : cases) EXPECT_EQ(read_as<VersionMetadata>(array(n)), want) << n;
}

TEST(VersionJson, ReadsDatesLeniently) {
    const Case cases[] = {
        {R"({"id":"a","time":"2010-01-02T03:04:05+0100","releaseTime":"2010-01-02T03:04:05-0530"})",
         R"({"id":"a","time":"2010-01-02T03:04:05+01:00","releaseTime":"2010-01-02T03:04:05-05:30"})"},
        {R"({"id":"a","time":"2010-01-02T03:04:05","releaseTime":"2010-01-02T03:04:05.120+00:00"})",
         R"({"id":"a","time":"2010-01-02T03:04:05Z","releaseTime":"2010-01-02T03:04:05.120Z"})"},
        {R"({"id":"a","time":"2010-01-02T03:04:05.120000Z","releaseTime":"2010-01-02T03:04:05.1234+02:00"})",
         R"({"id":"a","time":"2010-01-02T03:04:05.120Z","releaseTime":"2010-01-02T03:04:05.123400+02:00"})"},
        {R"({"id":"a","time":null})", R"({"id":"a"})"},
        {R"({"id":"a","time":"2010-01-02T03:04:05+ab:c"})",
         "time: input contains invalid characters at line 1 column 43"},
        {R"({"id":"a","time":"2010/01/02T03:04:05Z"})",
         "time: input contains invalid characters at line 1 column 39"},
        {R"({"id":"a","time":"2010-01-02X03:04:05Z"})",
         "time: input contains invalid characters at line 1 column 39"},
        {R"({"id":"a","time":"2010-01-02"})", "time: premature end of input at line 1 column 29"},
        {R"({"id":"a","time":5})",
         "time: invalid type: integer `5`, expected an RFC 3339 formatted date and time string at "
         "line 1 column 18"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_as<VersionMetadata>(c.input), c.want) << c.input;
}

TEST(VersionJson, ReaderKindsDifferInPathsAndTrailingText) {
    const std::string doc = R"({"id":"a","libraries":[{"name":"a:b:c"},{"name":"x"}]})";
    EXPECT_EQ(deserialize_VersionMetadata_zip(doc).error().to_string(),
              "libraries[1].name: invalid string gav "
              "(group:artifact:version[:classifier][@extension]) at line 1 column 51");
    EXPECT_EQ(
        deserialize_VersionMetadata_body(doc).error().to_string(),
        "invalid string gav (group:artifact:version[:classifier][@extension]) at line 1 column 51");

    const std::string twice = "{\"id\":\"a\"} {\"id\":\"b\"}";
    ASSERT_TRUE(deserialize_VersionMetadata_zip(twice));
    EXPECT_EQ(deserialize_VersionMetadata_zip(twice)->id, "a");
    EXPECT_EQ(deserialize_VersionMetadata_body(twice).error().to_string(),
              "trailing characters at line 1 column 12");
    ASSERT_TRUE(deserialize_VersionMetadata_body("{\"id\":\"a\"} \r\n\t"));
}

TEST(VersionJson, ReadsAFileThroughItsBuffer) {
    // Past the reader's 8 KiB buffer, so the error is found after a refill.
    std::string doc = R"({"id":"big","libraries":[)";
    for (int i = 0; i < 400; ++i)
        doc += R"({"name":"org.example:library-)" + std::to_string(i) + R"(:1.0"},)";
    doc += R"({"name":"broken"}]} trailing)";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(doc.data(), 1, doc.size(), f);
    std::rewind(f);
    auto r = deserialize_VersionMetadata_file(f);
    std::fclose(f);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().to_string(),
              "libraries[400].name: invalid string gav "
              "(group:artifact:version[:classifier][@extension]) at line 1 column " +
                  std::to_string(doc.size() - 12));

    std::FILE* ok = std::tmpfile();
    std::string good = R"({"id":"a"} not read)";
    std::fwrite(good.data(), 1, good.size(), ok);
    std::rewind(ok);
    auto read = deserialize_VersionMetadata_file(ok);
    std::fclose(ok);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, "a");
}

// An installer profile holds a whole version document under one of its keys.
struct Profile {
    std::string kind;
    VersionMetadata version_info;
};

}  // namespace
}  // namespace mossbell

template <>
struct json::Record<mossbell::Profile> {
    using T = mossbell::Profile;
    static constexpr std::string_view name = "Profile";
    static constexpr auto fields =
        std::tuple{field("kind", &T::kind, Presence::Required),
                   field("versionInfo", &T::version_info, Presence::Required)};
};

namespace mossbell {
namespace {

TEST(VersionJson, ReadsInPlaceInsideAnotherDocument) {
    auto ok = json::read_text<Profile>(
        R"({"versionInfo":{"id":"1.7.10-Forge","libraries":[{"name":"a:b:c"}]},"kind":"x"})",
        json::text_options(json::ReaderKind::ArchiveEntry));
    ASSERT_TRUE(ok) << ok.error().to_string();
    EXPECT_EQ(ok->version_info.id, "1.7.10-Forge");
    EXPECT_EQ(gav_artifact(ok->version_info.libraries.at(0).name), "b");
    EXPECT_EQ(
        read_as<Profile>(
            R"({"kind":"x","versionInfo":{"id":"v","libraries":[{"name":"a:b:c","rules":[{"action":"no"}]}]}})",
            json::ReaderKind::ArchiveEntry),
        "versionInfo.libraries[0].rules[0].action: unknown variant `no`, expected `allow` or "
        "`disallow` at line 1 column 88");
}

}  // namespace
}  // namespace mossbell
