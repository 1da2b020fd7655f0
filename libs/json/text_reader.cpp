/*
 * Reads JSON from a text or a FILE through one shared cursor and reports errors by line and
 * column. The parsers for strings and words start after a first byte their caller has eaten, while
 * next_element and next_key leave the closing bracket for the caller to eat. walk drives them with
 * its own stack to build a Value or merely check one, and skip_value passes over a value with
 * looser checks and without decoding it. These stop right after their value, so end_of_document
 * must follow where nothing else may come.
 */
#include "json/text_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <optional>
#include <system_error>
#include <vector>

#include "ordering/stable_sort.hpp"
#include "utf8/utf8_text.hpp"

namespace json {

namespace {

// Sets only how much one read asks for. A token may run over the end of a chunk, so no pointer
// into the buffer may be kept across a refill.
constexpr std::size_t kFileBuffer = 8192;

// Takes an int because end of input is negative, which is then simply not a digit.
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Gives -1 for a byte that is no hex digit, which hex4 must test before it shifts the value in.
int hex_val(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// parse_number fills only the member that kind names, so each case here and in to_value has to
// read that same member.
Found Number::found() const {
    switch (kind) {
        case Kind::Unsigned:
            return Found::of_unsigned(u);
        case Kind::Signed:
            return Found::of_signed(i);
        case Kind::Float:
            return Found::of_float(f);
        case Kind::Big:
            return Found::of_big(big);
    }
    return {};
}

Value Number::to_value() const {
    switch (kind) {
        case Kind::Unsigned:
            return Value::of_unsigned(u);
        case Kind::Signed:
            return Value::of_signed(i);
        case Kind::Float:
            return Value::of_float(f);
        case Kind::Big:
            return Value::of_big(big);
    }
    return {};
}

// Keeps pointers into the text and no copy, so the text must outlive the reader.
TextReader::TextReader(std::string_view text)
    : cur_(text.data()), end_(text.data() + text.size()) {}

// The buffer is made on the first read, inside the reader's guard against running out of memory.
TextReader::TextReader(std::FILE* file) : file_(file) {}

// Called when cur_ has reached end_. It overwrites the whole buffer, so callers must have copied
// what they need by then. The line and offset counters are left alone and go on counting over all
// chunks, which keeps positions right for the whole file.
bool TextReader::refill() {
    // A reader over a text has no file and ends here. After a failed read no other is tried.
    if (file_ == nullptr || !io_error_.empty()) return false;
    if (buffer_.empty()) buffer_.resize(kFileBuffer);
    std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (n == 0) {
        // The parsers see a failed read as end of input; only io_error_ tells the two apart.
        if (std::ferror(file_)) io_error_ = std::generic_category().message(errno);
        return false;
    }
    cur_ = buffer_.data();
    end_ = cur_ + n;
    return true;
}

// Gives the position the next byte will have once it is eaten, so an error can name a byte that
// stays unread. In `[1 2]` three bytes are eaten when the `2` is refused, and 3 + 1 - 0 is column
// 4.
Position TextReader::peek_position() {
    int c = peek();
    if (c < 0) return position();
    if (c == '\n') return {line_ + 1, 0};
    return {line_, offset_ + 1 - line_start_};
}

// Returns the first byte that is not white space without eating it, or a negative number at end of
// input, so callers branch on the result and then call eat().
int TextReader::skip_ws() {
    for (;;) {
        int c = peek();
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            eat();
        } else {
            return c;
        }
    }
}

ReadResult<std::uint32_t> TextReader::hex4() {
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
        int c = next();
        if (c < 0) return std::unexpected(error("EOF while parsing a string"));
        int v = hex_val(c);
        if (v < 0) return std::unexpected(error("invalid escape"));
        n = (n << 4) | static_cast<std::uint32_t>(v);
    }
    return n;
}

// Appends what the escape stands for. parse_string has eaten the backslash.
ReadResult<void> TextReader::parse_escape(std::string& out) {
    int c = next();
    switch (c) {
        case -1:
            return std::unexpected(error("EOF while parsing a string"));
        case '"':
            out += '"';
            return {};
        case '\\':
            out += '\\';
            return {};
        case '/':
            out += '/';
            return {};
        case 'b':
            out += '\b';
            return {};
        case 'f':
            out += '\f';
            return {};
        case 'n':
            out += '\n';
            return {};
        case 'r':
            out += '\r';
            return {};
        case 't':
            out += '\t';
            return {};
        case 'u':
            break;
        default:
            return std::unexpected(error("invalid escape"));
    }
    auto n = hex4();
    if (!n) return std::unexpected(n.error());
    std::uint32_t cp = *n;
    if (cp >= 0xDC00 && cp <= 0xDFFF)
        return std::unexpected(error("lone leading surrogate in hex escape"));
    for (;;) {
        if (cp < 0xD800 || cp > 0xDBFF) {
            utf8::append(out, cp);
            return {};
        }
        // A leading surrogate must be followed by the escape of its trailing half.
        int b = peek();
        if (b < 0) return std::unexpected(error("EOF while parsing a string"));
        eat();
        if (b != '\\') return std::unexpected(error("unexpected end of hex escape"));
        int u = peek();
        if (u < 0) return std::unexpected(error("EOF while parsing a string"));
        eat();
        if (u != 'u') return std::unexpected(error("unexpected end of hex escape"));
        auto n2 = hex4();
        if (!n2) return std::unexpected(n2.error());
        if (*n2 < 0xDC00 || *n2 > 0xDFFF)
            return std::unexpected(error("lone leading surrogate in hex escape"));
        utf8::append(out, (((cp - 0xD800) << 10) | (*n2 - 0xDC00)) + 0x10000);
        return {};
    }
}

// Expects the opening quote to be eaten. It appends, so a caller that reuses its string must clear
// it first, and only the part added here is checked. After an error `out` keeps what was read so
// far.
ReadResult<void> TextReader::parse_string(std::string& out) {
    std::size_t start = out.size();
    // Escapes always decode to valid UTF-8; only raw bytes above ASCII need checking.
    unsigned char high = 0;
    for (;;) {
        if (cur_ == end_ && !refill()) return std::unexpected(error("EOF while parsing a string"));
        // Copy the run of plain bytes at once.
        const char* p = cur_;
        while (p != end_) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\' || c < 0x20) break;
            high |= c;
            ++p;
        }
        out.append(cur_, static_cast<std::size_t>(p - cur_));
        // Bytes below 0x20 end the run, so it holds no newline and only offset_ has to move. The
        // byte that ended the run goes through eat() instead.
        offset_ += static_cast<std::uint64_t>(p - cur_);
        cur_ = p;
        // The chunk ended inside the string. Its bytes are in `out` already, so the refill may
        // overwrite them.
        if (cur_ == end_) continue;
        unsigned char c = static_cast<unsigned char>(*cur_);
        eat();
        if (c == '"') break;
        if (c == '\\') {
            if (auto r = parse_escape(out); !r) return r;
            continue;
        }
        return std::unexpected(
            error("control character (\\u0000-\\u001F) found while parsing a string"));
    }
    // The check waits for the closing quote because the bytes of one character may lie in two
    // chunks. Pure ASCII leaves the top bit of `high` clear and skips it.
    if ((high & 0x80) != 0 && !utf8::is_well_formed(std::string_view(out).substr(start)))
        return std::unexpected(error("invalid unicode code point"));
    return {};
}

ReadResult<void> TextReader::ignore_string() {
    for (;;) {
        int c = peek();
        if (c < 0) return std::unexpected(error("EOF while parsing a string"));
        eat();
        if (c == '"') return {};
        if (c == '\\') {
            int e = next();
            switch (e) {
                case -1:
                    return std::unexpected(error("EOF while parsing a string"));
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    break;
                case 'u':
                    if (auto r = hex4(); !r) return std::unexpected(r.error());
                    break;
                default:
                    return std::unexpected(error("invalid escape"));
            }
        } else if (c < 0x20) {
            return std::unexpected(
                error("control character (\\u0000-\\u001F) found while parsing a string"));
        }
    }
}

// Starts at the unread sign or first digit and stops before the first byte that cannot belong to
// the number. The digits are kept in `text` as well as in `sig`, so a whole number beyond 64 bits
// loses none of them.
ReadResult<Number> TextReader::parse_number() {
    bool negative = false;
    if (peek() == '-') {
        eat();
        negative = true;
    }
    std::string text;  // digits, point and exponent, without the sign
    int c = peek();
    if (c < 0) return std::unexpected(peek_error("EOF while parsing a value"));
    eat();
    bool overflow = false;
    std::uint64_t sig = 0;
    if (c == '0') {
        text += '0';
        // A leading zero must stand alone. The digit after it is left unread, so `01` fails at
        // column 2.
        if (is_digit(peek())) return std::unexpected(peek_error("invalid number"));
    } else if (c >= '1' && c <= '9') {
        text += static_cast<char>(c);
        sig = static_cast<std::uint64_t>(c - '0');
        while (is_digit(peek())) {
            int d = peek();
            eat();
            text += static_cast<char>(d);
            std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
            // Tests before multiplying, so `sig` never wraps. With sig at 1844674407370955161 a
            // last digit 5 still fits, as the bound is that same number and the result is
            // UINT64_MAX; for a 6 the bound drops by one and the number overflows.
            if (!overflow && (sig > (UINT64_MAX - digit) / 10)) overflow = true;
            if (!overflow) sig = sig * 10 + digit;
        }
    } else {
        return std::unexpected(error("invalid number"));
    }
    bool is_float = false;
    if (peek() == '.') {
        eat();
        is_float = true;
        text += '.';
        bool any = false;
        while (is_digit(peek())) {
            text += static_cast<char>(peek());
            eat();
            any = true;
        }
        // A point needs a digit after it: `1.` reports end of input and `1.e5` an invalid number.
        if (!any) {
            if (peek() < 0) return std::unexpected(peek_error("EOF while parsing a value"));
            return std::unexpected(peek_error("invalid number"));
        }
    }
    if (peek() == 'e' || peek() == 'E') {
        eat();
        is_float = true;
        // A capital `E` is stored as `e` too, so the search further down finds either.
        text += 'e';
        if (peek() == '+' || peek() == '-') {
            text += static_cast<char>(peek());
            eat();
        }
        int d = next();
        if (d < 0) return std::unexpected(error("EOF while parsing a value"));
        if (!is_digit(d)) return std::unexpected(error("invalid number"));
        text += static_cast<char>(d);
        while (is_digit(peek())) {
            text += static_cast<char>(peek());
            eat();
        }
    }
    Number n;
    if (!is_float) {
        // Comes first because `sig` stopped growing at the overflow and no longer stands for the
        // number.
        if (overflow) {
            n.kind = Number::Kind::Big;
            n.big = negative ? "-" + text : text;
        } else if (!negative) {
            n.kind = Number::Kind::Unsigned;
            n.u = sig;
        } else if (sig == 0) {
            n.kind = Number::Kind::Float;  // -0 is only representable as a float
            n.f = -0.0;
        } else if (sig <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
            n.kind = Number::Kind::Signed;
            // `sig` may be 9223372036854775808 here, one more than INT64_MAX. Subtracting unsigned
            // wraps where negating a signed value would overflow, and the result converts to
            // INT64_MIN.
            n.i = static_cast<std::int64_t>(0 - sig);
        } else {
            // Fits in `sig` but lies below INT64_MIN; -9223372036854775809 is the first such
            // number.
            n.kind = Number::Kind::Big;
            n.big = "-" + text;
        }
        return n;
    }
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large cannot be held.
        auto e = text.find('e');
        bool tiny = e != std::string::npos && text[e + 1] == '-';
        if (!tiny) return std::unexpected(error("number out of range"));
        v = 0;
    }
    n.kind = Number::Kind::Float;
    // `text` has no sign, so it is put back here. Negating keeps `-0.0` a negative zero.
    n.f = negative ? -v : v;
    return n;
}

// Follows the grammar of parse_number but keeps no digits and tests no range, so `1e400` passes.
// End of input has no message of its own here: a lone `-` is an invalid number, where parse_number
// reports EOF.
ReadResult<void> TextReader::ignore_number() {
    if (peek() == '-') eat();
    int c = next();
    if (c == '0') {
        if (is_digit(peek())) return std::unexpected(peek_error("invalid number"));
    } else if (c >= '1' && c <= '9') {
        while (is_digit(peek())) eat();
    } else {
        return std::unexpected(error("invalid number"));
    }
    if (peek() == '.') {
        eat();
        bool any = false;
        while (is_digit(peek())) {
            eat();
            any = true;
        }
        if (!any) return std::unexpected(peek_error("invalid number"));
    }
    if (peek() == 'e' || peek() == 'E') {
        eat();
        if (peek() == '+' || peek() == '-') eat();
        int d = next();
        if (!is_digit(d)) return std::unexpected(error("invalid number"));
        while (is_digit(peek())) eat();
    }
    return {};
}

// The caller has chosen the word by its first letter and eaten it, so `rest` is "rue" for `true`.
// What follows the word is not looked at: in `truex` the `x` is left for the next step to refuse.
ReadResult<void> TextReader::parse_ident(std::string_view rest) {
    for (char expected : rest) {
        int c = next();
        if (c < 0) return std::unexpected(error("EOF while parsing a value"));
        if (c != static_cast<unsigned char>(expected))
            return std::unexpected(error("expected ident"));
    }
    return {};
}

// Steps to the next element and returns true with its first byte unread. On false the `]` is
// unread as well, and the caller or end_seq has to eat it. `first` must be true for a new array
// and is cleared here.
ReadResult<bool> TextReader::next_element(bool& first) {
    int c = skip_ws();
    // Tested before the comma, so it serves both an empty array and the end after an element.
    if (c == ']') return false;
    if (c < 0) return std::unexpected(peek_error("EOF while parsing a list"));
    if (!first) {
        if (c != ',') return std::unexpected(peek_error("expected `,` or `]`"));
        eat();
        c = skip_ws();
        if (c == ']') return std::unexpected(peek_error("trailing comma"));
        // After a comma a value is owed, so the message differs from the one for an array that
        // merely stops.
        if (c < 0) return std::unexpected(peek_error("EOF while parsing a value"));
    }
    first = false;
    return true;
}

// For a caller that wants no more elements. A comma is eaten to see what follows it: `]` makes it
// a trailing comma, and anything else is reported as trailing characters.
ReadResult<void> TextReader::end_seq() {
    int c = skip_ws();
    if (c == ']') {
        eat();
        return {};
    }
    if (c == ',') {
        eat();
        if (skip_ws() == ']') return std::unexpected(peek_error("trailing comma"));
        return std::unexpected(peek_error("trailing characters"));
    }
    if (c < 0) return std::unexpected(peek_error("EOF while parsing a list"));
    return std::unexpected(peek_error("trailing characters"));
}

// The object's counterpart of next_element: on false the `}` is still unread, and on true `key`
// holds the decoded key and the cursor stands right after its closing quote. The caller must then
// call colon() before it reads the value.
ReadResult<bool> TextReader::next_key(bool& first, std::string& key) {
    int c = skip_ws();
    if (c == '}') return false;
    if (first) {
        if (c < 0) return std::unexpected(peek_error("EOF while parsing an object"));
    } else {
        if (c < 0) return std::unexpected(peek_error("EOF while parsing an object"));
        if (c != ',') return std::unexpected(peek_error("expected `,` or `}`"));
        eat();
        c = skip_ws();
        if (c == '}') return std::unexpected(peek_error("trailing comma"));
        if (c < 0) return std::unexpected(peek_error("EOF while parsing a value"));
    }
    first = false;
    if (c != '"') return std::unexpected(peek_error("key must be a string"));
    eat();
    // parse_string appends, so the last key has to go first. This also makes it fine for walk to
    // have moved the string away.
    key.clear();
    if (auto r = parse_string(key); !r) return std::unexpected(r.error());
    return true;
}

ReadResult<void> TextReader::colon() {
    int c = skip_ws();
    if (c == ':') {
        eat();
        return {};
    }
    if (c < 0) return std::unexpected(peek_error("EOF while parsing an object"));
    return std::unexpected(peek_error("expected `:`"));
}

// Unlike end_seq it does not look past a comma: each comma is reported as trailing, at its own
// column.
ReadResult<void> TextReader::end_map() {
    int c = skip_ws();
    if (c == '}') {
        eat();
        return {};
    }
    if (c == ',') return std::unexpected(peek_error("trailing comma"));
    if (c < 0) return std::unexpected(peek_error("EOF while parsing an object"));
    return std::unexpected(peek_error("trailing characters"));
}

// Allows white space after the value but no other byte. The value readers do not call it
// themselves.
ReadResult<void> TextReader::end_of_document() {
    if (skip_ws() >= 0) return std::unexpected(peek_error("trailing characters"));
    return {};
}

// Passes over one value and stops right after it. Strings and numbers go through the ignore
// functions, so it accepts some texts that check_value refuses.
ReadResult<void> TextReader::skip_value() {
    // An explicit stack of open containers: '[' or '{'. Deep nesting costs one byte per level.
    std::string open;
    for (;;) {
        int c = skip_ws();
        switch (c) {
            case -1:
                return std::unexpected(peek_error("EOF while parsing a value"));
            case 'n':
                eat();
                if (auto r = parse_ident("ull"); !r) return r;
                break;
            case 't':
                eat();
                if (auto r = parse_ident("rue"); !r) return r;
                break;
            case 'f':
                eat();
                if (auto r = parse_ident("alse"); !r) return r;
                break;
            case '"':
                eat();
                if (auto r = ignore_string(); !r) return r;
                break;
            case '[':
            case '{':
                eat();
                open += static_cast<char>(c);
                break;
            default:
                if (c == '-' || is_digit(c)) {
                    if (auto r = ignore_number(); !r) return r;
                    break;
                }
                return std::unexpected(peek_error("expected value"));
        }
        bool just_opened = (c == '[' || c == '{');
        // Close every container that ends here; stop where another value must follow.
        for (;;) {
            if (open.empty()) return {};
            char frame = open.back();
            int d = skip_ws();
            // An empty container closes at once. just_opened is then cleared because the parent
            // has now had an entry and must go on with a comma or its own end.
            if (just_opened && ((frame == '[' && d == ']') || (frame == '{' && d == '}'))) {
                eat();
                open.pop_back();
                just_opened = false;
                continue;
            }
            // The first entry comes without a comma. A wrong byte here, a comma included, is left
            // for the code that reads the value or key to refuse.
            if (just_opened && d >= 0) break;
            if (d == ',' && !just_opened) {
                // Nothing looks at what follows the comma, so `[1,]` fails as "expected value" and
                // `{"a":1,}` as "key must be a string", not as trailing commas.
                eat();
                break;
            }
            if ((frame == '[' && d == ']') || (frame == '{' && d == '}')) {
                eat();
                open.pop_back();
                continue;
            }
            if (d < 0)
                return std::unexpected(peek_error(frame == '[' ? "EOF while parsing a list"
                                                               : "EOF while parsing an object"));
            return std::unexpected(
                peek_error(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`"));
        }
        // The key and colon are passed here, so the top of the loop finds a value next in both
        // kinds of container.
        if (open.back() == '{') {
            int d = skip_ws();
            if (d < 0) return std::unexpected(peek_error("EOF while parsing an object"));
            if (d != '"') return std::unexpected(peek_error("key must be a string"));
            eat();
            if (auto r = ignore_string(); !r) return r;
            if (auto r = colon(); !r) return r;
        }
    }
}

namespace {

// The argument parser's objects: sorted by key bytes, the last of a repeated key kept.
void sort_keep_last(Value& object) {
    auto m = object.members();
    // Must be stable: the later of two equal keys has to stay behind the earlier one for the last
    // to win.
    ordering::stable_sort(m, [](const Member& a, const Member& b) { return a.key < b.key; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (kept > 0 && m[kept - 1].key == m[i].key) {
            // For `b:1, a:2, b:3` the sorted order is `a:2, b:1, b:3`. The third entry meets its
            // key at kept - 1 and overwrites the 1 with 3, and truncate then leaves two entries.
            m[kept - 1].value = std::move(m[i].value);
        } else {
            // Skips moving an entry onto itself while no repeat has been found yet.
            if (kept != i) m[kept] = std::move(m[i]);
            ++kept;
        }
    }
    object.truncate(kept);
}

}  // namespace

// With a null remaining_depth nesting is not limited, and with a null `keep` no entry is dropped.
// On an error the part built so far is discarded.
ReadResult<Value> TextReader::build_value(int* remaining_depth, Origin origin, Keep* keep) {
    Value root;
    if (auto r = walk(&root, remaining_depth, origin, keep); !r) return std::unexpected(r.error());
    return root;
}

// Runs walk without a root, so strings are still decoded and numbers converted, and the errors are
// those of building. No depth limit applies.
ReadResult<void> TextReader::check_value() {
    return walk(nullptr, nullptr, Origin::Buffered, nullptr);
}

// Reads one value in a loop: the switch takes a scalar or opens a container, then the inner loop
// closes what has ended and finds the slot for the next value. A null slot means the value is
// checked and not stored.
ReadResult<void> TextReader::walk(Value* root, int* remaining_depth, Origin origin, Keep* keep) {
    constexpr char kObject = 1;
    constexpr char kMore = 2;  // an entry was read
    // Every open container, one byte each; the outermost of them are being built. Entries are
    // placed as soon as they begin, so an open container is always its parent's last entry and
    // stays where it is until it closes. The built ones are held in chunks, a pointer per level
    // and no copying as they grow, made once the first of them opens.
    std::string open;
    std::optional<std::deque<Value*>> built;
    // True while each open container is also being built. Once one opens that is not, `open` is
    // the longer of the two until it closes, so nothing below it is stored.
    auto building = [&] { return (built ? built->size() : 0) == open.size(); };
    std::string scratch;
    std::string key;
    std::size_t entries = 0;  // of the outermost container, for `keep`
    Value* slot = root;       // where the next value goes; nullptr: it is only checked
    for (;;) {
        int c = skip_ws();
        switch (c) {
            case -1:
                return std::unexpected(peek_error("EOF while parsing a value"));
            case 'n':
                // Stores nothing: the slot already holds a default-made Value, which is null.
                eat();
                if (auto r = parse_ident("ull"); !r) return r;
                break;
            case 't':
                eat();
                if (auto r = parse_ident("rue"); !r) return r;
                if (slot != nullptr) *slot = Value::of_bool(true);
                break;
            case 'f':
                eat();
                if (auto r = parse_ident("alse"); !r) return r;
                if (slot != nullptr) *slot = Value::of_bool(false);
                break;
            case '"': {
                eat();
                scratch.clear();
                if (auto r = parse_string(scratch); !r) return r;
                if (slot != nullptr) *slot = Value::of_string(scratch);
                break;
            }
            case '[':
            case '{': {
                // The counter reaches 0 on the level that is refused: started at 128, it lets 127
                // levels open. The bracket is still unread, so the error names its column.
                if (remaining_depth != nullptr && --*remaining_depth == 0)
                    return std::unexpected(peek_error("recursion limit exceeded"));
                eat();
                bool object = c == '{';
                if (slot != nullptr) *slot = object ? Value::object() : Value::array();
                // With `shallow` set, a container directly inside the outermost one is stored
                // empty, with the right kind, and its entries are only checked.
                bool entries_kept =
                    slot != nullptr && !(keep != nullptr && keep->shallow && open.size() == 1);
                if (entries_kept) {
                    if (!built) built.emplace();
                    built->push_back(slot);
                }
                open.push_back(object ? kObject : 0);
                break;
            }
            default:
                if (c == '-' || is_digit(c)) {
                    auto n = parse_number();
                    if (!n) return std::unexpected(n.error());
                    if (slot != nullptr) *slot = n->to_value();
                    break;
                }
                return std::unexpected(peek_error("expected value"));
        }
        // Advance to the next value to read, closing finished containers.
        for (;;) {
            if (open.empty()) return {};
            char& top = open.back();
            bool object = (top & kObject) != 0;
            // `first` is a copy, so clearing it in next_element is lost. The kMore bit is what
            // remembers an entry between rounds.
            bool first = (top & kMore) == 0;
            bool more;
            if (!object) {
                auto r = next_element(first);
                if (!r) return std::unexpected(r.error());
                more = *r;
                if (!more) eat();
            } else {
                auto r = next_key(first, key);
                if (!r) return std::unexpected(r.error());
                more = *r;
                if (more) {
                    if (auto cr = colon(); !cr) return cr;
                } else {
                    eat();
                }
            }
            if (more) {
                top |= kMore;
                slot = nullptr;
                if (building()) {
                    bool kept = true;
                    if (keep != nullptr && open.size() == 1) {
                        kept = entries < keep->entries &&
                               (!object || keep->key == nullptr || keep->key(key));
                        // Counts entries read, not entries kept, so one refused by its key uses up
                        // the limit too. With a limit of 3 and the second key refused, the fourth
                        // entry is dropped though only two were kept.
                        ++entries;
                        if (!kept) ++keep->dropped;
                    }
                    if (kept) {
                        Value& parent = *built->back();
                        slot = object ? &parent.append(std::move(key), Value())
                                      : &parent.append(Value());
                    }
                }
                break;
            }
            // Hands the level back, so the limit is on depth and not on the number of containers:
            // `[[],[]]` needs two levels, not three.
            if (remaining_depth != nullptr) ++*remaining_depth;
            if (building()) {
                // Sorting moves the entries, so it waits for the close, when no pointer in `built`
                // leads into them any more. It needs built->back() and so comes before the pop.
                if (object && origin == Origin::Parsed) sort_keep_last(*built->back());
                built->pop_back();
            }
            open.pop_back();
        }
    }
}

}  // namespace json
