#pragma once
// The two places a codec reads from, with one set of operations so that every codec is written
// once: JSON text (positions in messages, document key order, repeated keys refused by the
// record readers) and a value held whole (no positions; a parsed argument's keys come sorted).

#include <string>
#include <vector>

#include "json/error.hpp"
#include "json/text_reader.hpp"
#include "json/value.hpp"

namespace json {

enum class Peek { Null, Bool, Number, String, Array, Object, Other, Eof };

class TextSource {
public:
    static constexpr bool kText = true;

    TextSource(TextReader& reader, bool track_path) : r_(reader), track_(track_path) {}

    // Skips white space and tells what the next value is.
    Peek peek();
    // Consumes the value if it is a scalar and describes it as found where `expected` was wanted.
    JsonReadError invalid_type(std::string_view expected);

    ReadResult<void> null();
    ReadResult<bool> boolean();
    ReadResult<Number> number();
    ReadResult<std::string> string();

    ReadResult<void> begin_seq();
    ReadResult<bool> next_element();
    ReadResult<void> end_seq();
    ReadResult<void> begin_map();
    ReadResult<bool> next_key(std::string& key);
    ReadResult<void> enter_value();  // the colon between a key and its value
    ReadResult<void> end_map();
    ReadResult<void> skip();
    // The next value held whole; `counted` containers count against the depth limit. With
    // `keep`, only some of its own entries are held (see Keep).
    ReadResult<Value> buffer(bool counted, Keep* keep = nullptr);
    // The next value checked as buffer() would hold it, with the same messages, and dropped:
    // a value that would be held only to be ignored costs a byte per open level.
    ReadResult<void> drop() { return r_.check_value(); }

    // Where a failure found by a record reader is placed: after the closing bracket when the
    // reader stopped at one (consumed here), else after the white space that follows.
    void settle();
    JsonReadError here(std::string message) const { return r_.error(std::move(message)); }
    // At the next byte, as syntax errors are placed.
    JsonReadError at_next(std::string message) { return r_.peek_error(std::move(message)); }
    TextReader& reader() { return r_; }
    // A failure from a value read whole gets the position reached when it came back.
    JsonReadError fix(JsonReadError e) const;

    void push_key(std::string_view key) {
        if (track_) chain_.push_back(PathSegment::key(std::string(key)));
    }
    void push_index(std::size_t i) {
        if (track_) chain_.push_back(PathSegment::at(i));
    }
    void pop() {
        if (track_) chain_.pop_back();
    }
    // The innermost level an error passes records the way to it.
    void record(JsonReadError& e) const {
        if (track_ && !e.path_recorded) {
            e.path = chain_;
            e.path_recorded = true;
        }
    }

private:
    TextReader& r_;
    bool track_;
    int remaining_depth_ = kDepthLimit;
    std::vector<bool> first_;
    std::vector<PathSegment> chain_;
};

class ValueSource {
public:
    static constexpr bool kText = false;

    ValueSource(const Value& root, Origin origin) : cur_(&root), origin_(origin) {}
    // A source of a value of the caller's that is read once: what it buffers is moved out, not
    // copied, leaving nulls where they were.
    ValueSource(Value& root, Origin origin, bool consume)
        : cur_(&root), origin_(origin), consume_(consume) {}

    Peek peek() const;
    JsonReadError invalid_type(std::string_view expected) const {
        return JsonReadError::bare(msg::invalid_type(cur_->found(), expected));
    }

    ReadResult<void> null() { return {}; }
    ReadResult<bool> boolean() { return cur_->as_bool(); }
    ReadResult<Number> number() const;
    ReadResult<std::string> string() const { return cur_->as_string(); }

    ReadResult<void> begin_seq();
    ReadResult<bool> next_element();
    // Elements the reader did not take are refused, in the wording of the value's origin.
    ReadResult<void> end_seq();
    ReadResult<void> begin_map();
    ReadResult<bool> next_key(std::string& key);
    ReadResult<void> enter_value() { return {}; }
    ReadResult<void> end_map();
    ReadResult<void> skip() { return {}; }
    ReadResult<Value> buffer(bool) {
        if (consume_) return std::move(const_cast<Value&>(*cur_));
        return *cur_;
    }
    ReadResult<void> drop() { return {}; }

    void settle();
    JsonReadError here(std::string message) const {
        return JsonReadError::bare(std::move(message));
    }
    JsonReadError fix(JsonReadError e) const { return e; }
    void push_key(std::string_view) {}
    void push_index(std::size_t) {}
    void pop() {}
    void record(JsonReadError&) const {}

    const Value& current() const { return *cur_; }

private:
    struct Frame {
        const Value* container;
        std::size_t next;
    };
    const Value* cur_;
    Origin origin_;
    bool consume_ = false;
    std::vector<Frame> frames_;
};

}  // namespace json
