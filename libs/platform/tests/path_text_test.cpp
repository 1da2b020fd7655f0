#include "platform/path_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathText, TextAndPathRoundTrip) {
    for (const std::string text : {"", "a", "instances/My Pack", "mods/caf\xc3\xa9.jar",
                                   "saves/\xe4\xb8\x96\xe7\x95\x8c", "\xf0\x9f\x8e\xae.png"}) {
        const auto path = platform::path_from_text(text);
        EXPECT_EQ(platform::path_text(path), text);
        EXPECT_EQ(path, std::filesystem::path(text)) << "the name's bytes on this system";
    }
}

// A Linux file name need not be UTF-8: its bytes pass through unchanged, so the file can be
// named again from the text.
TEST(PathText, ANameThatIsNotUtf8KeepsItsBytes) {
    const std::string bytes = "world-\xff\xfe";
    EXPECT_EQ(platform::path_text(std::filesystem::path(bytes)), bytes);
}

}  // namespace
