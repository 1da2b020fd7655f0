/*
 * Walks a parsed toml++ tree for the record reader by moving one current node, cur_, and keeping a
 * stack of frames for the containers it is inside. The begin_ methods push a frame, next_element()
 * and next_key() move cur_ to a child, and the end_ methods or settle() pop the frame and put cur_
 * back on the container. The scalar readers, buffer() and the error makers look at cur_ without
 * moving it. The source owns none of the nodes, so the tree has to outlive it.
 */
#include "packwiz/toml/toml_source.hpp"

#include <toml++/toml.h>

#include <algorithm>

#include "ordering/stable_sort.hpp"

namespace packwiz {

namespace {

const toml::node& node_at(const void* p) { return *static_cast<const toml::node*>(p); }

json::Found found_of(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::string:
            return json::Found::of_string(std::string(n.as_string()->get()));
        case toml::node_type::integer: {
            std::int64_t v = n.as_integer()->get();
            return v < 0 ? json::Found::of_signed(v)
                         : json::Found::of_unsigned(static_cast<std::uint64_t>(v));
        }
        case toml::node_type::floating_point:
            return json::Found::of_float(n.as_floating_point()->get());
        case toml::node_type::boolean:
            return json::Found::of_bool(n.as_boolean()->get());
        case toml::node_type::array:
            return json::Found::seq();
        default:
            return json::Found::map();  // tables and date-times
    }
}

// A table's keys as they stand in the text; toml++ keeps them sorted.
template <class Entry>
std::vector<Entry> in_document_order(const toml::table& table) {
    struct Placed {
        toml::source_position at;
        Entry entry;
    };
    std::vector<Placed> placed;
    placed.reserve(table.size());
    for (const auto& [key, value] : table)
        placed.push_back({key.source().begin, Entry{key.str(), &value}});
    ordering::stable_sort(placed, [](const Placed& a, const Placed& b) {
        return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
    });
    std::vector<Entry> out;
    out.reserve(placed.size());
    for (auto& p : placed) out.push_back(p.entry);
    return out;
}

json::Value to_value(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::string:
            return json::Value::of_string(std::string(n.as_string()->get()));
        case toml::node_type::integer: {
            // Numbers from zero up are held as unsigned and the others as signed, so 7 is unsigned
            // and -7 signed; found_of() and number() split at the same point.
            std::int64_t v = n.as_integer()->get();
            return v < 0 ? json::Value::of_signed(v)
                         : json::Value::of_unsigned(static_cast<std::uint64_t>(v));
        }
        case toml::node_type::floating_point:
            return json::Value::of_float(n.as_floating_point()->get());
        case toml::node_type::boolean:
            return json::Value::of_bool(n.as_boolean()->get());
        case toml::node_type::array: {
            json::Value out = json::Value::array();
            for (const auto& item : *n.as_array()) out.append(to_value(item));
            return out;
        }
        case toml::node_type::table: {
            struct Entry {
                std::string_view key;
                const toml::node* node;
            };
            json::Value out = json::Value::object();
            for (const auto& e : in_document_order<Entry>(*n.as_table()))
                out.append(std::string(e.key), to_value(*e.node));
            return out;
        }
        default:
            return json::Value::object();  // date-times read as maps without keys
    }
}

}  // namespace

json::Peek TomlSource::peek() const {
    const toml::node& n = node_at(cur_);
    switch (n.type()) {
        case toml::node_type::string:
            return json::Peek::String;
        case toml::node_type::integer:
        case toml::node_type::floating_point:
            return json::Peek::Number;
        case toml::node_type::boolean:
            return json::Peek::Bool;
        case toml::node_type::array:
            return json::Peek::Array;
        case toml::node_type::table:
        case toml::node_type::date:
        case toml::node_type::time:
        case toml::node_type::date_time:
            return json::Peek::Object;
        default:
            return json::Peek::Other;
    }
}

json::JsonReadError TomlSource::invalid_type(std::string_view expected) const {
    return here(json::msg::invalid_type(found_of(node_at(cur_)), expected));
}

// Valid only after peek() gave Bool: as_boolean() is null for a node of another type, and nothing
// here checks it. number() and string() rely on peek() in the same way.
json::ReadResult<bool> TomlSource::boolean() const { return node_at(cur_).as_boolean()->get(); }

json::ReadResult<json::Number> TomlSource::number() const {
    const toml::node& n = node_at(cur_);
    json::Number out;
    if (const auto* i = n.as_integer()) {
        std::int64_t v = i->get();
        if (v < 0) {
            out.kind = json::Number::Kind::Signed;
            out.i = v;
        } else {
            out.kind = json::Number::Kind::Unsigned;
            out.u = static_cast<std::uint64_t>(v);
        }
    } else {
        out.kind = json::Number::Kind::Float;
        out.f = n.as_floating_point()->get();
    }
    return out;
}

json::ReadResult<std::string> TomlSource::string() const {
    return std::string(node_at(cur_).as_string()->get());
}

json::ReadResult<void> TomlSource::begin_seq() {
    const toml::array& a = *node_at(cur_).as_array();
    frames_.push_back(Frame{cur_, {}, a.size(), 0});
    return {};
}

json::ReadResult<bool> TomlSource::next_element() {
    Frame& f = frames_.back();
    if (f.next >= f.size) {
        // Back on the array, so that an error raised after the last element is placed at the array
        // and not at that element.
        cur_ = f.container;
        return false;
    }
    cur_ = node_at(f.container).as_array()->get(f.next++);
    return true;
}

json::ReadResult<void> TomlSource::end_seq() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    // here() reads cur_, so it has to be back on the array before the check below. If the reader
    // took 2 of 3 elements, next is 2 and size is 3: an untagged read fails, an ordinary one
    // succeeds.
    cur_ = f.container;
    // A held value refuses what its reader left; a TOML array form ignores it.
    if (untagged_ && f.next < f.size)
        return std::unexpected(
            here(json::msg::invalid_length(f.size, json::msg::elements_in_sequence(f.next))));
    return {};
}

json::ReadResult<void> TomlSource::begin_map() {
    const toml::node& n = node_at(cur_);
    Frame f{cur_, {}, 0, 0};
    if (const auto* t = n.as_table()) f.entries = in_document_order<Entry>(*t);
    f.size = f.entries.size();  // a date-time: no keys
    frames_.push_back(std::move(f));
    return {};
}

json::ReadResult<bool> TomlSource::next_key(std::string& key) {
    Frame& f = frames_.back();
    if (f.next >= f.size) {
        cur_ = f.container;
        return false;
    }
    const Entry& e = f.entries[f.next++];
    key.assign(e.key);
    // cur_ lands on the value together with the key, which is why enter_value() and skip() have
    // nothing to do: an unread value is passed over when the next call takes the following entry.
    cur_ = e.node;
    return true;
}

json::ReadResult<void> TomlSource::end_map() {
    cur_ = frames_.back().container;
    frames_.pop_back();
    return {};
}

// Both arguments are ignored and cur_ stays put, so the value can still be read normally
// afterwards.
json::ReadResult<json::Value> TomlSource::buffer(bool, json::Keep*) {
    return to_value(node_at(cur_));
}

// Leaves one container without end_seq()'s length check, so that a following here() names that
// container. Outside any container it does nothing.
void TomlSource::settle() {
    if (frames_.empty()) return;
    cur_ = frames_.back().container;
    frames_.pop_back();
}

json::JsonReadError TomlSource::here(std::string message) const {
    auto at = node_at(cur_).source().begin;
    if (at.line == 0) return json::JsonReadError::bare(std::move(message));
    return json::JsonReadError::at(std::move(message), json::Position{at.line, at.column});
}

}  // namespace packwiz
