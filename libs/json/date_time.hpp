#pragma once
// RFC 3339 date-times: three readings of outside text (strict, lenient, relaxed), the
// writer that shows a value at its own offset, and the UTC instants of our own records.
//
// Choices common to every reading:
// - A fraction has one or more digits; digits past the ninth are dropped (truncated to
//   nanoseconds), as RFC 3339 puts no limit on their count.
// - Second 60 is a leap second at any minute (offsets move it off 23:59): it is held as
//   second 59 with one more second in `nanos`.
// - The text is checked for its shape first and its values second, so a malformed text is
//   never reported as out of range. A field beyond its own range (month 13, day 32, hour 24,
//   minute 60, second 61, offset beyond 23:59, year beyond +-262143) is OutOfRange; fields
//   that are each fine but name no day (2023-02-29, 2010-04-31) are Impossible.
// - NotEnough and BadFormat are never produced here; they complete the table of texts.

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace json {

enum class DateError { OutOfRange, Impossible, NotEnough, Invalid, TooShort, TooLong, BadFormat };

// The fixed message of each kind, e.g. "premature end of input".
std::string_view date_error_text(DateError);

// A point in time with the offset its text stated. nanos may reach 1'999'999'999 for a
// leap second (second 60).
struct DateTime {
    std::int64_t utc_seconds = 0;  // seconds since 1970-01-01T00:00:00Z
    std::uint32_t nanos = 0;
    std::int32_t offset_seconds = 0;  // the stated offset from UTC
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Exactly one RFC 3339 date-time: YYYY-MM-DD, then `T`, `t` or a space, hh:mm:ss[.f...],
// then `Z`, `z` or +hh:mm / -hh:mm. A text that stops before its offset is TooShort and an
// offset without its colon is Invalid: the lenient reading repairs exactly those two.
std::expected<DateTime, DateError> parse_rfc3339(std::string_view);

// Strict, then at most one repair: `:` put into a trailing +hhmm/-hhmm, or `Z` appended to
// a text without offset. A failed repair reports the kind of the first reading.
std::expected<DateTime, DateError> parse_lenient(std::string_view);

// Signed years and one- or two-digit fields, ASCII white space around the fields, `UTC` in
// any case, U+2212 as a minus, colons and white space between offset hours and minutes.
std::expected<DateTime, DateError> parse_relaxed(std::string_view);

// The local date and time at the value's offset, then `Z` for a zero offset or +hh:mm.
// A year outside 0000-9999 gets a sign and at least four digits; a leap second is written
// as second 60. Seconds of an offset beyond whole minutes are dropped and the time is shown
// at the offset actually written, so the text still names the same instant.
std::string format_with_offset(const DateTime&);

// The launcher's own instants: UTC, seconds + nanoseconds (never a 64-bit nanosecond count).
struct UtcInstant {
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;  // < 1e9
    friend auto operator<=>(const UtcInstant&, const UtcInstant&) = default;
};

// The relaxed reading converted to UTC. A leap second folds into the first second of the
// next minute (23:59:60.5Z is 00:00:00.5Z), as POSIX time counts it. A UTC year outside
// 0000-9999 is OutOfRange, since format_utc could not write it back.
std::expected<UtcInstant, DateError> parse_utc_instant(std::string_view);

// YYYY-MM-DDThh:mm:ss[.fff|.ffffff|.fffffffff]Z with the fewest digits that hold the
// nanoseconds exactly, none when they are zero. A year outside 0000-9999, which no reading
// produces, is signed as in format_with_offset.
std::string format_utc(const UtcInstant&);

UtcInstant utc_now();

}  // namespace json
