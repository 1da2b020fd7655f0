// Dotted version texts read as numbers, and game version lists put newest first.
#include "modplatform/records/game_versions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace modplatform {
namespace {

using Numbers = std::optional<std::vector<std::uint32_t>>;

// Each part between dots is read as an unsigned 32-bit number with at most one leading plus sign,
// and one bad part rejects the whole text. 4294967295 is the largest part accepted; one more gives
// nullopt and does not wrap around. Leading zeros are lost, so "01.020" reads as {1, 20}.
TEST(GameVersions, ParseDottedVersion) {
    struct Case {
        const char* text;
        Numbers want;
    };
    const Case cases[] = {
        {"1.20.1", std::vector<std::uint32_t>{1, 20, 1}},
        {"1", std::vector<std::uint32_t>{1}},
        {"0.0", std::vector<std::uint32_t>{0, 0}},
        {"01.020", std::vector<std::uint32_t>{1, 20}},
        {"+1.2", std::vector<std::uint32_t>{1, 2}},
        {"1.+2", std::vector<std::uint32_t>{1, 2}},
        {"4294967295", std::vector<std::uint32_t>{4294967295u}},
        {"4294967296", std::nullopt},
        {"1.99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"1..2", std::nullopt},
        {"1.", std::nullopt},
        {".1", std::nullopt},
        {"1.20-pre1", std::nullopt},
        {"23w13a", std::nullopt},
        {"++1", std::nullopt},
        {"+", std::nullopt},
        {"-1", std::nullopt},
        {"1.-2", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.2\n", std::nullopt},
        {"0x10", std::nullopt},
        {"١", std::nullopt},  // a digit outside ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_dotted_version(c.text), c.want) << '"' << c.text << '"';
}

// Numbers are compared part by part, so 1.10 comes before 1.9, and with an equal beginning the
// longer version comes first: 2.0 before 2. Only neighbouring equal texts collapse. "1.20",
// "1.020", "1.20" tie as {1, 20} and keep their order, which leaves the two "1.20" apart, so three
// entries remain.
TEST(GameVersions, SortNewestFirstThenOtherTextsThenRunsOfEqualTextsOnce) {
    struct Case {
        std::vector<std::string> input;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {{}, {}},
        {{"1.9", "1.20.1", "1.10", "1.20", "1.20.1"}, {"1.20.1", "1.20", "1.10", "1.9"}},
        {{"1.19.4", "1.20", "1.20.1", "1.20.10", "1.20.9", "1.20.1"},
         {"1.20.10", "1.20.9", "1.20.1", "1.20", "1.19.4"}},
        // Texts without numbers follow, greatest text first, a prefix after the longer text.
        {{"1.20-pre1", "1.19", "23w13a", "1.20", "b", "ba", "1.20-pre1"},
         {"1.20", "1.19", "ba", "b", "23w13a", "1.20-pre1"}},
        // Equal numbers keep the input order, and both texts stay.
        {{"1.20", "1.020"}, {"1.20", "1.020"}},
        {{"1.020", "1.20"}, {"1.020", "1.20"}},
        {{"1.20", "1.020", "1.20"}, {"1.20", "1.020", "1.20"}},
        {{"+1.2", "1.2", "1.3"}, {"1.3", "+1.2", "1.2"}},
        {{"4294967296", "4294967295"}, {"4294967295", "4294967296"}},
        {{"2", "2.0", "2.0.0"}, {"2.0.0", "2.0", "2"}},
    };
    for (const auto& c : cases) {
        // sort_game_versions changes its argument in place, so it gets a copy and the input stays
        // intact for the failure message.
        auto got = c.input;
        sort_game_versions(got);
        EXPECT_EQ(got, c.want) << ::testing::PrintToString(c.input);
    }
}

}  // namespace
}  // namespace modplatform
