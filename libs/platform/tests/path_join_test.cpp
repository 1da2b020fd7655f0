#include "platform/path_join.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform {
namespace {

TEST(PathJoin, RefusesEverythingThatIsNotOneEntry) {
    using namespace std::literals;
    const std::string_view refused[] = {"",     ".",     "..", "/",     "/etc",   "a/b",    "../x",
                                        "a\\b", "..\\x", "C:", "C:\\x", "file:x", "a\0b"sv, "\0"sv};
    for (const auto& component : refused) {
        EXPECT_FALSE(is_plain_component(component)) << '"' << component << '"';
        EXPECT_EQ(checked_join("/base", component), std::nullopt) << '"' << component << '"';
    }
}

TEST(PathJoin, AcceptsOrdinaryNamesIncludingDots) {
    for (const std::string component :
         {"mods", "a.jar", "...", "..a", ".hidden", "name with space", "\xc3\xa9t\xc3\xa9"}) {
        EXPECT_TRUE(is_plain_component(component)) << component;
        EXPECT_EQ(checked_join("/base/dir", component),
                  std::filesystem::path("/base/dir") / component);
    }
}

}  // namespace
}  // namespace platform
