#pragma once
// A TypeScript module of named type declarations, filled while the field tables are walked:
// each record or tagged choice is declared once under its name, in the order first met, and
// its shape (record_types/ts_type.hpp) is kept under the same name.

#include <string>
#include <string_view>
#include <vector>

namespace record_types {

class TsModule {
public:
    // Claims `name` for the type identified by `key`. Answers true when the declaration is new
    // and must be written; false when the type was declared (or is being declared) already.
    // Two different types under one name stop the generator: the module would be ambiguous.
    bool claim(std::string_view name, const void* key);
    // The text of a claimed declaration, written after its nested types were claimed.
    void define(std::string_view name, std::string text);
    // The shape of a claimed declaration, as it stands in the table of shapes.
    void define_shape(std::string_view name, std::string shape);

    // The whole module: the header, then every declaration in the order claimed.
    std::string render(std::string_view header) const;
    // The entries of the table of shapes, `  Name: shape,` a line each, in the order claimed.
    std::string shapes() const;

private:
    struct Declaration {
        std::string name;
        const void* key;
        std::string text;
        std::string shape;
    };
    std::vector<Declaration> declarations_;
};

// "PackSource::Packwiz" as a TypeScript name: "PackSourcePackwiz".
std::string ts_name(std::string_view record_name);

// `text` as the element of an array type: parenthesised when it is a union.
std::string array_of(std::string_view text);

// `s` in double quotes, as a TypeScript text literal (names and keys need no escapes).
std::string ts_literal(std::string_view s);

// A key of an object literal: bare where it is an identifier, else quoted ("key?", "a://b").
std::string shape_key(std::string_view key);

// The shape of `shape` or null; a shape that admits null already stays as it is.
std::string or_null(std::string_view shape);

}  // namespace record_types
