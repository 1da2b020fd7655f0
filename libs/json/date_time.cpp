/*
 * Turns date-time text into UTC seconds, nanoseconds and an offset, and writes such values back as
 * text. A reading first scans the text into Fields through a Scanner, which holds the first shape
 * error, and only then has to_date_time check the values and compute the UTC time. The lenient
 * reading runs the strict one a second time on repaired text. Writing takes the reverse path:
 * civil_at splits seconds into calendar fields and append_civil prints them. A leap second travels
 * between the two sides as nanos of one second or more, so code that uses DateTime::nanos has to
 * split it at kNanosPerSecond.
 */
#include "json/date_time.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace json {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::uint32_t kNanosPerSecond = 1'000'000'000;
// A year this large is about 8.3e12 seconds from 1970, so the sums in to_date_time stay far inside
// int64.
constexpr std::int64_t kMaxYear = 262'143;
// Digit runs stop growing here: far beyond every range check, far below overflow.
constexpr std::int64_t kSaturated = 1'000'000'000'000'000;
constexpr std::string_view kSpace = " \t\n\v\f\r";
constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212 in UTF-8

// Rounds down for a positive b, where plain division rounds toward zero. Second -1 is therefore
// day -1 here and second 86399 of that day in floor_mod, which is 1969-12-31T23:59:59.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - (a % b < 0 ? 1 : 0);
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// Proleptic Gregorian day numbers on 64-bit years: the year types of <chrono> and of the
// date library stop at +-32767, short of what a stored value can hold.
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year. The leap day is then the last
    // day of a year, and the month formula below needs no leap case.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floor_div(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before each month: 0 for March,
    // 31 for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146,097 days, and 719,468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the era is 4 and doe is 135,080, so 584,388 + 135,080 - 719,468 gives day 0.
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

struct Civil {
    std::int64_t year = 0;
    unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The calendar fields of `seconds + shift`, computed without overflow for any int64 seconds.
Civil civil_at(std::int64_t seconds, std::int64_t shift) {
    // The seconds are split into day and time of day before the shift is added, so values near the
    // int64 limits cannot overflow. The shift may push the time of day below zero or past
    // midnight, hence the second carry: seconds 0 with shift -3600 gives -3600, which becomes day
    // -1 at 82,800, or 23:00.
    std::int64_t days = floor_div(seconds, kSecondsPerDay);
    std::int64_t of_day = floor_mod(seconds, kSecondsPerDay) + shift;
    days += floor_div(of_day, kSecondsPerDay);
    of_day = floor_mod(of_day, kSecondsPerDay);

    const std::int64_t z = days + 719'468;
    const std::int64_t era = floor_div(z, 146'097);
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes the leap days out of doe so that dividing by 365 gives the year of the era. On the
    // last day, 146,096, this is (146,096 - 100 + 4 - 1) / 365 = 399; without the last term it
    // would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of days_from_civil. Day 306 of a March-based year gives mp 10,
    // which is January, and day 306 - 306 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    Civil c;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    c.day = doy - (153 * mp + 2) / 5 + 1;
    c.year = static_cast<std::int64_t>(yoe) + era * 400 + (c.month <= 2 ? 1 : 0);
    c.hour = static_cast<unsigned>(of_day / 3600);
    c.minute = static_cast<unsigned>(of_day / 60 % 60);
    c.second = static_cast<unsigned>(of_day % 60);
    return c;
}

constexpr bool is_leap_year(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// The month must be 1 to 12, because it indexes the table directly; to_date_time checks that
// before calling.
constexpr std::int64_t days_in_month(std::int64_t y, std::int64_t m) {
    constexpr std::int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

// The UTC seconds that format_utc can write with four year digits: [0000-01-01, 10000-01-01).
constexpr std::int64_t kFirstWritable = days_from_civil(0, 1, 1) * kSecondsPerDay;
constexpr std::int64_t kPastLastWritable = days_from_civil(10'000, 1, 1) * kSecondsPerDay;

// Compares with ASCII digits only, so a byte of a UTF-8 sequence is simply no digit, whatever the
// locale.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads left to right and keeps the first failure; every later step does nothing, so a
// grammar is written as a plain sequence of steps and checked once at the end.
class Scanner {
public:
    // Only a view is kept, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : rest_{text} {}

    const std::optional<DateError>& error() const { return error_; }
    bool at_end() const { return rest_.empty(); }

    void fail(DateError e) {
        if (!error_) error_ = e;
    }
    // Something required is missing: either the text ran out or something else stands there.
    void fail_here() { fail(at_end() ? DateError::TooShort : DateError::Invalid); }

    // Also returns false once an error is held. A grammar may then run into its other branch,
    // which does no harm: nothing more is consumed and fail keeps the earlier error.
    bool accept(std::string_view s) {
        if (error_ || !rest_.starts_with(s)) return false;
        rest_.remove_prefix(s.size());
        return true;
    }
    bool accept_any(std::string_view chars) {
        if (error_ || rest_.empty() || chars.find(rest_.front()) == std::string_view::npos)
            return false;
        rest_.remove_prefix(1);
        return true;
    }
    void expect(char c) {
        if (!accept(std::string_view(&c, 1))) fail_here();
    }
    void expect_any(std::string_view chars) {
        if (!accept_any(chars)) fail_here();
    }
    void skip(std::string_view chars) {
        while (accept_any(chars)) {
        }
    }

    // A run of min_digits to max_digits decimal digits.
    std::int64_t number(std::size_t min_digits, std::size_t max_digits) {
        // The 0 returned after a failure is a filler; finish discards the fields when an error is
        // held.
        if (error_) return 0;
        std::size_t n = 0;
        std::int64_t value = 0;
        while (n < max_digits && n < rest_.size() && is_digit(rest_[n])) {
            // The cap matters where the digit count is open, as for the relaxed year. Twenty nines
            // stop at kSaturated and are then rejected as out of range instead of wrapping round
            // to a plausible year.
            value = std::min(value * 10 + (rest_[n] - '0'), kSaturated);
            ++n;
        }
        rest_.remove_prefix(n);
        // The digits read are already consumed, so the error depends on what follows them: with
        // four required, "20" is TooShort and "20x" is Invalid.
        if (n < min_digits) fail_here();
        return value;
    }

    // The digits after the point, as nanoseconds; digits past the ninth are dropped.
    std::uint32_t fraction() {
        if (error_) return 0;
        if (rest_.empty() || !is_digit(rest_.front())) {
            fail_here();
            return 0;
        }
        std::uint32_t nanos = 0;
        int kept = 0;
        for (; !rest_.empty() && is_digit(rest_.front()); rest_.remove_prefix(1)) {
            if (kept < 9) {
                nanos = nanos * 10 + static_cast<std::uint32_t>(rest_.front() - '0');
                ++kept;
            }
        }
        // Scales short fractions up to nanoseconds: ".5" is read as 5 and multiplied by ten eight
        // times, giving 500,000,000.
        for (; kept < 9; ++kept) nanos *= 10;
        return nanos;
    }

private:
    std::string_view rest_;
    std::optional<DateError> error_;
};

// The fields as the text wrote them, before any range check.
struct Fields {
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::uint32_t nanos = 0;
    // The sign is held apart from the hours because in -00:30 the hours are zero and could not
    // carry it.
    std::int64_t offset_sign = 1, offset_hours = 0, offset_minutes = 0;
};

// Leftover text is TooLong only if no step failed before, since a failed scan usually leaves text
// unread and fail keeps the first error.
std::expected<Fields, DateError> finish(Scanner& in, const Fields& f) {
    if (!in.at_end()) in.fail(DateError::TooLong);
    if (in.error()) return std::unexpected(*in.error());
    return f;
}

std::expected<Fields, DateError> scan_strict(std::string_view text) {
    Scanner in{text};
    Fields f;
    f.year = in.number(4, 4);
    in.expect('-');
    f.month = in.number(2, 2);
    in.expect('-');
    f.day = in.number(2, 2);
    in.expect_any("Tt ");
    f.hour = in.number(2, 2);
    in.expect(':');
    f.minute = in.number(2, 2);
    in.expect(':');
    f.second = in.number(2, 2);
    if (in.accept(".")) f.nanos = in.fraction();
    // parse_lenient depends on the errors raised in this block. At the end of the text no branch
    // matches and fail_here gives TooShort; for "+0200" the hours are read and the missing colon
    // gives Invalid.
    if (!in.accept_any("Zz")) {
        if (in.accept("-")) {
            f.offset_sign = -1;
        } else if (!in.accept("+")) {
            in.fail_here();
        }
        f.offset_hours = in.number(2, 2);
        in.expect(':');
        f.offset_minutes = in.number(2, 2);
    }
    return finish(in, f);
}

std::expected<Fields, DateError> scan_relaxed(std::string_view text) {
    Scanner in{text};
    Fields f;
    // White space may precede every number and every separator inside the date and time.
    const auto number = [&in](std::size_t max_digits) {
        in.skip(kSpace);
        return in.number(1, max_digits);
    };
    const auto separator = [&in](char c) {
        in.skip(kSpace);
        in.expect(c);
    };

    in.skip(kSpace);
    const bool negative_year = in.accept("-");
    if (!negative_year) in.accept("+");
    f.year = in.number(1, std::string_view::npos) * (negative_year ? -1 : 1);
    separator('-');
    f.month = number(2);
    separator('-');
    f.day = number(2);
    // White space is not skipped first, because a space may itself be the separator and would be
    // eaten. Further spaces are taken by the hour's own skip.
    in.expect_any("Tt ");
    f.hour = number(2);
    separator(':');
    f.minute = number(2);
    separator(':');
    f.second = number(2);
    if (in.accept(".")) f.nanos = in.fraction();
    in.skip(kSpace);

    if (in.accept_any("Uu")) {
        in.expect_any("Tt");
        in.expect_any("Cc");
    } else if (!in.accept_any("Zz")) {
        // U+2212 is three bytes long, so it has to be matched as a whole string; accept_any
        // compares single bytes.
        if (in.accept("-") || in.accept(kMinusSign)) {
            f.offset_sign = -1;
        } else if (!in.accept("+")) {
            in.fail_here();
        }
        f.offset_hours = in.number(2, 2);
        // The separator may be absent altogether, so "+0230", "+02:30" and "+02 : 30" all read the
        // same. The hours still need both digits: "+2:30" is Invalid.
        in.skip(" \t\n\v\f\r:");
        f.offset_minutes = in.number(2, 2);
    }
    in.skip(kSpace);
    return finish(in, f);
}

std::expected<DateTime, DateError> to_date_time(const Fields& f) {
    // Only the year can be negative after scanning, so the time and offset fields need just an
    // upper limit. This check must come first: it makes the month a valid table index and the
    // later casts to unsigned harmless.
    const bool in_range = f.year >= -kMaxYear && f.year <= kMaxYear && f.month >= 1 &&
                          f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour <= 23 &&
                          f.minute <= 59 && f.second <= 60 && f.offset_hours <= 23 &&
                          f.offset_minutes <= 59;
    if (!in_range) return std::unexpected(DateError::OutOfRange);
    if (f.day > days_in_month(f.year, f.month)) return std::unexpected(DateError::Impossible);

    const bool leap_second = f.second == 60;
    // At most 86,340 seconds either way, which fits the int32 offset field.
    const std::int64_t offset = f.offset_sign * (f.offset_hours * 3600 + f.offset_minutes * 60);
    const std::int64_t local =
        days_from_civil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) *
            kSecondsPerDay +
        f.hour * 3600 + f.minute * 60 + (leap_second ? 59 : f.second);
    // Local time minus offset is UTC: 01:00:00+01:00 on 1970-01-01 gives 3600 - 3600 = 0. A leap
    // second 23:59:60.5Z becomes second 59 with nanos 1,500,000,000, which still fits 32 bits.
    return DateTime{local - offset, f.nanos + (leap_second ? kNanosPerSecond : 0),
                    static_cast<std::int32_t>(offset)};
}

// Pads with zeros but never cuts: 5 at width 2 is "05", 12345 at width 4 stays "12345". Twenty
// characters hold the largest 64-bit value, so to_chars cannot run out of room.
void append_padded(std::string& out, std::uint64_t value, int width) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, width - (end - digits))), '0');
    out.append(digits, end);
}

// Date and time without the offset; `second` is given on its own so a leap second can be 60.
void append_civil(std::string& out, const Civil& c, unsigned second, std::uint32_t nanos) {
    if (c.year < 0 || c.year > 9999) out += c.year < 0 ? '-' : '+';
    append_padded(out, static_cast<std::uint64_t>(c.year < 0 ? -c.year : c.year), 4);
    out += '-';
    append_padded(out, c.month, 2);
    out += '-';
    append_padded(out, c.day, 2);
    out += 'T';
    append_padded(out, c.hour, 2);
    out += ':';
    append_padded(out, c.minute, 2);
    out += ':';
    append_padded(out, second, 2);
    if (nanos == 0) return;
    out += '.';
    // The coarsest unit is tested first, since a multiple of a million is also a multiple of a
    // thousand. Padding keeps the leading zeros: 5,000,000 is written ".005", not ".5".
    if (nanos % 1'000'000 == 0) {
        append_padded(out, nanos / 1'000'000, 3);
    } else if (nanos % 1'000 == 0) {
        append_padded(out, nanos / 1'000, 6);
    } else {
        append_padded(out, nanos, 9);
    }
}

}  // namespace

// The views point at string literals and so stay valid for the whole run.
std::string_view date_error_text(DateError e) {
    switch (e) {
        case DateError::OutOfRange:
            return "input is out of range";
        case DateError::Impossible:
            return "no possible date and time matching input";
        case DateError::NotEnough:
            return "input is not enough for unique date and time";
        case DateError::Invalid:
            return "input contains invalid characters";
        case DateError::TooShort:
            return "premature end of input";
        case DateError::TooLong:
            return "trailing input";
        case DateError::BadFormat:
            return "bad or unsupported format string";
    }
    return "bad or unsupported format string";
}

std::expected<DateTime, DateError> parse_rfc3339(std::string_view text) {
    const auto fields = scan_strict(text);
    if (!fields) return std::unexpected(fields.error());
    return to_date_time(*fields);
}

std::expected<DateTime, DateError> parse_lenient(std::string_view text) {
    auto first = parse_rfc3339(text);
    if (first) return first;
    const DateError kind = first.error();

    std::string repaired;
    if (kind == DateError::TooShort) {
        // Any text that ended early gets the Z, even "2023-01". The second reading then fails too,
        // and the caller sees the TooShort of the first.
        repaired = std::string(text) + 'Z';
    } else if (kind == DateError::Invalid) {
        const std::size_t sign = text.find_last_of("+-");
        // Five characters from the last sign to the end means a sign and four more, as in "+0200".
        // Whether those four are digits is left to the second reading.
        if (sign == std::string_view::npos || text.size() - sign != 5) return first;
        const std::string_view tail = text.substr(sign + 1);
        // The split falls two bytes before the end, so an ASCII tail ensures that it cuts no
        // multi-byte character in half.
        if (!std::ranges::all_of(tail, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return first;
        repaired = std::string(text.substr(0, text.size() - 2)) + ':' +
                   std::string(text.substr(text.size() - 2));
    } else {
        return first;
    }
    auto second = parse_rfc3339(repaired);
    return second ? second : first;
}

std::expected<DateTime, DateError> parse_relaxed(std::string_view text) {
    const auto fields = scan_relaxed(text);
    if (!fields) return std::unexpected(fields.error());
    return to_date_time(*fields);
}

std::string format_with_offset(const DateTime& t) {
    // Division drops odd seconds toward zero for both signs: 5,430 gives 90 minutes, and -30 gives
    // 0, which is written as Z.
    const std::int64_t offset_minutes = t.offset_seconds / 60;
    const Civil local = civil_at(t.utc_seconds, offset_minutes * 60);
    std::string out;
    // A leap second is recognised by its nanos alone, and only the remainder is printed as the
    // fraction: 1,500,000,000 gives ":60.500".
    append_civil(out, local, t.nanos >= kNanosPerSecond ? 60 : local.second,
                 t.nanos % kNanosPerSecond);
    if (offset_minutes == 0) {
        out += 'Z';
        return out;
    }
    out += offset_minutes < 0 ? '-' : '+';
    // The sign is already written, so the parts are taken from the magnitude: -90 gives "-01:30".
    const auto magnitude = static_cast<std::uint64_t>(std::abs(offset_minutes));
    append_padded(out, magnitude / 60, 2);
    out += ':';
    append_padded(out, magnitude % 60, 2);
    return out;
}

std::expected<UtcInstant, DateError> parse_utc_instant(std::string_view text) {
    const auto parsed = parse_relaxed(text);
    if (!parsed) return std::unexpected(parsed.error());
    UtcInstant instant{parsed->utc_seconds, parsed->nanos};
    // The carry has to come before the range check: 9999-12-31T23:59:60Z becomes the first second
    // of year 10000 and must be refused. The check uses UTC, so 0000-01-01T00:00:00+01:00 is
    // refused as well.
    if (instant.nanos >= kNanosPerSecond) {
        ++instant.seconds;
        instant.nanos -= kNanosPerSecond;
    }
    if (instant.seconds < kFirstWritable || instant.seconds >= kPastLastWritable) {
        return std::unexpected(DateError::OutOfRange);
    }
    return instant;
}

std::string format_utc(const UtcInstant& t) {
    // Whole seconds carried out of nanos keep the fraction below one second.
    const Civil c = civil_at(t.seconds, t.nanos / kNanosPerSecond);
    std::string out;
    append_civil(out, c, c.second, t.nanos % kNanosPerSecond);
    out += 'Z';
    return out;
}

UtcInstant utc_now() {
    using namespace std::chrono;
    const auto since_epoch = system_clock::now().time_since_epoch();
    // Rounding down keeps the remainder between zero and one second even for a clock set before
    // 1970; a negative remainder would wrap in the unsigned nanos.
    const auto whole = floor<seconds>(since_epoch);
    return {whole.count(),
            static_cast<std::uint32_t>(duration_cast<nanoseconds>(since_epoch - whole).count())};
}

}  // namespace json
