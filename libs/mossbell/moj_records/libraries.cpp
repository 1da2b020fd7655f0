/*
 * Converts file-system paths to and from JSON strings through the platform's path text helpers.
 */
#include "mossbell/moj_records/libraries.hpp"

#include "json/codec.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

template <class S>
json::ReadResult<void> PathString::read(S& src, std::filesystem::path& out) {
    // Checked first so that a number or null is reported as a wrong type where a "path string" was
    // expected.
    if (src.peek() != json::Peek::String) return std::unexpected(src.invalid_type("path string"));
    auto s = src.string();
    if (!s) return std::unexpected(s.error());
    out = platform::path_from_text(*s);
    return {};
}

void PathString::write(json::Writer& w, const std::filesystem::path& v) {
    w.string(platform::path_text(v));
}

// The template body is visible only here, so both source types are instantiated by name.
template json::ReadResult<void> PathString::read(json::TextSource&, std::filesystem::path&);
template json::ReadResult<void> PathString::read(json::ValueSource&, std::filesystem::path&);

}  // namespace mossbell
