#pragma once
// The strict JSON tokenizer under every text reader: RFC 8259 syntax, byte positions
// (the column counts bytes consumed on the current line), UTF-8 validation and the fixed
// syntax messages. Input is a memory buffer or a file read through an 8 KiB buffer.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "json/error.hpp"
#include "json/found.hpp"
#include "json/value.hpp"

namespace json {

// The first 127 levels of built values open; the 128th fails.
inline constexpr int kDepthLimit = 128;

struct Number {
    enum class Kind { Unsigned, Signed, Float, Big };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
    std::string big;  // digits with their sign, for integers beyond 64 bits

    Found found() const;
    Value to_value() const;
};

// What of a buffered container's own entries is built. The others are checked exactly as if they
// were built (the same messages), then dropped; below a kept entry everything is built unless
// `shallow`.
struct Keep {
    // An object's members whose key answers true; all when null.
    bool (*key)(std::string_view) = nullptr;
    // At most the first so many entries.
    std::size_t entries = std::numeric_limits<std::size_t>::max();
    // A kept container comes without its own entries.
    bool shallow = false;
    // Out: how many entries were dropped.
    std::size_t dropped = 0;
};

class TextReader {
public:
    explicit TextReader(std::string_view text);
    explicit TextReader(std::FILE* file);
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The next byte, or -1 at the end of the input.
    int peek() {
        if (cur_ != end_) return static_cast<unsigned char>(*cur_);
        return refill() ? static_cast<unsigned char>(*cur_) : -1;
    }
    // Consumes the byte that peek() returned.
    void eat() {
        if (*cur_ == '\n') {
            ++line_;
            line_start_ = offset_ + 1;
        }
        ++cur_;
        ++offset_;
    }
    int next() {
        int c = peek();
        if (c >= 0) eat();
        return c;
    }
    // Skips space, tab, line feed and carriage return; answers the next byte or -1.
    int skip_ws();

    Position position() const { return {line_, offset_ - line_start_}; }
    Position peek_position();
    JsonReadError error(std::string message) const {
        return JsonReadError::at(std::move(message), position());
    }
    JsonReadError peek_error(std::string message) {
        return JsonReadError::at(std::move(message), peek_position());
    }

    // A failure to read the file itself; empty while reading goes well.
    const std::string& io_error() const { return io_error_; }

    // After the opening quote: the string's text, escapes decoded, UTF-8 checked.
    ReadResult<void> parse_string(std::string& out);
    // At '-' or a digit.
    ReadResult<Number> parse_number();
    // After the first letter of null, true or false.
    ReadResult<void> parse_ident(std::string_view rest);
    // Checks the syntax of one value and builds nothing; not depth limited.
    ReadResult<void> skip_value();
    // Builds one value. With a depth counter, containers count against it; without, they don't.
    // With `keep`, only some of the value's own entries are built.
    ReadResult<Value> build_value(int* remaining_depth, Origin origin, Keep* keep = nullptr);
    // Checks one value as build_value() would build it, with the same messages, and keeps
    // nothing: one byte per open container. Not depth limited.
    ReadResult<void> check_value();

    // Stepping through containers; the caller keeps `first` per container.
    // At the value after '[' or ',': true when an element follows, false at ']' (not consumed).
    ReadResult<bool> next_element(bool& first);
    // Consumes ']' or fails: "trailing comma", "trailing characters", "EOF while parsing a list".
    ReadResult<void> end_seq();
    // The key of the next member (consumed, quotes and escapes removed) or false at '}'.
    ReadResult<bool> next_key(bool& first, std::string& key);
    ReadResult<void> colon();
    ReadResult<void> end_map();

    // Consumes the rest of the input's white space; anything else is "trailing characters".
    ReadResult<void> end_of_document();

private:
    bool refill();
    // build_value() and check_value(): the value goes to `root`, or nowhere when it is null.
    ReadResult<void> walk(Value* root, int* remaining_depth, Origin origin, Keep* keep);
    ReadResult<void> parse_escape(std::string& out);
    ReadResult<std::uint32_t> hex4();
    ReadResult<void> ignore_string();
    ReadResult<void> ignore_number();

    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::string io_error_;
    std::uint64_t offset_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t line_start_ = 0;
};

}  // namespace json
