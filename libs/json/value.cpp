#include "json/value.hpp"

#include <utility>

#include "json/text_reader.hpp"
#include "json/writer.hpp"

namespace json {

namespace {

// Copies a node's own data and sizes its child vectors; the children are filled by the caller.
void copy_shallow(Value& dst, const Value& src, std::vector<std::pair<const Value*, Value*>>& work) {
    dst.items().resize(src.items().size());
    for (std::size_t i = 0; i < src.items().size(); ++i) work.emplace_back(&src.items()[i], &dst.items()[i]);
    dst.members().resize(src.members().size());
    for (std::size_t i = 0; i < src.members().size(); ++i) {
        dst.members()[i].key = src.members()[i].key;
        work.emplace_back(&src.members()[i].value, &dst.members()[i].value);
    }
}

}  // namespace

Value::~Value() { release_children(); }

void Value::release_children() noexcept {
    if (items_.empty() && members_.empty()) return;
    std::vector<Value> pending;
    auto take = [&pending](Value& v) {
        for (auto& c : v.items_) pending.push_back(std::move(c));
        v.items_.clear();
        for (auto& m : v.members_) pending.push_back(std::move(m.value));
        v.members_.clear();
    };
    take(*this);
    while (!pending.empty()) {
        Value v = std::move(pending.back());
        pending.pop_back();
        take(v);
    }
}

Value::Value(const Value& other)
    : kind_(other.kind_), b_(other.b_), u_(other.u_), i_(other.i_), f_(other.f_), s_(other.s_) {
    std::vector<std::pair<const Value*, Value*>> work;
    copy_shallow(*this, other, work);
    while (!work.empty()) {
        auto [src, dst] = work.back();
        work.pop_back();
        dst->kind_ = src->kind_;
        dst->b_ = src->b_;
        dst->u_ = src->u_;
        dst->i_ = src->i_;
        dst->f_ = src->f_;
        dst->s_ = src->s_;
        copy_shallow(*dst, *src, work);
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value::Value(Value&& other) noexcept
    : kind_(other.kind_),
      b_(other.b_),
      u_(other.u_),
      i_(other.i_),
      f_(other.f_),
      s_(std::move(other.s_)),
      items_(std::move(other.items_)),
      members_(std::move(other.members_)) {
    other.kind_ = Kind::Null;
    other.items_.clear();
    other.members_.clear();
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        release_children();
        kind_ = other.kind_;
        b_ = other.b_;
        u_ = other.u_;
        i_ = other.i_;
        f_ = other.f_;
        s_ = std::move(other.s_);
        items_ = std::move(other.items_);
        members_ = std::move(other.members_);
        other.kind_ = Kind::Null;
        other.items_.clear();
        other.members_.clear();
    }
    return *this;
}

Value Value::of_bool(bool b) {
    Value v;
    v.kind_ = Kind::Bool;
    v.b_ = b;
    return v;
}
Value Value::of_unsigned(std::uint64_t u) {
    Value v;
    v.kind_ = Kind::Unsigned;
    v.u_ = u;
    return v;
}
Value Value::of_signed(std::int64_t i) {
    Value v;
    v.kind_ = Kind::Signed;
    v.i_ = i;
    return v;
}
Value Value::of_big(std::string digits) {
    Value v;
    v.kind_ = Kind::BigInt;
    v.s_ = std::move(digits);
    return v;
}
Value Value::of_float(double f) {
    Value v;
    v.kind_ = Kind::Float;
    v.f_ = f;
    return v;
}
Value Value::of_string(std::string s) {
    Value v;
    v.kind_ = Kind::String;
    v.s_ = std::move(s);
    return v;
}
Value Value::array() {
    Value v;
    v.kind_ = Kind::Array;
    return v;
}
Value Value::object() {
    Value v;
    v.kind_ = Kind::Object;
    return v;
}

const Value* Value::find(std::string_view key) const {
    const Value* found = nullptr;
    for (const auto& m : members_)
        if (m.key == key) found = &m.value;
    return found;
}

Found Value::found() const {
    switch (kind_) {
        case Kind::Null: return Found::null();
        case Kind::Bool: return Found::of_bool(b_);
        case Kind::Unsigned: return Found::of_unsigned(u_);
        case Kind::Signed: return Found::of_signed(i_);
        case Kind::BigInt: return Found::of_big(s_);
        case Kind::Float: return Found::of_float(f_);
        case Kind::String: return Found::of_string(s_);
        case Kind::Array: return Found::seq();
        case Kind::Object: return Found::map();
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Value::Kind::Null: return true;
        case Value::Kind::Bool: return a.b_ == b.b_;
        case Value::Kind::Unsigned: return a.u_ == b.u_;
        case Value::Kind::Signed: return a.i_ == b.i_;
        case Value::Kind::Float: return a.f_ == b.f_;
        case Value::Kind::BigInt:
        case Value::Kind::String: return a.s_ == b.s_;
        case Value::Kind::Array: return a.items_ == b.items_;
        case Value::Kind::Object: return a.members_ == b.members_;
    }
    return false;
}

ReadResult<Value> parse_value(std::string_view text) {
    TextReader reader(text);
    int depth = kDepthLimit;
    auto v = reader.build_value(&depth, Origin::Parsed);
    if (!v) return v;
    if (auto end = reader.end_of_document(); !end) return std::unexpected(end.error());
    return v;
}

std::string to_compact(const Value& v) {
    std::string out;
    Writer w(out, Layout::Compact);
    write_value(w, v);
    return out;
}

}  // namespace json
