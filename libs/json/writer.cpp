/*
 * Turns a sequence of calls into JSON text, appended to a string or collected in a buffer and
 * written to a file. A stack of frames counts the entries of each open container, and from it come
 * the commas, line breaks and indentation. Calls must nest properly: in an object each value
 * follows its key(), and each begin has its matching end. File errors are kept rather than thrown,
 * and finish() reports the first one. write_value() drives these calls for a whole value tree.
 */
#include "json/writer.hpp"

#include <fmt/format.h>

#include <cerrno>

#include "json/found.hpp"
#include "json/value.hpp"

namespace json {

namespace {
// A threshold, not a limit: put() appends a piece whole and flushes afterwards, so one long piece
// can take the buffer well past it.
constexpr std::size_t kFileBuffer = 8192;
constexpr char kHex[] = "0123456789abcdef";
// From this length a text is measured before it is written, so that its room is taken once:
// growing by doubling would hold up to three times its size meanwhile (a log's window).
constexpr std::size_t kLongText = std::size_t{64} << 10;
// Taken beyond a long text for the rest of its record, whose few bytes would double it again.
constexpr std::size_t kRoomAfter = 4096;

// Must agree with write_escaped() byte for byte. It starts at 2 for the quotes; a letter, a quote,
// a line feed and byte 0x01 add 1 + 2 + 2 + 6, giving 13.
std::size_t escaped_size(std::string_view s) {
    std::size_t n = 2;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
            n += 2;
        else
            n += c < 0x20 ? 6 : 1;
    }
    return n;
}
}  // namespace

void write_escaped(std::string& out, std::string_view s) {
    if (s.size() >= kLongText) out.reserve(out.size() + escaped_size(s) + kRoomAfter);
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
        // characters below 0x20.
        unsigned char c = static_cast<unsigned char>(s[i]);
        const char* esc = nullptr;
        switch (c) {
            case '"':
                esc = "\\\"";
                break;
            case '\\':
                esc = "\\\\";
                break;
            case '\b':
                esc = "\\b";
                break;
            case '\t':
                esc = "\\t";
                break;
            case '\n':
                esc = "\\n";
                break;
            case '\f':
                esc = "\\f";
                break;
            case '\r':
                esc = "\\r";
                break;
            default:
                // Continues the for loop and leaves the run open, so plain bytes are appended in
                // one piece later.
                if (c >= 0x20) continue;
        }
        // For ab"c the quote at i = 2 first flushes ab, then its escape is written and the next
        // run starts at 3.
        out.append(s.substr(run, i - run));
        run = i + 1;
        if (esc != nullptr) {
            out += esc;
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    // When the text ends in an escaped byte, run equals the size and substr() gives an empty
    // piece.
    out.append(s.substr(run));
    out += '"';
}

Writer::~Writer() { flush_file(); }

void Writer::put(std::string_view s) {
    if (out_ != nullptr) {
        out_->append(s);
        return;
    }
    buffer_.append(s);
    if (buffer_.size() >= kFileBuffer) flush_file();
}

void Writer::put(char c) { put(std::string_view(&c, 1)); }

// After a first failure nothing more is written, but the buffer is still emptied, so it does not
// keep growing.
void Writer::flush_file() {
    if (file_ == nullptr || buffer_.empty()) return;
    // A short write may leave errno at 0, which would read as success; EIO stands in for it.
    if (!error_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        error_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    buffer_.clear();
}

// Also flushes the stream's own buffer, where a write error may first show. The file stays open.
std::error_code Writer::finish() {
    flush_file();
    if (file_ != nullptr && !error_ && std::fflush(file_) != 0)
        error_ = std::error_code(errno, std::generic_category());
    return error_;
}

void Writer::indent() {
    put('\n');
    for (std::size_t i = 0; i < frames_.size(); ++i) put("  ");
}

// Must run before each value. After a key the comma and count are already done by key(); at top
// level there is nothing to separate. In [1,2] the count is 0 at 1 and 1 at 2, so only 2 gets a
// comma.
void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (frames_.empty()) return;
    Frame& f = frames_.back();
    if (f.count++ > 0) put(',');
    if (layout_ == Layout::Pretty) indent();
}

void Writer::begin_object() {
    before_value();
    put('{');
    // Pushed after before_value(), whose comma belongs to the enclosing container.
    frames_.push_back({true, 0});
}

void Writer::key(std::string_view k) {
    // Needs an open object, as the frame stack must not be empty.
    Frame& f = frames_.back();
    if (f.count++ > 0) put(',');
    if (layout_ == Layout::Pretty) indent();
    std::string tmp;
    write_escaped(tmp, k);
    put(tmp);
    put(layout_ == Layout::Pretty ? ": " : ":");
    after_key_ = true;
}

void Writer::end_object() {
    Frame f = frames_.back();
    // Popped before indenting, so the closing brace lines up with the line that opened the object.
    // An empty one stays {} in both layouts.
    frames_.pop_back();
    if (layout_ == Layout::Pretty && f.count > 0) indent();
    put('}');
}

void Writer::begin_array() {
    before_value();
    put('[');
    frames_.push_back({false, 0});
}

void Writer::end_array() {
    Frame f = frames_.back();
    frames_.pop_back();
    if (layout_ == Layout::Pretty && f.count > 0) indent();
    put(']');
}

void Writer::null() {
    before_value();
    put("null");
}

void Writer::boolean(bool b) {
    before_value();
    put(b ? "true" : "false");
}

void Writer::integer(std::uint64_t u) {
    before_value();
    put(fmt::format("{}", u));
}

void Writer::signed_integer(std::int64_t i) {
    before_value();
    put(fmt::format("{}", i));
}

// Written as it stands, without quotes or checks, so the caller must pass a valid JSON number.
void Writer::number_text(std::string_view text) {
    before_value();
    put(text);
}

void Writer::string(std::string_view s) {
    before_value();
    // A string target is escaped in place, without a second copy of the text.
    if (out_ != nullptr) return write_escaped(*out_, s);
    std::string tmp;
    tmp.reserve(s.size() + 2);
    write_escaped(tmp, s);
    put(tmp);
}

void write_value(Writer& w, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            w.null();
            break;
        case Value::Kind::Bool:
            w.boolean(v.as_bool());
            break;
        case Value::Kind::Unsigned:
            w.integer(v.as_unsigned());
            break;
        case Value::Kind::Signed:
            w.signed_integer(v.as_signed());
            break;
        case Value::Kind::BigInt:
            // The digits go out unquoted and unconverted, so integers beyond 64 bits lose nothing.
            w.number_text(v.as_string());
            break;
        case Value::Kind::Float: {
            std::string t = format_float(v.as_float());
            w.number_text(t);
            break;
        }
        case Value::Kind::String:
            w.string(v.as_string());
            break;
        case Value::Kind::Array:
            w.begin_array();
            for (const auto& e : v.items()) write_value(w, e);
            w.end_array();
            break;
        case Value::Kind::Object:
            w.begin_object();
            for (const auto& m : v.members()) {
                w.key(m.key);
                write_value(w, m.value);
            }
            w.end_object();
            break;
    }
}

}  // namespace json
