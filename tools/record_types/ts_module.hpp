#pragma once
// A TypeScript module of named type declarations, filled while the field tables are walked:
// each record or tagged choice is declared once under its name, in the order first met.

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

    // The whole module: the header, then every declaration in the order claimed.
    std::string render(std::string_view header) const;

private:
    struct Declaration {
        std::string name;
        const void* key;
        std::string text;
    };
    std::vector<Declaration> declarations_;
};

// "PackSource::Packwiz" as a TypeScript name: "PackSourcePackwiz".
std::string ts_name(std::string_view record_name);

// `text` as the element of an array type: parenthesised when it is a union.
std::string array_of(std::string_view text);

}  // namespace record_types
