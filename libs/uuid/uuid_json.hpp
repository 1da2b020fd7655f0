#pragma once
// A UUID in a record: a JSON string in any standard text form, written in the 36-character
// lower-case form. Expecting text "a formatted UUID string".

#include "json/error.hpp"
#include "json/record.hpp"
#include "uuid/uuid.hpp"

namespace json {
class Writer;
}  // namespace json

template <>
struct json::Codec<uuid::Uuid> {
    static constexpr std::string_view kExpecting = "a formatted UUID string";
    template <class S>
    static ReadResult<void> read(S& src, uuid::Uuid& out);
    static void write(Writer& w, const uuid::Uuid& v);
};
