/*
 * Checks the form encoder, the streamed form body, the query builder and the path segment encoder
 * against exact strings. The two encoders differ on purpose: a space is "+" in a form but "%20" in
 * a path, and "~" is escaped only in a form. The streamed body is compared with what
 * form_urlencoded gives for the same pair, so the two must change together.
 */
#include "platform/url_encoding.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace platform {
namespace {

TEST(FormUrlencoded, KeepsOrderAndEncodesAsFormsDo) {
    EXPECT_EQ(
        form_urlencoded(QueryPairs{{"game_versions", "[\"1.20.1\"]"}, {"q", "a b+c"}, {"e", ""}}),
        "game_versions=%5B%221.20.1%22%5D&q=a+b%2Bc&e=");
    EXPECT_EQ(form_urlencoded(QueryPairs{{"k", "*-._~é"}}), "k=*-._%7E%C3%A9");
    EXPECT_EQ(with_query("http://h/x", {}), "http://h/x");
    EXPECT_EQ(with_query("http://h/x", {{"a", "1"}, {"b", "2"}}), "http://h/x?a=1&b=2");
}

// The made body is the encoded one, whatever buffers it is drawn into: an escape cut by a
// buffer's end goes on in the next, and a restart makes it again from its start.
TEST(FormUrlencodedSource, MakesTheEncodedBodyInAnyBufferSize) {
    const std::string value = "a b+c%\xC3\xA9[x]\n" + std::string(100, '~') + "end";
    // 338 bytes: 9 for "con+tent=", 26 up to the newline's escape, 300 for the hundred "~" and 3
    // for "end".
    const std::string whole = form_urlencoded(QueryPairs{{"con tent", value}});
    const HttpBodySource source = form_urlencoded_source("con tent", value);
    EXPECT_EQ(source.size, whole.size());
    // Rooms 1 and 2 are smaller than one escape, so each escape is split; 4096 takes the whole
    // body in one call.
    for (const std::size_t room : {1, 2, 3, 4, 7, 4096}) {
        source.restart();
        std::string made;
        std::string buffer(room, '\0');
        while (const std::size_t n = source.next(buffer)) made.append(buffer, 0, n);
        EXPECT_EQ(made, whole) << room;
    }
    const HttpBodySource empty = form_urlencoded_source("content", "");
    char one = 0;
    // The seven letters of the key and "=": an empty value still leaves a body.
    EXPECT_EQ(empty.size, 8u);
    EXPECT_EQ(empty.next(std::span<char>(&one, 1)), 1u);
}

TEST(EncodePathSegment, KeepsUnreservedAndRefusesDotSegments) {
    struct Case {
        std::string_view in;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"AANobbMI", "AANobbMI"},
        {"fabric-api_1.0~x.y", "fabric-api_1.0~x.y"},
        {"../x", "..%2Fx"},
        {"a?b#c", "a%3Fb%23c"},
        {"a b+c%", "a%20b%2Bc%25"},
        {"\xC3\xA9", "%C3%A9"},
        {"...", "..."},
        {"", ""},
        {".", std::nullopt},
        {"..", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(encode_path_segment(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace platform
