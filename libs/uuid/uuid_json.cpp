/*
 * Reads a UUID from a JSON string and writes it back in canonical form; the reader is a template
 * defined here and instantiated at the end for the two source types.
 */
#include "uuid/uuid_json.hpp"

#include "json/codec.hpp"

namespace json {

template <class S>
ReadResult<void> Codec<uuid::Uuid>::read(S& src, uuid::Uuid& out) {
    if (src.peek() != Peek::String) return std::unexpected(src.invalid_type(kExpecting));
    auto s = src.string();
    if (!s) return std::unexpected(s.error());
    auto parsed = uuid::parse(*s);
    if (!parsed)
        return std::unexpected(
            src.here(msg::invalid_value(Found::of_string(std::move(*s)), kExpecting)));
    // Reached only on success, so a failed read leaves `out` as it was.
    out = *parsed;
    return {};
}

void Codec<uuid::Uuid>::write(Writer& w, const uuid::Uuid& v) { w.string(v.to_string()); }

template ReadResult<void> Codec<uuid::Uuid>::read<TextSource>(TextSource&, uuid::Uuid&);
template ReadResult<void> Codec<uuid::Uuid>::read<ValueSource>(ValueSource&, uuid::Uuid&);

}  // namespace json
