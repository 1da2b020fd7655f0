/*
 * Exercises the reading and writing of dates and times as text: a strict reading, a lenient one
 * that repairs some offsets, a relaxed one that takes loose spacing, and the writers that turn
 * values back into text. Most tests walk a table, call one function on each row and compare the
 * answer with the row's expectation. Parse results with an offset are rendered to a string on both
 * sides first, so a mismatch prints its numbers or its error text. Later tests chain a writer and
 * a reader over grids of values, which holds the two directions to each other.
 */
#include "json/date_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace json {
namespace {

using Result = std::expected<DateTime, DateError>;

// Rows with an offset are stated relative to this: 03:04:05+02:00 is the instant kT0 - 7200,
// because a clock two hours ahead of UTC shows the same time two hours earlier.
constexpr std::int64_t kT0 = 1'262'401'445;             // 2010-01-02T03:04:05Z
// A second written as :60 has no count of its own. It is held as this second with 1'000'000'000 or
// more nanoseconds, so 23:59:60.5 is kLeapEve with 1'500'000'000.
constexpr std::int64_t kLeapEve = 1'483'228'799;        // 2016-12-31T23:59:59Z
// This and the next constant are the first and last seconds of the years that four digits can
// write. One second beyond either needs a signed or longer year.
constexpr std::int64_t kYear0 = -62'167'219'200;        // 0000-01-01T00:00:00Z
constexpr std::int64_t kYear9999End = 253'402'300'799;  // 9999-12-31T23:59:59Z

// The seconds are already in UTC and the offset, in seconds east of UTC, is only kept beside them.
// A row must therefore subtract the offset from the local time itself, as kT0 + 19'800 does for
// -05:30.
Result at(std::int64_t utc, std::uint32_t nanos = 0, std::int32_t offset = 0) {
    return DateTime{utc, nanos, offset};
}
// Lets a table hold expected errors and expected values in the same column.
Result fails(DateError e) { return std::unexpected(e); }

// Readable failures: gtest cannot print std::expected.
std::string show(const Result& r) {
    // Kinds are compared through their texts here, so two kinds sharing a text would pass for each
    // other. The DateErrorText test below keeps the seven texts fixed and distinct.
    if (!r) return "error: " + std::string(date_error_text(r.error()));
    return "utc " + std::to_string(r->utc_seconds) + " nanos " + std::to_string(r->nanos) +
           " offset " + std::to_string(r->offset_seconds);
}

// The view does not own its bytes. The rows use string literals, which outlive the tables.
struct Case {
    std::string_view text;
    Result want;
};

TEST(DateErrorText, GivesEachKindItsFixedText) {
    const std::vector<std::pair<DateError, std::string_view>> cases = {
        {DateError::OutOfRange, "input is out of range"},
        {DateError::Impossible, "no possible date and time matching input"},
        {DateError::NotEnough, "input is not enough for unique date and time"},
        {DateError::Invalid, "input contains invalid characters"},
        {DateError::TooShort, "premature end of input"},
        {DateError::TooLong, "trailing input"},
        {DateError::BadFormat, "bad or unsupported format string"},
    };
    for (const auto& [kind, text] : cases) EXPECT_EQ(date_error_text(kind), text);
}

TEST(DateTimeParse, AllThreeReadingsAcceptZuluAndZeroOffset) {
    for (std::string_view text : {"2010-01-02T03:04:05+00:00", "2010-01-02T03:04:05Z"}) {
        EXPECT_EQ(show(parse_rfc3339(text)), show(at(kT0))) << text;
        EXPECT_EQ(show(parse_lenient(text)), show(at(kT0))) << text;
        EXPECT_EQ(show(parse_relaxed(text)), show(at(kT0))) << text;
    }
}

// Nanoseconds count forward from the second even before 1970, so 1969-12-31T23:59:59.999999999Z is
// second -1 plus 999'999'999, not a negative fraction. An offset of -00:00 reads as plain zero.
TEST(Rfc3339Parse, ReadsDatesFractionsLeapSecondsAndOffsets) {
    const std::vector<Case> cases = {
        {"2010-01-02t03:04:05z", at(kT0)},
        {"2010-01-02 03:04:05Z", at(kT0)},
        {"2010-01-02T03:04:05.1Z", at(kT0, 100'000'000)},
        {"2010-01-02T03:04:05.123456789Z", at(kT0, 123'456'789)},
        {"2010-01-02T03:04:05.1234567899Z", at(kT0, 123'456'789)},  // truncated, not rounded
        {"2010-01-02T03:04:05+02:00", at(kT0 - 7200, 0, 7200)},
        {"2010-01-02T03:04:05-05:30", at(kT0 + 19'800, 0, -19'800)},
        {"2010-01-02T03:04:05-00:00", at(kT0)},
        {"2010-01-02T03:04:05+23:59", at(kT0 - 86'340, 0, 86'340)},
        {"2016-12-31T23:59:60Z", at(kLeapEve, 1'000'000'000)},
        {"2016-12-31T23:59:60.5Z", at(kLeapEve, 1'500'000'000)},
        {"0000-01-01T00:00:00Z", at(kYear0)},
        {"1969-12-31T23:59:59.999999999Z", at(-1, 999'999'999)},
        {"2000-02-29T00:00:00Z", at(951'782'400)},
        {"2024-02-29T12:00:00Z", at(1'709'208'000)},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_rfc3339(c.text)), show(c.want)) << c.text;
}

// A field is first held to its own range and then to the calendar: day 32 is out of range in each
// month, while 31 April and 29 February 1900 pass the range and are impossible. The offset +01
// merely ends early, but +0100 is invalid because a digit stands where the colon belongs.
TEST(Rfc3339Parse, ReportsTheKindOfEachFault) {
    const std::vector<Case> cases = {
        {"", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05+01", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05.", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05+0100", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05.Z", fails(DateError::Invalid)},
        {"2010/01/02T03:04:05Z", fails(DateError::Invalid)},
        {"2010-01-02X03:04:05Z", fails(DateError::Invalid)},
        {"2010-1-02T03:04:05Z", fails(DateError::Invalid)},
        {"+2010-01-02T03:04:05Z", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05 Z", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05Z!", fails(DateError::TooLong)},
        {"2010-13-02T03:04:05Z", fails(DateError::OutOfRange)},
        {"2010-00-02T03:04:05Z", fails(DateError::OutOfRange)},
        {"2010-01-32T03:04:05Z", fails(DateError::OutOfRange)},
        {"2010-01-02T24:00:00Z", fails(DateError::OutOfRange)},
        {"2010-01-02T03:60:00Z", fails(DateError::OutOfRange)},
        {"2010-01-02T03:04:61Z", fails(DateError::OutOfRange)},
        {"2010-01-02T03:04:05+24:00", fails(DateError::OutOfRange)},
        {"2010-01-02T03:04:05+23:60", fails(DateError::OutOfRange)},
        {"2023-02-29T00:00:00Z", fails(DateError::Impossible)},
        {"1900-02-29T00:00:00Z", fails(DateError::Impossible)},
        {"2010-04-31T00:00:00Z", fails(DateError::Impossible)},
        // Shape is checked before values: a malformed text is never "out of range".
        {"2010-13-02T03:04:05Zjunk", fails(DateError::TooLong)},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_rfc3339(c.text)), show(c.want)) << c.text;
}

// The strict result decides whether a repair is tried. For +0100 it is Invalid, a colon goes in
// after the two hour digits, and +01:00 then reads as 3600. A text without an offset is TooShort
// and is read as UTC. 2010-02-30T03:04:05 would be Impossible once repaired, yet the answer stays
// TooShort.
TEST(LenientParse, RepairsAColonlessOrMissingOffsetAndKeepsTheFirstKind) {
    const std::vector<Case> cases = {
        {"2010-01-02T03:04:05+0100", at(kT0 - 3600, 0, 3600)},
        {"2010-01-02T03:04:05-0530", at(kT0 + 19'800, 0, -19'800)},
        {"2010-01-02T03:04:05+0000", at(kT0)},
        {"2010-01-02T03:04:05.25+0100", at(kT0 - 3600, 250'000'000, 3600)},
        {"2010-01-02T03:04:05", at(kT0)},
        {"2010-01-02 03:04:05.5", at(kT0, 500'000'000)},
        {"2010-01-02T03:04:05+ab:c", fails(DateError::Invalid)},  // repaired to +ab::c, fails again
        {"2010/01/02T03:04:05Z", fails(DateError::Invalid)},      // no sign at all
        {"2010-01-02X03:04:05Z",
         fails(DateError::Invalid)},  // last sign followed by more than four bytes
        {"2010-01-02T03:04:05+010", fails(DateError::Invalid)},
        // A failed repair reports the first reading's kind, not the repaired text's.
        {"2010-02-30T03:04:05", fails(DateError::TooShort)},
        {"2010-02-30T03:04:05+0100", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05+01", fails(DateError::TooShort)},
        // Other kinds get no repair.
        {"2010-01-02T03:04:05Z!", fails(DateError::TooLong)},
        {"2010-02-30T03:04:05Z", fails(DateError::Impossible)},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_lenient(c.text)), show(c.want)) << c.text;
}

TEST(RelaxedParse, AcceptsLooseSpacingCaseAndOffsetForms) {
    // The bytes E2 88 92 are U+2212, the minus sign, accepted as a hyphen would be. That literal
    // is split because a hex escape takes in every hex digit after it, so an unsplit 05 would
    // become part of the last byte.
    const std::vector<Case> cases = {
        {"2010-01-02 03:04:05 utc", at(kT0)},
        {"2010-01-02t03:04:05 +0100", at(kT0 - 3600, 0, 3600)},
        {"2010-01-02T03:04:05uTc", at(kT0)},
        {"2010-01-02T03:04:05z", at(kT0)},
        {" \t2010 -01- 02T 03: 04 :05.5 Z \n", at(kT0, 500'000'000)},
        {"2010-1-2T3:4:5Z", at(kT0)},
        {"2010-01-02T03:04:05\xE2\x88\x92"
         "05:30",
         at(kT0 + 19'800, 0, -19'800)},
        {"2010-01-02T03:04:05+05 : :30", at(kT0 - 19'800, 0, 19'800)},
        {"2010-01-02T03:04:05-23:59", at(kT0 + 86'340, 0, -86'340)},
        {"+2010-01-02T03:04:05Z", at(kT0)},
        {"2016-12-31T23:59:60.25Z", at(kLeapEve, 1'250'000'000)},
        {"-0001-12-31T23:59:59Z", at(kYear0 - 1)},
        {"10000-01-01T00:00:00Z", at(kYear9999End + 1)},
        {"2024-02-29T12:00:00Z", at(1'709'208'000)},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_relaxed(c.text)), show(c.want)) << c.text;
}

// The looseness has limits: date and time fields may have one digit, but offset hours need two,
// and no space may follow the offset's sign or precede the fraction. UT is a beginning of UTC and
// so too short, while UTX can no longer become it. A year with too many digits to store is out of
// range, not wrapped.
TEST(RelaxedParse, ReportsTheKindOfEachFault) {
    const std::vector<Case> cases = {
        {"   ", fails(DateError::TooShort)},
        {"2010-01-02", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05  ", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05+01", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05+01:", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05 UT", fails(DateError::TooShort)},
        {"2010-01-02T03:04:05 UTX", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05+1:00", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05+01:0x", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05+ 01:00", fails(DateError::Invalid)},
        {"2010-01-02X03:04:05Z", fails(DateError::Invalid)},
        {"2010-01-02 T03:04:05Z",
         fails(DateError::Invalid)},  // the separator takes no white space before it
        {"2010-01-02T03:04:05 .5Z", fails(DateError::Invalid)},
        {"2010-01-02T03:04:05Z!", fails(DateError::TooLong)},
        {"2010-01-02T03:04:05Z UTC", fails(DateError::TooLong)},
        {"2010-01-02T03:04:05+24:00", fails(DateError::OutOfRange)},
        {"2010-01-02T03:04:05+23:60", fails(DateError::OutOfRange)},
        {"2010-00-10T03:04:05Z", fails(DateError::OutOfRange)},
        {"2010-01-00T03:04:05Z", fails(DateError::OutOfRange)},
        {"262144-01-01T00:00:00Z", fails(DateError::OutOfRange)},
        {"99999999999999999999999-01-01T00:00:00Z", fails(DateError::OutOfRange)},
        {"2023-02-29T00:00:00Z", fails(DateError::Impossible)},
        {"2010-04-31T00:00:00Z", fails(DateError::Impossible)},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_relaxed(c.text)), show(c.want)) << c.text;
}

// The offset is added to the seconds before the date is worked out: 13:02:11Z at 7200 is written
// 15:02:11+02:00. Fractions take three, six or nine digits, and a zero offset is written as Z.
TEST(FormatWithOffset, WritesTheLocalTimeAtTheStatedOffset) {
    constexpr std::int64_t k130211 = 1'709'643'731;  // 2024-03-05T13:02:11Z
    const std::vector<std::pair<DateTime, std::string_view>> cases = {
        {{k130211, 0, 0}, "2024-03-05T13:02:11Z"},
        {{k130211, 0, 7200}, "2024-03-05T15:02:11+02:00"},
        {{k130211, 500'000'000, 7200}, "2024-03-05T15:02:11.500+02:00"},
        {{k130211, 123'400'000, 0}, "2024-03-05T13:02:11.123400Z"},
        {{k130211, 100, 0}, "2024-03-05T13:02:11.000000100Z"},
        {{k130211, 0, -19'800}, "2024-03-05T07:32:11-05:30"},
        {{k130211 + 39'000, 0, 3600}, "2024-03-06T00:52:11+01:00"},  // the local date moves on
        {{kLeapEve, 1'500'000'000, 0}, "2016-12-31T23:59:60.500Z"},
        {{kYear9999End + 1, 0, 0}, "+10000-01-01T00:00:00Z"},
        {{kYear0 - 1, 0, 0}, "-0001-12-31T23:59:59Z"},
        {{0, 0, 90}, "1970-01-01T00:01:00+00:01"},  // seconds of the offset dropped, same instant
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_with_offset(value), text);
}

// The value survives but not the spelling: +0000 comes back as Z, and .120000 shrinks to .120.
TEST(FormatWithOffset, WritesBackWhatTheLenientReadingFound) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"2010-01-02T03:04:05+0000", "2010-01-02T03:04:05Z"},
        {"2010-01-02T03:04:05.120Z", "2010-01-02T03:04:05.120Z"},
        {"2010-01-02T03:04:05.120000+01:00", "2010-01-02T03:04:05.120+01:00"},
        {"2010-01-02T03:04:05.1234-0530", "2010-01-02T03:04:05.123400-05:30"},
        {"2016-12-31T23:59:60.25+01:00", "2016-12-31T23:59:60.250+01:00"},
    };
    for (const auto& [in, out] : cases) {
        const auto parsed = parse_lenient(in);
        // Stops the test before the dereference below, which is undefined on a result that holds
        // an error.
        ASSERT_TRUE(parsed) << in;
        EXPECT_EQ(format_with_offset(*parsed), out);
    }
}

TEST(FormatWithOffset, EveryWrittenTextReadsBackToTheSameValue) {
    // The outer entries lie 400 and 800 days beyond the four-digit years, so no offset in the grid
    // can bring their local year back inside.
    const std::int64_t seconds[] = {
        kYear0 - 86'400 * 400,      kYear0, -1, 0, kT0, 951'782'400, kYear9999End,
        kYear9999End + 86'400 * 800};
    const std::uint32_t nanos[] = {0, 1, 120'000'000, 123'400'000, 999'999'999};
    // Whole minutes only. The writer drops an offset's odd seconds, so a value such as 90 would
    // read back as 60.
    const std::int32_t offsets[] = {0, 7200, -19'800, 86'340, -86'340};
    for (auto s : seconds)
        for (auto n : nanos)
            for (auto o : offsets) {
                const DateTime value{s, n, o};
                const std::string text = format_with_offset(value);
                EXPECT_EQ(show(parse_relaxed(text)), show(value)) << text;
                // The sign follows the local year, not the UTC one: kYear9999End at 7200 is
                // written in year +10000. The strict reading refuses signed years, so it is tried
                // just on texts without one.
                if (text[0] != '+' && text[0] != '-') {
                    EXPECT_EQ(show(parse_rfc3339(text)), show(value)) << text;
                }
            }
}

// The offset is applied and then forgotten, which can move the date: 01:00 on 1 March 2024 at
// +02:00 is 23:00 on 29 February.
TEST(UtcInstant, ConvertsEveryOffsetToUtc) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"2024-03-05T16:07:09+02:00", "2024-03-05T14:07:09Z"},
        {"2024-03-05T09:37:09.120-04:30", "2024-03-05T14:07:09.120Z"},
        {"2024-03-01T01:00:00+02:00", "2024-02-29T23:00:00Z"},
        {"2024-03-05 14:07:09 utc", "2024-03-05T14:07:09Z"},
        {"2016-12-31T23:59:60.5Z", "2017-01-01T00:00:00.500Z"},  // a leap second folds forward
    };
    for (const auto& [in, out] : cases) {
        const auto parsed = parse_utc_instant(in);
        ASSERT_TRUE(parsed) << in;
        EXPECT_EQ(format_utc(*parsed), out);
    }
    // Checks the number itself, since equal and opposite mistakes in reader and writer would
    // cancel out in the table above. The parentheses are needed because the macro would otherwise
    // split its arguments at the comma inside the braces.
    EXPECT_EQ(parse_utc_instant("2024-03-05T16:07:09+02:00"), (UtcInstant{1'709'647'629, 0}));
}

// Digits grow in threes until nothing is lost: 123'400'000 needs six, and 100 needs all nine.
TEST(UtcInstant, WritesTheFewestFractionDigitsThatHoldTheNanoseconds) {
    const std::vector<std::pair<std::uint32_t, std::string_view>> cases = {
        {0, "2010-01-02T03:04:05Z"},
        {120'000'000, "2010-01-02T03:04:05.120Z"},
        {123'400'000, "2010-01-02T03:04:05.123400Z"},
        {100, "2010-01-02T03:04:05.000000100Z"},
        {999'999'999, "2010-01-02T03:04:05.999999999Z"},
    };
    for (const auto& [nanos, text] : cases) EXPECT_EQ(format_utc({kT0, nanos}), text);
}

TEST(UtcInstant, RefusesUtcYearsTheWriterCannotWrite) {
    EXPECT_EQ(parse_utc_instant("0000-01-01T00:00:00Z"), (UtcInstant{kYear0, 0}));
    EXPECT_EQ(parse_utc_instant("9999-12-31T23:59:59.999999999Z"),
              (UtcInstant{kYear9999End, 999'999'999}));
    // The year is judged after conversion to UTC. 0000-01-01T00:30:00+01:00 falls at 23:30 in the
    // year before, and 9999-12-31T23:59:60Z folds forward into year 10000, though both show a
    // four-digit year.
    for (std::string_view text :
         {"10000-01-01T00:00:00Z", "-0001-12-31T23:59:59Z", "0000-01-01T00:30:00+01:00",
          "9999-12-31T23:30:00-01:00", "9999-12-31T23:59:60Z"}) {
        const auto parsed = parse_utc_instant(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), DateError::OutOfRange) << text;
    }
    // A failure of the reading itself keeps its own kind and does not turn into OutOfRange.
    EXPECT_EQ(parse_utc_instant("2010-01-02T03:04:05").error(), DateError::TooShort);
}

TEST(UtcInstant, EveryWrittenTextReadsBackToTheSameInstant) {
    // Both end points of the accepted years are included. Seconds outside them would be refused on
    // reading back.
    const std::int64_t seconds[] = {kYear0, -1, 0, kT0, 951'782'400, kYear9999End};
    const std::uint32_t nanos[] = {0, 1, 1000, 120'000'000, 123'400'000, 999'999'999};
    for (auto s : seconds)
        for (auto n : nanos) {
            const UtcInstant instant{s, n};
            const std::string text = format_utc(instant);
            EXPECT_EQ(parse_utc_instant(text), instant) << text;
        }
    const UtcInstant now = utc_now();
    EXPECT_LT(now.nanos, 1'000'000'000u);
    // This bound lies in November 2023, so the test also depends on the machine's clock being set
    // later than that.
    EXPECT_GT(now.seconds, 1'700'000'000);
    EXPECT_EQ(parse_utc_instant(format_utc(now)), now);
}

// Adding an offset or a carried second to these values directly would overflow a signed 64-bit
// integer. A wrapped sum would change the sign of the year, which is why looking at the first
// character is enough here.
TEST(Formatting, ExtremeStoredValuesStillGiveSignedYears) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(format_utc({kMin, 0}).front(), '-');
    EXPECT_EQ(format_utc({kMax, 1'999'999'999}).front(), '+');
    EXPECT_EQ(format_with_offset({kMax, 0, std::numeric_limits<std::int32_t>::max()}).front(), '+');
    EXPECT_EQ(format_with_offset({kMin, 0, std::numeric_limits<std::int32_t>::min()}).front(), '-');
}

}  // namespace
}  // namespace json
