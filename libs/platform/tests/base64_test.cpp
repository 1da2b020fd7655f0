/*
 * Checks that encoding and reading undo each other, and that the reader takes only the one
 * canonical text for given bytes. The refusals pin the exact message and offset, so they also fix
 * which check speaks first when a text breaks several rules.
 */
#include "platform/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Base64, RoundTripsEveryPaddingLength) {
    // Lengths 1, 2, 3 and 4 end in two, one, no and two padding signs. The last needs its explicit
    // length, as it starts with a NUL byte.
    for (const std::string& bytes : {std::string("f"), std::string("fo"), std::string("foo"),
                                     std::string("\0\xff\x10\x80", 4)}) {
        const auto back = read_base64(encode_base64(bytes));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, bytes);
    }
    EXPECT_EQ(encode_base64("fo"), "Zm8=");
}

// Only the one text that encodes the bytes reads; each refusal says why.
TEST(Base64, RefusesAllButTheCanonicalText) {
    // Characters are judged before the length: " Zm8=" has 5 of them, yet the space is reported.
    // The length comes before misplaced padding, as "Zm8==" shows. In "Zm9=" the 9 stands for 61,
    // binary 111101, whose last two bits belong to no byte; only 8, binary 111100, is canonical
    // there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the text is empty"},
        {"Zm8", "length 3 is not a multiple of 4"},
        {" Zm8=", "invalid character 0x20 at offset 0"},
        {"Zm8==", "length 5 is not a multiple of 4"},
        {"Zm8=\n\n\n\n", "invalid character 0x0a at offset 4"},
        {"Zm 8", "invalid character 0x20 at offset 2"},
        {"Zm-8", "invalid character '-' at offset 2"},
        {"Z=8=", "padding before the end at offset 1"},
        {"Zm8=Zm8=", "padding before the end at offset 3"},
        {"====", "padding before the end at offset 0"},
        {"Zm9=", "the last group has unused bits set"},
        {"Zh==", "the last group has unused bits set"},
    };
    for (const auto& [text, reason] : cases) {
        const auto bytes = read_base64(text);
        ASSERT_FALSE(bytes) << '"' << text << '"';
        EXPECT_EQ(bytes.error(), reason) << '"' << text << '"';
        // The variant without a reason must refuse the same texts.
        EXPECT_EQ(decode_base64(text), std::nullopt);
    }
}

}  // namespace
}  // namespace platform
