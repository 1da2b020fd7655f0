/*
 * Reads and writes the two untagged launch argument types, whose JSON kind alone tells which
 * alternative is meant. Each `read` buffers the value, picks the alternative by its kind and sets
 * `out` only once that alternative has been accepted. Each `write` puts out the bare form of the
 * alternative held, with nothing to mark which one it is.
 */
#include "mossbell/moj_records/arguments.hpp"

#include "json/codec.hpp"

namespace json {

template <class S>
ReadResult<void> Codec<mossbell::SingleOrVec>::read(S& src, mossbell::SingleOrVec& out) {
    auto whole = src.buffer(true);
    if (!whole) return std::unexpected(whole.error());
    if (whole->kind() == Value::Kind::String) {
        out.value = whole->as_string();
        return {};
    }
    if (whole->kind() == Value::Kind::Array) {
        std::vector<std::string> list;
        bool strings = true;
        for (const auto& item : whole->items()) {
            // Once false the flag stays false. In `["a", 1, "b"]` the 1 clears it, "b" is not
            // collected and the value ends in the error below. An empty array passes as an empty
            // list.
            strings = strings && item.kind() == Value::Kind::String;
            if (strings) list.push_back(item.as_string());
        }
        if (strings) {
            out.value = std::move(list);
            return {};
        }
    }
    return std::unexpected(src.here("data did not match any variant of untagged enum SingleOrVec"));
}

void Codec<mossbell::SingleOrVec>::write(Writer& w, const mossbell::SingleOrVec& v) {
    // A list of one is still written as an array, so it reads back as the same alternative.
    if (const auto* one = std::get_if<std::string>(&v.value)) {
        w.string(*one);
    } else {
        Codec<std::vector<std::string>>::write(w, std::get<std::vector<std::string>>(v.value));
    }
}

template <class S>
ReadResult<void> Codec<mossbell::VersionArgument>::read(S& src, mossbell::VersionArgument& out) {
    // Counted: the element's own levels stand within the document's nesting limit.
    auto whole = src.buffer(true);
    if (!whole) return std::unexpected(whole.error());
    if (whole->kind() == Value::Kind::String) {
        out.value = whole->as_string();
        return {};
    }
    // Parses from the buffered value, as the source has already moved past it. The detailed error,
    // such as a missing `value` key, is replaced by the fixed text.
    auto conditional = read_value<mossbell::VersionConditionalArgument>(*whole, Origin::Buffered);
    if (!conditional)
        return std::unexpected(
            src.here("data did not match any variant of untagged enum VersionArgument"));
    out.value = std::move(*conditional);
    return {};
}

void Codec<mossbell::VersionArgument>::write(Writer& w, const mossbell::VersionArgument& v) {
    if (const auto* plain = std::get_if<std::string>(&v.value)) {
        w.string(*plain);
    } else {
        Codec<mossbell::VersionConditionalArgument>::write(
            w, std::get<mossbell::VersionConditionalArgument>(v.value));
    }
}

// The `read` bodies are visible only here, so each source type needs its instantiation listed;
// another source type would fail to link without one.
template ReadResult<void> Codec<mossbell::SingleOrVec>::read(TextSource&, mossbell::SingleOrVec&);
template ReadResult<void> Codec<mossbell::SingleOrVec>::read(ValueSource&, mossbell::SingleOrVec&);
template ReadResult<void> Codec<mossbell::VersionArgument>::read(TextSource&,
                                                                 mossbell::VersionArgument&);
template ReadResult<void> Codec<mossbell::VersionArgument>::read(ValueSource&,
                                                                 mossbell::VersionArgument&);

}  // namespace json
