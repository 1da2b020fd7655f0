#pragma once
// Maven coordinates: group:artifact:version[:classifier][@extension], checked once when made,
// and the places a coordinate names in a libraries folder and in a repository.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Writer;
}

namespace mossbell {

// One text and the lengths of its parts. The text holds only ASCII letters, digits and
// `* + - . : @ _`, never two dots in a row and at most one '@'; an explicit "@jar" is never
// stored, so two spellings of the same file have one text.
class Gav {
public:
    // An empty coordinate, only as the place a reader fills; every made one passed the checks.
    Gav() = default;

    const std::string& text() const { return text_; }

    friend bool operator==(const Gav& a, const Gav& b) { return a.text_ == b.text_; }
    friend auto operator<=>(const Gav& a, const Gav& b) { return a.text_ <=> b.text_; }

private:
    friend std::optional<Gav> parse_Gav(std::string text);
    friend std::string_view gav_group(const Gav&);
    friend std::string_view gav_artifact(const Gav&);
    friend std::string_view gav_version(const Gav&);
    friend std::optional<std::string_view> gav_classifier(const Gav&);
    friend std::string_view gav_extension(const Gav&);

    std::string text_;
    std::uint16_t group_ = 0;
    std::uint16_t artifact_ = 0;
    std::uint16_t version_ = 0;
    std::uint16_t classifier_ = 0;  // 0: none
    std::uint16_t extension_ = 0;   // 0: "jar"
};

// The coordinate a text spells, or nothing; says nothing about which rule failed. Takes over
// the text's storage.
std::optional<Gav> parse_Gav(std::string text);

// group:artifact:version, then ":classifier" and "@extension" when given (an extension "jar"
// is left out). Nothing when the text fails parse_Gav or when a part holds ':' or '@' and so
// would not read back as the same part.
std::optional<Gav> gav_new(std::string_view group, std::string_view artifact,
                           std::string_view version,
                           std::optional<std::string_view> classifier = std::nullopt,
                           std::optional<std::string_view> extension = std::nullopt);

// The same coordinate with another classifier, the extension kept.
std::optional<Gav> gav_with_classifier(const Gav& gav, std::string_view classifier);

std::string_view gav_group(const Gav& gav);
std::string_view gav_artifact(const Gav& gav);
std::string_view gav_version(const Gav& gav);
std::optional<std::string_view> gav_classifier(const Gav& gav);
std::string_view gav_extension(const Gav& gav);  // "jar" when the text has none

// group pieces / artifact / version / artifact-version[-classifier].extension, relative to a
// libraries folder.
std::filesystem::path gav_repository_path(const Gav& gav);
// The same components joined by '/', relative to a repository's base address.
std::string gav_url_path(const Gav& gav);
// The file's address in the repository at `base`: a '/' is put between them when `base` does
// not end with one.
std::string gav_repository_url(std::string_view base, const Gav& gav);

// Gav("group:artifact:version"), as installer errors show a coordinate.
std::string gav_debug(const Gav& gav);

}  // namespace mossbell

// A JSON string: "a string gav (...)" is what anything else is refused against.
template <>
struct json::Codec<mossbell::Gav> {
    template <class S>
    static ReadResult<void> read(S& src, mossbell::Gav& out);
    static void write(Writer& w, const mossbell::Gav& v);
};
