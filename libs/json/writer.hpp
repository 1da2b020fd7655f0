#pragma once
// The streaming JSON writer behind every record writer: pretty (two spaces per level, no final
// line break) for files, compact for the front end. Writing cannot fail except through its sink.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace json {

class Value;

enum class Layout { Pretty, Compact };

class Writer {
public:
    Writer(std::string& out, Layout layout) : out_(&out), layout_(layout) {}
    // Writes through an 8 KiB buffer; call finish() to flush and learn of a failed write.
    Writer(std::FILE* file, Layout layout) : file_(file), layout_(layout) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer();

    Layout layout() const { return layout_; }

    void begin_object();
    void key(std::string_view k);
    void end_object();
    void begin_array();
    void end_array();

    void null();
    void boolean(bool b);
    void integer(std::uint64_t u);
    void signed_integer(std::int64_t i);
    void string(std::string_view s);
    void number_text(std::string_view text);  // an already formatted number

    std::error_code finish();

private:
    struct Frame {
        bool object;
        std::size_t count;
    };
    void before_value();
    void put(std::string_view s);
    void put(char c);
    void indent();
    void flush_file();

    std::string* out_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::error_code error_;
    Layout layout_;
    std::vector<Frame> frames_;
    bool after_key_ = false;
};

void write_escaped(std::string& out, std::string_view s);
void write_value(Writer& w, const Value& v);

}  // namespace json
