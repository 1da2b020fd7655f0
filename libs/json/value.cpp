/*
 * Owns the memory behind a JSON value and builds whole values from text. A value is a kind tag and
 * one word; for arrays and objects that word points to a counted block of entries, which append()
 * fills in place and which grows by moving its entries to a bigger block. Copying, comparing and
 * sorting walk the tree with a work list on the heap, while destruction finds its way back up
 * through links kept in the entries themselves. Both parse functions share one guarded path that
 * reads the document, checks its end and then runs the caller's last step on the value.
 */
#include "json/value.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "json/text_reader.hpp"
#include "json/writer.hpp"
#include "ordering/stable_sort.hpp"

namespace json {

namespace {

// The entries of an array or object: this header, then `cap` slots of which `size` are live.
// Eight bytes of header keep a one-element array within the allocator's smallest chunk.
struct Header {
    std::uint32_t size;
    std::uint32_t cap;
};
// The first slot starts right behind the header, at byte 8, so entries may need no stricter
// alignment than 8. A one-element array takes 8 + 16 = 24 bytes.
static_assert(sizeof(Header) == 8);
static_assert(sizeof(Value) == 16);
static_assert(alignof(Value) <= 8 && alignof(Member) <= 8);

template <class T>
T* slots(Header* h) {
    return reinterpret_cast<T*>(h + 1);
}

}  // namespace

// Raw access to a value's block. The block does not record its entry type, so the caller must pick
// it from the value's kind: Member for an object, Value for an array.
struct Blocks {
    static Header* header(const Value& v) { return static_cast<Header*>(v.block_); }

    template <class T>
    static std::span<T> span(const Value& v) {
        Header* h = header(v);
        if (h == nullptr) return {};
        return {slots<T>(h), h->size};
    }

    // Room for at least `want` entries; existing entries move over.
    template <class T>
    static Header* grow(Value& v, std::size_t want) {
        Header* old = header(v);
        std::size_t size = old ? old->size : 0;
        std::size_t cap = old ? old->cap : 0;
        // With enough room nothing moves; past this point every pointer or span into the old block
        // goes stale.
        if (want <= cap) return old;
        constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
        if (want > kMax) throw std::bad_alloc();
        // Capacity doubles from 1 (1, 2, 4, 8), is capped at the 32-bit maximum, and jumps
        // straight to a larger request: cap 2 with want 5 gives 5, not 4.
        std::size_t next = cap == 0 ? 1 : (cap > kMax / 2 ? kMax : cap * 2);
        if (next < want) next = want;
        // Allocated before any entry is moved, so a throw here leaves the value with its old block
        // intact.
        auto* h = static_cast<Header*>(::operator new(sizeof(Header) + next * sizeof(T)));
        h->size = static_cast<std::uint32_t>(size);
        h->cap = static_cast<std::uint32_t>(next);
        if (old != nullptr) {
            T* from = slots<T>(old);
            T* to = slots<T>(h);
            for (std::size_t i = 0; i < size; ++i) {
                new (to + i) T(std::move(from[i]));
                from[i].~T();
            }
            ::operator delete(old);
        }
        v.block_ = h;
        return h;
    }

    // The arguments must not refer into this value's block, since growing frees it; append() meets
    // this by taking its parameters by value.
    template <class T, class... A>
    static T& emplace(Value& v, A&&... args) {
        Header* h = header(v);
        // The sum is taken in size_t, so a block already at the 32-bit maximum asks for one more
        // than that and grow() throws instead of seeing a wrapped 0.
        if (h == nullptr || h->size == h->cap) h = grow<T>(v, (h ? h->size : 0) + std::size_t{1});
        T* at = new (slots<T>(h) + h->size) T(std::forward<A>(args)...);
        // Counted only after construction, so destroy() can never meet a slot that holds no entry.
        ++h->size;
        return *at;
    }

    // The value held by an entry of either kind of block.
    static Value& entry_value(Header* h, bool object, std::uint32_t i) {
        return object ? slots<Member>(h)[i].value : slots<Value>(h)[i];
    }

    // Needs size > 0, as the count is unsigned and would wrap. The slot's memory stays in the
    // block for reuse.
    static void pop_entry(Header* h, bool object) noexcept {
        --h->size;
        if (object) {
            slots<Member>(h)[h->size].~Member();
        } else {
            slots<Value>(h)[h->size].~Value();
        }
    }

    // Destroys a whole block tree without recursion or allocation: depth first from each block's
    // last entry, the entry that leads down holds the way back up meanwhile (its kind says what
    // kind of block the way leads to).
    static void destroy(Header* root, bool root_object) noexcept {
        Header* cur = root;
        bool cur_object = root_object;
        Header* up = nullptr;
        bool up_object = false;
        // For [[1],2]: 2 is popped, then the walk steps down into [1], leaving a link in the outer
        // entry. 1 is popped, the inner block is freed, the link leads back, the outer entry is
        // popped and the outer block is freed.
        for (;;) {
            if (cur->size == 0) {
                ::operator delete(cur);
                if (up == nullptr) return;
                Value& way = entry_value(up, up_object, up->size - 1);
                Header* next_up = static_cast<Header*>(way.block_);
                bool next_up_object = way.kind_ == Value::Kind::Object;
                // The link must be wiped before the entry is popped; otherwise the entry's
                // destructor would take the block above for its own and free it a second time.
                way.kind_ = Value::Kind::Null;
                way.u_ = 0;
                pop_entry(up, up_object);
                cur = up;
                cur_object = up_object;
                up = next_up;
                up_object = next_up_object;
                continue;
            }
            Value& last = entry_value(cur, cur_object, cur->size - 1);
            if (last.container() && last.block_ != nullptr) {
                Header* down = static_cast<Header*>(last.block_);
                bool down_object = last.kind_ == Value::Kind::Object;
                // The child's address is already saved in `down`, so the word is free to hold the
                // link. At the root there is no block above, and the entry becomes a plain null.
                last.block_ = up;
                last.kind_ = up == nullptr ? Value::Kind::Null
                                           : (up_object ? Value::Kind::Object : Value::Kind::Array);
                up = cur;
                up_object = cur_object;
                cur = down;
                cur_object = down_object;
                continue;
            }
            // Only scalars, strings and containers without a block get here, so the entry's
            // destructor does not come back into destroy().
            pop_entry(cur, cur_object);
        }
    }
};

Value::~Value() { release(); }

// The kind decides which union member is live and so what is freed. The value ends as null, which
// makes a second call harmless.
void Value::release() noexcept {
    if (container()) {
        if (block_ != nullptr) Blocks::destroy(Blocks::header(*this), kind_ == Kind::Object);
    } else if (kind_ == Kind::String || kind_ == Kind::BigInt) {
        delete s_;
    }
    kind_ = Kind::Null;
    u_ = 0;
}

// The whole word is taken over, pointer or scalar alike, and the source becomes null so that just
// one value owns the heap data. Entries keep their addresses, because only the pointer to their
// block moves.
Value::Value(Value&& other) noexcept : kind_(other.kind_), u_(other.u_) {
    other.kind_ = Kind::Null;
    other.u_ = 0;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // `other` may live inside this value: detach it before this value's entries go.
        Value taken(std::move(other));
        release();
        kind_ = taken.kind_;
        u_ = taken.u_;
        // Ownership has passed to this value, so `taken` must be null before its destructor runs.
        taken.kind_ = Kind::Null;
        taken.u_ = 0;
    }
    return *this;
}

// The kind must already be Array or Object, since it selects the slot size.
void Value::reserve(std::size_t n) {
    if (kind_ == Kind::Object) {
        Blocks::grow<Member>(*this, n);
    } else {
        Blocks::grow<Value>(*this, n);
    }
}

// Copies a node's own data and makes room for its entries, which wait in `work` to be copied.
void Value::copy_from(const Value& src, void* work_list) {
    auto& work = *static_cast<std::vector<std::pair<const Value*, Value*>>*>(work_list);
    switch (src.kind_) {
        case Kind::String:
        case Kind::BigInt:
            // Allocated before the kind changes: if this throws, the value is still null and its
            // destructor has nothing to delete.
            s_ = new std::string(*src.s_);
            kind_ = src.kind_;
            return;
        case Kind::Array: {
            kind_ = Kind::Array;
            block_ = nullptr;
            auto from = src.items();
            if (from.empty()) return;
            reserve(from.size());
            // The pointers put in `work` stay valid because the room for all entries was reserved
            // first, so no append() in this loop moves the block. Each entry starts as a null
            // placeholder.
            for (const Value& e : from) work.emplace_back(&e, &append(Value()));
            return;
        }
        case Kind::Object: {
            kind_ = Kind::Object;
            block_ = nullptr;
            auto from = src.members();
            if (from.empty()) return;
            reserve(from.size());
            for (const Member& m : from) work.emplace_back(&m.value, &append(m.key, Value()));
            return;
        }
        default:
            kind_ = src.kind_;
            u_ = src.u_;
            return;
    }
}

// Starts as null through the default constructor, because the move assignment at the end releases
// whatever this value holds.
Value::Value(const Value& other) : Value() {
    // Built aside so that a failure midway frees what was copied.
    Value copy;
    std::vector<std::pair<const Value*, Value*>> work;
    copy.copy_from(other, &work);
    // The last node queued is copied first. That does not affect entry order, as each slot was
    // placed in order when its parent was copied.
    while (!work.empty()) {
        auto [src, dst] = work.back();
        work.pop_back();
        dst->copy_from(*src, &work);
    }
    *this = std::move(copy);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before the old content goes, so a failed allocation changes nothing
        // and `other` may be an entry inside this value.
        Value copy(other);
        *this = std::move(copy);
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
    v.s_ = new std::string(std::move(digits));
    v.kind_ = Kind::BigInt;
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
    v.s_ = new std::string(std::move(s));
    v.kind_ = Kind::String;
    return v;
}
Value Value::array() {
    Value v;
    v.kind_ = Kind::Array;
    v.block_ = nullptr;
    return v;
}
Value Value::object() {
    Value v;
    v.kind_ = Kind::Object;
    v.block_ = nullptr;
    return v;
}

// The result is a reference, so other kinds get a static empty string that outlives the call.
const std::string& Value::as_string() const {
    static const std::string none;
    return (kind_ == Kind::String || kind_ == Kind::BigInt) ? *s_ : none;
}

// The kind is checked before the block is read: an object's block holds Members and must not be
// viewed as Values.
std::span<const Value> Value::items() const {
    return kind_ == Kind::Array ? Blocks::span<const Value>(*this) : std::span<const Value>();
}
std::span<Value> Value::items() {
    return kind_ == Kind::Array ? Blocks::span<Value>(*this) : std::span<Value>();
}
std::span<const Member> Value::members() const {
    return kind_ == Kind::Object ? Blocks::span<const Member>(*this) : std::span<const Member>();
}
std::span<Member> Value::members() {
    return kind_ == Kind::Object ? Blocks::span<Member>(*this) : std::span<Member>();
}

Value& Value::append(Value element) {
    // Only null turns into an array. For any other kind the caller must already have an array, as
    // the word is used as a block pointer unchecked.
    if (kind_ == Kind::Null) *this = array();
    return Blocks::emplace<Value>(*this, std::move(element));
}

Value& Value::append(std::string key, Value value) {
    if (kind_ == Kind::Null) *this = object();
    return Blocks::emplace<Member>(*this, std::move(key), std::move(value)).value;
}

// Drops entries from the end and keeps the block with its capacity, even at n = 0. An n at or
// above the size changes nothing.
void Value::truncate(std::size_t n) noexcept {
    if (!container() || block_ == nullptr) return;
    Header* h = Blocks::header(*this);
    while (h->size > n) Blocks::pop_entry(h, kind_ == Kind::Object);
}

const Value* Value::find(std::string_view key) const {
    const Value* found = nullptr;
    // The scan does not stop at the first match, so that the last of several equal keys wins.
    for (const auto& m : members())
        if (m.key == key) found = &m.value;
    return found;
}

Found Value::found() const {
    switch (kind_) {
        case Kind::Null:
            return Found::null();
        case Kind::Bool:
            return Found::of_bool(b_);
        case Kind::Unsigned:
            return Found::of_unsigned(u_);
        case Kind::Signed:
            return Found::of_signed(i_);
        case Kind::BigInt:
            return Found::of_big(*s_);
        case Kind::Float:
            return Found::of_float(f_);
        case Kind::String:
            return Found::of_string(*s_);
        case Kind::Array:
            return Found::seq();
        case Kind::Object:
            return Found::map();
    }
    return {};
}

// Kinds must match exactly, so an unsigned 1 differs from a float 1.0. Member order counts too:
// {"a":1,"b":2} differs from {"b":2,"a":1}.
bool operator==(const Value& a, const Value& b) {
    std::vector<std::pair<const Value*, const Value*>> work{{&a, &b}};
    while (!work.empty()) {
        auto [x, y] = work.back();
        work.pop_back();
        if (x->kind_ != y->kind_) return false;
        switch (x->kind_) {
            case Value::Kind::Null:
                break;
            case Value::Kind::Bool:
                if (x->b_ != y->b_) return false;
                break;
            case Value::Kind::Unsigned:
                if (x->u_ != y->u_) return false;
                break;
            case Value::Kind::Signed:
                if (x->i_ != y->i_) return false;
                break;
            case Value::Kind::Float:
                // Plain double comparison: 0.0 equals -0.0, and a NaN makes even a value and its
                // copy unequal.
                if (x->f_ != y->f_) return false;
                break;
            case Value::Kind::BigInt:
            case Value::Kind::String:
                if (*x->s_ != *y->s_) return false;
                break;
            case Value::Kind::Array: {
                auto xs = x->items();
                auto ys = y->items();
                if (xs.size() != ys.size()) return false;
                for (std::size_t i = 0; i < xs.size(); ++i) work.emplace_back(&xs[i], &ys[i]);
                break;
            }
            case Value::Kind::Object: {
                auto xs = x->members();
                auto ys = y->members();
                // Sizes are compared first because the loop indexes both sides by the same i.
                if (xs.size() != ys.size()) return false;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    if (xs[i].key != ys[i].key) return false;
                    work.emplace_back(&xs[i].value, &ys[i].value);
                }
                break;
            }
        }
    }
    return true;
}

namespace {

// One whole document, read in the origin's way; the caller's work on the value runs inside the
// same guard against running out of memory.
template <class Then>
ReadResult<Value> parse_document(std::string_view text, Origin origin, Then then) {
    TextReader reader(text);
    try {
        // A fresh count for each document; the reader is given its address and counts containers
        // against it.
        int depth = kDepthLimit;
        auto v = reader.build_value(&depth, origin);
        if (!v) return v;
        if (auto end = reader.end_of_document(); !end) return std::unexpected(end.error());
        // Runs only once the whole text has been accepted, so `then` never sees a value with
        // trailing characters behind it.
        then(*v);
        return v;
    } catch (const std::bad_alloc&) {
        // The partly built value was already freed by unwinding; the reader lives outside the try
        // block, so its position can still be reported.
        return std::unexpected(JsonReadError::at(std::string(kOutOfMemory), reader.position()));
    }
}

}  // namespace

ReadResult<Value> parse_value(std::string_view text) {
    return parse_document(text, Origin::Parsed, [](Value&) {});
}

ReadResult<Value> parse_arguments(std::string_view text) {
    return parse_document(text, Origin::Buffered, [](Value& root) {
        // Sorted as parse_value sorts, level by level without recursion; a stable sort keeps a
        // repeated key after the earlier one.
        std::vector<Value*> work{&root};
        while (!work.empty()) {
            Value* at = work.back();
            work.pop_back();
            // items() is empty for anything but an array and members() for anything but an object,
            // so scalars fall through without a check of their own.
            for (Value& item : at->items()) work.push_back(&item);
            auto members = at->members();
            ordering::stable_sort(members,
                                  [](const Member& a, const Member& b) { return a.key < b.key; });
            // Addresses are taken after the sort, which moves members between slots.
            // {"b":1,"a":2,"b":3} becomes a:2, b:1, b:3, and find("b") then answers 3.
            for (Member& m : members) work.push_back(&m.value);
        }
    });
}

const std::string* repeated_key(const Value& object) {
    if (object.kind() != Value::Kind::Object) return nullptr;
    auto members = object.members();
    // Only neighbours are compared, so the keys must be sorted: a, b, b answers b, but b, a, b
    // would answer null. The pointer refers into the object and lasts as long as its entries stay
    // put.
    for (std::size_t i = 1; i < members.size(); ++i)
        if (members[i].key == members[i - 1].key) return &members[i].key;
    return nullptr;
}

std::string to_compact(const Value& v) {
    std::string out;
    Writer w(out, Layout::Compact);
    write_value(w, v);
    return out;
}

}  // namespace json
