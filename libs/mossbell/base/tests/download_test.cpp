/*
 * Pins the JSON form of Download and the size and SHA-1 that file_digest computes. Most JSON cases
 * go through one helper that turns either outcome, the value written back or the error, into a
 * string, so one table can hold accepted shapes and exact error wording side by side. A separate
 * case reads an already parsed value, where the message carries no position.
 */
#include "mossbell/base/download.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"

namespace mossbell {
namespace {

std::string read(std::string_view text, json::ReaderKind kind = json::ReaderKind::File) {
    auto r = json::read_text<Download>(text, json::text_options(kind));
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(DownloadJson, Forms) {
    // The column in the duplicate case, 16, is the closing quote of the second key. 4294967296 is
    // 2^32, one above the largest u32. A digest in upper-case hex is accepted and written back in
    // lower case.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"url":"https://x/y.jar"})", R"({"url":"https://x/y.jar","size":null,"sha1":null})"},
        {R"({"url":"u","size":null,"sha1":null})", R"({"url":"u","size":null,"sha1":null})"},
        {R"({"url":"u","size":12,"sha1":"A94A8FE5CCB19BA61C4C0873D391E987982FBBD3"})",
         R"({"url":"u","size":12,"sha1":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"})"},
        {R"(["u",null,null])", R"({"url":"u","size":null,"sha1":null})"},
        {R"(["u"])",
         "invalid length 1, expected struct Download with 3 elements at line 1 column 5"},
        {R"(["u",null,null,1])", "trailing characters at line 1 column 16"},
        {R"({"size":1})", "missing field `url` at line 1 column 10"},
        {R"({"url":"a","url":"b"})", "duplicate field `url` at line 1 column 16"},
        {R"({"url":"u","size":4294967296})",
         "size: invalid value: integer `4294967296`, expected u32 at line 1 column 28"},
        {R"({"url":"u","sha1":"abc"})",
         "sha1: invalid bytes string (40 hex characters) at line 1 column 23"},
        {R"({"url":"u","sha1":5})",
         "sha1: invalid type: integer `5`, expected a bytes string (40 hex characters) at line 1 "
         "column 19"},
        {R"("u")", "invalid type: string \"u\", expected struct Download at line 1 column 3"},
    };
    for (auto [input, want] : cases) EXPECT_EQ(read(input), want) << input;
    // The file reader stops after the value; the body reader wants only white space.
    EXPECT_EQ(read(R"({"url":"u"} {"x":1})"), R"({"url":"u","size":null,"sha1":null})");
    // The first object ends at column 11 and a space follows, so column 13 is the second opening
    // brace.
    EXPECT_EQ(read(R"({"url":"u"} {"x":1})", json::ReaderKind::Body),
              "trailing characters at line 1 column 13");
    // The body kind leaves out the "size: " prefix that the file kind puts before the same sort of
    // error in the table.
    EXPECT_EQ(read(R"({"url":"u","size":-1})", json::ReaderKind::Body),
              "invalid value: integer `-1`, expected u32 at line 1 column 20");
}

TEST(DownloadJson, BufferedArraysReportTheirLength) {
    auto v = json::parse_value(R"(["u",null,null,7])");
    ASSERT_TRUE(v);
    auto r = json::read_value<Download>(*v, json::Origin::Buffered);
    ASSERT_FALSE(r);
    // As text, a fourth element is met as "trailing characters"; a parsed array is refused by its
    // whole length instead.
    EXPECT_EQ(r.error().to_string(), "invalid length 4, expected 3 elements in sequence");
}

TEST(FileDigest, CountsAndHashesTheWholeFile) {
    std::FILE* empty = std::tmpfile();
    auto d = file_digest(empty);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->size, 0u);
    EXPECT_EQ(d->sha1.to_hex(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    std::fclose(empty);
    std::FILE* f = std::tmpfile();
    std::string big(20000, 'a');
    std::fwrite(big.data(), 1, big.size(), f);
    // C requires a flush or a reposition between writing and reading one stream, and the write
    // left the position at the end.
    std::rewind(f);
    auto b = file_digest(f);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size, 20000u);
    std::fclose(f);
}

}  // namespace
}  // namespace mossbell
