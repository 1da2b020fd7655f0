#pragma once
// Reads a text as T with one reader kind and answers what came out: the record in the codec's
// compact form, or the error's full text.

#include <string>
#include <string_view>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"

namespace mossbell::testing {

template <class T>
std::string read_as(std::string_view text, json::ReaderKind kind = json::ReaderKind::File) {
    auto r = json::read_text<T>(text, json::text_options(kind));
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

// The same from a value read whole first, as a several-shape value is read.
template <class T>
std::string read_buffered(std::string_view text) {
    json::TextReader reader(text);
    auto v = reader.build_value(nullptr, json::Origin::Buffered);
    if (!v) return "not JSON: " + v.error().to_string();
    auto r = json::read_value<T>(*v, json::Origin::Buffered);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

struct Case {
    const char* input;
    const char* want;
};

}  // namespace mossbell::testing
