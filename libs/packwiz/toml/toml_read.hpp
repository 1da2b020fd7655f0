#pragma once
// Reading a whole TOML text as a record declared in a json::Record field table:
//   auto pack = packwiz::read_toml<Pack>(text);
// The document is parsed by toml++ (duplicate keys and tables are syntax errors), then read by
// the record codec's engine through TomlSource. Failures carry the message, the position of
// the offending value and its line (TomlError::display()).

#include <expected>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "json/codec.hpp"
#include "packwiz/toml/toml_error.hpp"
#include "packwiz/toml/toml_source.hpp"

namespace packwiz {

// A parsed TOML document; `root` is its toml++ table.
struct TomlDocument {
    std::shared_ptr<const void> root;
};

// Syntax errors: toml++'s description at its position.
std::expected<TomlDocument, TomlError> parse_toml_document(std::string_view text);

// A record reader's error, with the line of `text` it points at.
TomlError toml_error(std::string_view text, const json::JsonReadError& error);

template <class T, class C = json::Codec<T>>
std::expected<T, TomlError> read_toml(std::string_view text) {
    try {
        auto doc = parse_toml_document(text);
        if (!doc) return std::unexpected(std::move(doc.error()));
        TomlSource src(doc->root.get());
        T out{};
        if (auto r = C::read(src, out); !r) return std::unexpected(toml_error(text, r.error()));
        return out;
    } catch (const std::bad_alloc&) {
        return std::unexpected(TomlError::bare(std::string(json::kOutOfMemory)));
    }
}

}  // namespace packwiz
