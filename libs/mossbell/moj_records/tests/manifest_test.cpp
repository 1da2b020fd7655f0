#include "mossbell/moj_records/manifest.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "json/codec.hpp"

namespace mossbell {
namespace {

constexpr std::string_view kSha = "c6b3e6a2b7d0f0e5c8e4d1a7b9f2e3c4d5a6b7c8";

// One `versions` entry with the given `time` text; `extra` members follow its own.
std::string entry(std::string_view extra = "",
                  std::string_view time = R"("2024-06-13T08:24:03+00:00")") {
    return fmt::format(
        R"({{"id":"1.21","type":"release","url":"https://x/1.21.json","time":{},"releaseTime":"2024-06-13T08:24:03+00:00","sha1":"{}","complianceLevel":1{}}})",
        time, kSha, extra);
}

std::string manifest(std::string_view versions) {
    return fmt::format(R"({{"latest":{{"release":"1.21","snapshot":"24w33a"}},"versions":[{}]}})",
                       versions);
}

std::string read(std::string_view text) {
    auto r = read_mojang_manifest(text);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(MojangManifestJson, ReadsEntriesInFileOrder) {
    std::string text = manifest(
        entry(R"(,"later":{"k":[1]})") + "," +
        R"({"id":"b1.0","type":"old_beta","time":"2010-12-20 17:28:00 utc","releaseTime":"2010-12-19t22:00:00 +0100","url":"https://x/b.json","complianceLevel":null})");
    text.insert(1, R"("extra":[true],)");
    auto r = read_mojang_manifest(text + " not read");
    ASSERT_TRUE(r) << r.error().to_string();
    EXPECT_EQ(
        json::to_text(*r, json::Layout::Compact),
        fmt::format(
            R"({{"latest":{{"release":"1.21","snapshot":"24w33a"}},"versions":[)"
            R"({{"id":"1.21","type":"release","time":"2024-06-13T08:24:03Z","releaseTime":"2024-06-13T08:24:03Z","complianceLevel":1,"url":"https://x/1.21.json","size":null,"sha1":"{}"}},)"
            R"({{"id":"b1.0","type":"old_beta","time":"2010-12-20T17:28:00Z","releaseTime":"2010-12-19T22:00:00+01:00","complianceLevel":null,"url":"https://x/b.json","size":null,"sha1":null}}]}})",
            kSha));
    const MojangManifestVersion* beta = find_manifest_version(*r, "b1.0");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->type, VersionType::OldBeta);
    EXPECT_FALSE(beta->compliance_level);
    EXPECT_EQ(find_manifest_version(*r, "1.0"), nullptr);
    // The array forms of the manifest and of `latest`.
    auto arrays = read_mojang_manifest(R"([["1.21","24w33a"],[]])");
    ASSERT_TRUE(arrays) << arrays.error().to_string();
    EXPECT_EQ(arrays->latest.snapshot, "24w33a");
}

TEST(MojangManifestJson, Faults) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"latest":{"release":"1.21"},"versions":[]})",
         "latest: missing field `snapshot` at line 1 column 28"},
        {R"({"versions":[]})", "missing field `latest` at line 1 column 15"},
        {R"({"latest":["1.21","24w33a"]})", "missing field `versions` at line 1 column 28"},
        {R"([["1.21","24w33a"]])",
         "invalid length 1, expected struct MojangManifest with 2 elements at line 1 column 19"},
        {R"({"latest":["1.21"],"versions":[]})",
         "latest: invalid length 1, expected struct MojangManifestLatest with 2 elements at line 1 "
         "column 18"},
        {R"({"latest":{"release":1},"versions":[]})",
         "latest.release: invalid type: integer `1`, expected a string at line 1 column 22"},
        {R"({"latest":["a","b"],"latest":["a","b"],"versions":[]})",
         "duplicate field `latest` at line 1 column 28"},
        {R"({"latest":["a","b"],"versions":{}})",
         "versions: invalid type: map, expected a sequence at line 1 column 31"},
        {manifest(R"(["1.21","release"])"),
         "versions[0]: invalid type: sequence, expected struct MojangManifestVersion at line 1 "
         "column 61"},
        {manifest(R"({"time":"2024-06-13T08:24:03Z","url":"u"})"),
         "versions[0]: missing field `id` at line 1 column 102"},
        {manifest(
             R"({"id":"a","type":"release","time":"2024-06-13T08:24:03Z","releaseTime":"2024-06-13T08:24:03Z"})"),
         "versions[0]: missing field `url` at line 1 column 155"},
        {manifest(R"({"url":"u","url":"v"})"),
         "versions[0]: missing field `id` at line 1 column 82"},
        {manifest(
             R"({"id":"a","type":"release","time":"2024-06-13T08:24:03Z","releaseTime":"2024-06-13T08:24:03Z","url":"u","url":"v"})"),
         "versions[0]: duplicate field `url` at line 1 column 175"},
        {manifest(entry(R"(,"id":"again")")),
         "versions[0]: duplicate field `id` at line 1 column 270"},
        {manifest(entry(R"(,"sha1":"00")")),
         "versions[0]: duplicate field `sha1` at line 1 column 278"},
        {manifest(entry(R"(,"size":-1)")),
         "versions[0]: invalid value: integer `-1`, expected u32 at line 1 column 276"},
        {manifest(R"({"type":"beta"})"),
         "versions[0].type: unknown variant `beta`, expected one of `release`, `snapshot`, "
         "`old_beta`, `old_alpha` at line 1 column 75"},
        {manifest(R"({"type":7})"), "versions[0].type: expected value at line 1 column 70"},
        {manifest(R"({"complianceLevel":4294967296})"),
         "versions[0].complianceLevel: invalid value: integer `4294967296`, expected u32 at line 1 "
         "column 90"},
        {manifest(entry("", R"("2024-06-13T08:24:03+24:00")")),
         "versions[0].time: input is out of range at line 1 column 153"},
        {manifest(entry("", R"("2024-06-13T08:24:03Z x")")),
         "versions[0].time: trailing input at line 1 column 150"},
        {manifest(entry("", R"("2024-06-13T08:24:03")")),
         "versions[0].time: premature end of input at line 1 column 147"},
        {manifest(entry("", "1718267043")),
         "versions[0].time: invalid type: integer `1718267043`, expected an RFC 3339 formatted "
         "date and time string at line 1 column 136"},
        {manifest(entry() + ",[]"),
         "versions[1]: invalid type: sequence, expected struct MojangManifestVersion at line 1 "
         "column 267"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(read(input), want) << input;
}

TEST(MojangManifestJson, AcceptedDates) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2024-06-13 08:24:03+00:00", "2024-06-13T08:24:03Z"},
        {"2024-06-13T08:24:03z", "2024-06-13T08:24:03Z"},
        {"2024-06-13T08:24:03 UtC", "2024-06-13T08:24:03Z"},
        {"2024-06-13T08:24:03-0230", "2024-06-13T08:24:03-02:30"},
        {"2024-06-13T08:24:03.5+23:59  ", "2024-06-13T08:24:03.500+23:59"},
    };
    for (auto [text, want] : cases) {
        auto r = read_mojang_manifest(manifest(entry("", fmt::format("\"{}\"", text))));
        ASSERT_TRUE(r) << text << ": " << r.error().to_string();
        EXPECT_EQ(json::format_with_offset(r->versions.at(0).time), want) << text;
    }
}

}  // namespace
}  // namespace mossbell
