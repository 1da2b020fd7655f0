#include "platform/url_encoding.hpp"

#include <gtest/gtest.h>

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
