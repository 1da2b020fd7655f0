#pragma once
// Tokens and keys kept for the user: in the file (pretty layout) they are written protected for
// the current user; toward the front end (compact layout) as the clear text. Readers take
// either form, so clear values of earlier files are still read and written back protected.

#include <map>
#include <optional>
#include <string>

#include "json/error.hpp"

namespace json {
class Writer;
}

namespace vexora {

struct ProtectedOptionalText {
    template <class S>
    static json::ReadResult<void> read(S& src, std::optional<std::string>& out);
    static void write(json::Writer& w, const std::optional<std::string>& v);
};

struct ProtectedTextMap {
    template <class S>
    static json::ReadResult<void> read(S& src, std::map<std::string, std::string>& out);
    static void write(json::Writer& w, const std::map<std::string, std::string>& v);
};

}  // namespace vexora
