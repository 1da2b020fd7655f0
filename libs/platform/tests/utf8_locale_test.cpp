#include "platform/utf8_locale.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <optional>

namespace {

// The wide character the calling thread's locale reads from "é" in UTF-8, or none.
std::optional<wchar_t> e_acute() {
    std::mbstate_t state{};
    wchar_t wide = 0;
    const char bytes[] = "\xc3\xa9";
    if (std::mbrtowc(&wide, bytes, 2, &state) != 2) return std::nullopt;
    return wide;
}

// The test program never sets a locale: it runs in "C", which reads one byte as one character.
TEST(ScopedUtf8Locale, ReadsUtf8ForItsLifetimeOnly) {
    ASSERT_EQ(MB_CUR_MAX, 1u);
    {
        const platform::ScopedUtf8Locale utf8;
        ASSERT_TRUE(utf8.active());
        EXPECT_GT(MB_CUR_MAX, 1u);
        EXPECT_EQ(e_acute(), std::optional<wchar_t>(L'\u00e9'));
    }
    EXPECT_EQ(MB_CUR_MAX, 1u);
    EXPECT_NE(e_acute(), std::optional<wchar_t>(L'\u00e9'));
}

TEST(ScopedUtf8Locale, NestedScopesRestoreInOrder) {
    {
        const platform::ScopedUtf8Locale outer;
        {
            const platform::ScopedUtf8Locale inner;
            EXPECT_GT(MB_CUR_MAX, 1u);
        }
        EXPECT_GT(MB_CUR_MAX, 1u) << "the outer scope's setting is back";
    }
    EXPECT_EQ(MB_CUR_MAX, 1u);
}

}  // namespace
