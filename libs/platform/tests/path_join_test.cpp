/*
 * Checks the rules for joining untrusted-looking names to a base folder: a component must be
 * exactly one entry, and a relative path must consist of such entries separated by single slashes.
 * Backslashes, colons and NUL bytes are refused on every platform the tests run on.
 */
#include "platform/path_join.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/path_text.hpp"

namespace platform {
namespace {

TEST(PathJoin, RefusesEverythingThatIsNotOneEntry) {
    using namespace std::literals;
    // The sv suffix keeps the bytes after a NUL: "a\0b"sv has length 3, while a plain literal
    // would be cut to the acceptable name "a".
    const std::string_view refused[] = {"",     ".",     "..", "/",     "/etc",   "a/b",    "../x",
                                        "a\\b", "..\\x", "C:", "C:\\x", "file:x", "a\0b"sv, "\0"sv};
    for (const auto& component : refused) {
        EXPECT_FALSE(is_plain_component(component)) << '"' << component << '"';
        EXPECT_EQ(checked_join("/base", component), std::nullopt) << '"' << component << '"';
    }
}

TEST(PathJoin, AcceptsOrdinaryNamesIncludingDots) {
    // Only "." and ".." themselves are special; "..." and "..a" are ordinary names.
    for (const std::string component :
         {"mods", "a.jar", "...", "..a", ".hidden", "name with space", "\xc3\xa9t\xc3\xa9"}) {
        EXPECT_TRUE(is_plain_component(component)) << component;
        EXPECT_EQ(checked_join("/base/dir", component),
                  std::filesystem::path("/base/dir") / path_from_text(component));
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(CheckRelativePath, AcceptsPlainComponentsOnly) {
    using namespace std::literals;
    for (std::string_view ok :
         {"a.jar", "net/example/lib/1.2/lib-1.2.jar", "..a/b...", ".hidden/x"})
        EXPECT_TRUE(check_relative_path(ok)) << ok;
    // Empty parts count as errors, so a doubled or trailing slash is refused as well as a leading
    // one.
    for (std::string_view bad : {""sv, "/"sv, "/abs/x.jar"sv, "a//b"sv, "a/"sv, "./a"sv, "a/../b"sv,
                                 ".."sv, "a\\b"sv, "C:/x"sv, "C:\\x"sv, "a/b\0c"sv})
        EXPECT_FALSE(check_relative_path(bad)) << bad;
}

}  // namespace
}  // namespace platform
