#include "json/sources.hpp"

namespace json {

namespace {

Peek classify(int c) {
    switch (c) {
        case -1:
            return Peek::Eof;
        case 'n':
            return Peek::Null;
        case 't':
        case 'f':
            return Peek::Bool;
        case '"':
            return Peek::String;
        case '[':
            return Peek::Array;
        case '{':
            return Peek::Object;
        default:
            return (c == '-' || (c >= '0' && c <= '9')) ? Peek::Number : Peek::Other;
    }
}

}  // namespace

Peek TextSource::peek() { return classify(r_.skip_ws()); }

JsonReadError TextSource::invalid_type(std::string_view expected) {
    Found found;
    switch (peek()) {
        case Peek::Null:
            r_.eat();
            if (auto r = r_.parse_ident("ull"); !r) return r.error();
            found = Found::null();
            break;
        case Peek::Bool: {
            bool t = r_.peek() == 't';
            r_.eat();
            if (auto r = r_.parse_ident(t ? "rue" : "alse"); !r) return r.error();
            found = Found::of_bool(t);
            break;
        }
        case Peek::Number: {
            auto n = r_.parse_number();
            if (!n) return n.error();
            found = n->found();
            break;
        }
        case Peek::String: {
            r_.eat();
            std::string s;
            if (auto r = r_.parse_string(s); !r) return r.error();
            found = Found::of_string(std::move(s));
            break;
        }
        case Peek::Array:
            found = Found::seq();
            break;
        case Peek::Object:
            found = Found::map();
            break;
        case Peek::Eof:
            return r_.peek_error("EOF while parsing a value");
        case Peek::Other:
            return r_.peek_error("expected value");
    }
    return here(msg::invalid_type(found, expected));
}

ReadResult<void> TextSource::null() {
    r_.eat();
    return r_.parse_ident("ull");
}

ReadResult<bool> TextSource::boolean() {
    bool t = r_.peek() == 't';
    r_.eat();
    if (auto r = r_.parse_ident(t ? "rue" : "alse"); !r) return std::unexpected(r.error());
    return t;
}

ReadResult<Number> TextSource::number() { return r_.parse_number(); }

ReadResult<std::string> TextSource::string() {
    r_.eat();
    std::string s;
    if (auto r = r_.parse_string(s); !r) return std::unexpected(r.error());
    return s;
}

ReadResult<void> TextSource::begin_seq() {
    if (--remaining_depth_ == 0) return std::unexpected(r_.peek_error("recursion limit exceeded"));
    r_.eat();
    first_.push_back(true);
    return {};
}

ReadResult<bool> TextSource::next_element() {
    bool first = first_.back();
    auto r = r_.next_element(first);
    first_.back() = first;
    return r;
}

ReadResult<void> TextSource::end_seq() {
    ++remaining_depth_;
    first_.pop_back();
    return r_.end_seq();
}

ReadResult<void> TextSource::begin_map() {
    if (--remaining_depth_ == 0) return std::unexpected(r_.peek_error("recursion limit exceeded"));
    r_.eat();
    first_.push_back(true);
    return {};
}

ReadResult<bool> TextSource::next_key(std::string& key) {
    bool first = first_.back();
    auto r = r_.next_key(first, key);
    first_.back() = first;
    return r;
}

ReadResult<void> TextSource::enter_value() { return r_.colon(); }

ReadResult<void> TextSource::end_map() {
    ++remaining_depth_;
    first_.pop_back();
    return r_.end_map();
}

ReadResult<void> TextSource::skip() { return r_.skip_value(); }

ReadResult<Value> TextSource::buffer(bool counted, Keep* keep) {
    return r_.build_value(counted ? &remaining_depth_ : nullptr, Origin::Buffered, keep);
}

void TextSource::settle() {
    int c = r_.skip_ws();
    if (c == ']' || c == '}') r_.eat();
}

JsonReadError TextSource::fix(JsonReadError e) const {
    if (!e.has_position()) {
        Position p = r_.position();
        e.line = p.line;
        e.column = p.column;
    }
    return e;
}

Peek ValueSource::peek() const {
    switch (cur_->kind()) {
        case Value::Kind::Null:
            return Peek::Null;
        case Value::Kind::Bool:
            return Peek::Bool;
        case Value::Kind::Unsigned:
        case Value::Kind::Signed:
        case Value::Kind::BigInt:
        case Value::Kind::Float:
            return Peek::Number;
        case Value::Kind::String:
            return Peek::String;
        case Value::Kind::Array:
            return Peek::Array;
        case Value::Kind::Object:
            return Peek::Object;
    }
    return Peek::Other;
}

ReadResult<Number> ValueSource::number() const {
    Number n;
    switch (cur_->kind()) {
        case Value::Kind::Unsigned:
            n.kind = Number::Kind::Unsigned;
            n.u = cur_->as_unsigned();
            break;
        case Value::Kind::Signed:
            n.kind = Number::Kind::Signed;
            n.i = cur_->as_signed();
            break;
        case Value::Kind::BigInt:
            n.kind = Number::Kind::Big;
            n.big = cur_->as_string();
            break;
        default:
            n.kind = Number::Kind::Float;
            n.f = cur_->as_float();
            break;
    }
    return n;
}

ReadResult<void> ValueSource::begin_seq() {
    frames_.push_back({cur_, 0});
    return {};
}

ReadResult<bool> ValueSource::next_element() {
    Frame& f = frames_.back();
    if (f.next >= f.container->items().size()) return false;
    cur_ = &f.container->items()[f.next++];
    return true;
}

ReadResult<void> ValueSource::end_seq() {
    Frame f = frames_.back();
    frames_.pop_back();
    cur_ = f.container;
    std::size_t len = f.container->items().size();
    if (f.next >= len) return {};
    if (origin_ == Origin::Parsed)
        return std::unexpected(here(msg::invalid_length(len, "fewer elements in array")));
    return std::unexpected(here(msg::invalid_length(len, msg::elements_in_sequence(f.next))));
}

ReadResult<void> ValueSource::begin_map() {
    frames_.push_back({cur_, 0});
    return {};
}

ReadResult<bool> ValueSource::next_key(std::string& key) {
    Frame& f = frames_.back();
    if (f.next >= f.container->members().size()) return false;
    const Member& m = f.container->members()[f.next++];
    key = m.key;
    cur_ = &m.value;
    return true;
}

ReadResult<void> ValueSource::end_map() {
    Frame f = frames_.back();
    frames_.pop_back();
    cur_ = f.container;
    return {};
}

void ValueSource::settle() {
    if (frames_.empty()) return;
    cur_ = frames_.back().container;
    frames_.pop_back();
}

}  // namespace json
