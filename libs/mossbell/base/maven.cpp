/*
 * Parses, builds and prints coordinates of the form
 * group:artifact:version[:classifier][@extension]. A Gav holds one text and the lengths of its
 * parts, and the accessors cut views out of that text by adding up lengths and separators, so text
 * and lengths must change together. parse_Gav sets both; gav_new joins separate parts into a text
 * and hands it to parse_Gav, as the JSON reader does with the string it reads. The file path and
 * the URL are both made from path_components and so share one layout.
 */
#include "mossbell/base/maven.hpp"

#include <vector>

#include "json/codec.hpp"
#include "mossbell/base/error.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

// Part lengths are stored in 16 bits; this limit on the whole text keeps the narrowing casts in
// parse_Gav lossless.
constexpr std::size_t kMaxText = 65535;

bool allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '+' || c == '-' || c == '.' || c == ':' || c == '@' || c == '_';
}

bool valid_characters(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!allowed(s[i])) return false;
        // Since '/' and '\\' are not allowed characters either, no path component can be ".." or
        // bring a folder separator of its own.
        if (s[i] == '.' && i > 0 && s[i - 1] == '.') return false;
    }
    return true;
}

// A part of the text; empty for the parts of a default coordinate, which has no text.
std::string_view part(const std::string& text, std::size_t pos, std::size_t len) {
    // substr throws when pos lies past the end, and for an empty text gav_artifact already asks
    // for position 1.
    return pos <= text.size() ? std::string_view(text).substr(pos, len) : std::string_view();
}

// The file name and the folders above it, in order.
std::vector<std::string> path_components(const Gav& gav) {
    // For org.example:lib:1.0:all the result is org, example, lib, 1.0 and lib-1.0-all.jar.
    std::vector<std::string> out;
    std::string_view group = gav_group(gav);
    for (std::size_t start = 0;;) {
        std::size_t dot = group.find('.', start);
        // For the last piece dot is npos, and the huge count that results is cut by substr to what
        // is left.
        out.emplace_back(group.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    out.emplace_back(gav_artifact(gav));
    out.emplace_back(gav_version(gav));
    std::string file(gav_artifact(gav));
    file += '-';
    file += gav_version(gav);
    if (auto c = gav_classifier(gav)) {
        file += '-';
        file += *c;
    }
    file += '.';
    file += gav_extension(gav);
    out.push_back(std::move(file));
    return out;
}

}  // namespace

std::optional<Gav> parse_Gav(std::string text) {
    if (text.size() > kMaxText || !valid_characters(text)) return std::nullopt;
    std::size_t at = text.find('@');
    std::size_t body_end = text.size();
    std::size_t extension = 0;
    if (at != std::string::npos) {
        std::string_view ext = std::string_view(text).substr(at + 1);
        if (ext.empty() || ext.find('@') != std::string_view::npos) return std::nullopt;
        body_end = at;
        if (ext == "jar") {
            // The default extension is dropped from the text and keeps length 0, so a:b:1@jar and
            // a:b:1 end up with the same text.
            text.resize(at);
        } else {
            extension = ext.size();
        }
    }
    std::string_view body = std::string_view(text).substr(0, body_end);
    std::size_t parts[4] = {};
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        std::size_t colon = body.find(':', start);
        // Checked before the store, so a fifth part ends the parse instead of writing past the
        // array.
        if (count == 4) return std::nullopt;
        parts[count++] = (colon == std::string_view::npos ? body.size() : colon) - start;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // Length 0 stands for "no classifier", so an empty one after a third colon is refused rather
    // than taken as absent.
    if (count < 3 || parts[0] == 0 || parts[1] == 0 || parts[2] == 0 ||
        (count == 4 && parts[3] == 0))
        return std::nullopt;
    // For org.ex:lib:1.0@zip the lengths are 6, 3, 3, 0 and 3.
    Gav gav;
    gav.group_ = static_cast<std::uint16_t>(parts[0]);
    gav.artifact_ = static_cast<std::uint16_t>(parts[1]);
    gav.version_ = static_cast<std::uint16_t>(parts[2]);
    gav.classifier_ = static_cast<std::uint16_t>(count == 4 ? parts[3] : 0);
    gav.extension_ = static_cast<std::uint16_t>(extension);
    gav.text_ = std::move(text);
    return gav;
}

std::optional<Gav> gav_new(std::string_view group, std::string_view artifact,
                           std::string_view version, std::optional<std::string_view> classifier,
                           std::optional<std::string_view> extension) {
    std::string text(group);
    text += ':';
    text += artifact;
    text += ':';
    text += version;
    if (classifier) {
        if (classifier->empty()) return std::nullopt;
        text += ':';
        text += *classifier;
    }
    if (extension) {
        if (extension->empty()) return std::nullopt;
        if (*extension != "jar") {
            text += '@';
            text += *extension;
        }
    }
    auto gav = parse_Gav(std::move(text));
    // A part that itself holds ':' or '@' moves the borders: group a:b, artifact c and version 1
    // join to a:b:c:1, which parses as group a, artifact b, version c, classifier 1. Comparing
    // what was parsed with what was asked for catches this.
    if (!gav || gav_group(*gav) != group || gav_artifact(*gav) != artifact ||
        gav_version(*gav) != version || gav_classifier(*gav) != classifier ||
        (extension && gav_extension(*gav) != *extension))
        return std::nullopt;
    return gav;
}

std::optional<Gav> gav_with_classifier(const Gav& gav, std::string_view classifier) {
    return gav_new(gav_group(gav), gav_artifact(gav), gav_version(gav), classifier,
                   gav_extension(gav));
}

std::string_view gav_group(const Gav& gav) { return part(gav.text_, 0, gav.group_); }

std::string_view gav_artifact(const Gav& gav) {
    return part(gav.text_, gav.group_ + 1u, gav.artifact_);
}

std::string_view gav_version(const Gav& gav) {
    // Two colons come before the version: in org.ex:lib:1.0 it starts at 6 + 3 + 2 = 11.
    return part(gav.text_, gav.group_ + gav.artifact_ + 2u, gav.version_);
}

std::optional<std::string_view> gav_classifier(const Gav& gav) {
    if (gav.classifier_ == 0) return std::nullopt;
    return part(gav.text_, gav.group_ + gav.artifact_ + gav.version_ + 3u, gav.classifier_);
}

std::string_view gav_extension(const Gav& gav) {
    if (gav.extension_ == 0) return "jar";
    // Counted from the end, so the offset is the same with or without a classifier.
    return part(gav.text_, gav.text_.size() - gav.extension_, gav.extension_);
}

std::filesystem::path gav_repository_path(const Gav& gav) {
    std::filesystem::path out;
    for (const auto& c : path_components(gav)) out /= platform::path_from_text(c);
    return out;
}

std::string gav_url_path(const Gav& gav) {
    std::string out;
    for (const auto& c : path_components(gav)) {
        if (!out.empty()) out += '/';
        out += c;
    }
    return out;
}

std::string gav_repository_url(std::string_view base, const Gav& gav) {
    std::string out(base);
    // A base with or without its closing '/' gives the same URL; an empty base gives one that
    // starts with '/'.
    if (out.empty() || out.back() != '/') out += '/';
    return out + gav_url_path(gav);
}

std::string gav_debug(const Gav& gav) { return "Gav(" + debug_quoted(gav.text()) + ")"; }

}  // namespace mossbell

namespace json {

template <class S>
ReadResult<void> Codec<mossbell::Gav>::read(S& src, mossbell::Gav& out) {
    if (src.peek() != Peek::String)
        return std::unexpected(
            src.invalid_type("a string gav (group:artifact:version[:classifier][@extension])"));
    auto s = src.string();
    if (!s) return std::unexpected(s.error());
    auto gav = mossbell::parse_Gav(std::move(*s));
    if (!gav)
        return std::unexpected(
            src.here("invalid string gav (group:artifact:version[:classifier][@extension])"));
    // Assigned only once the whole text has parsed, so a failed read leaves out as it was.
    out = std::move(*gav);
    return {};
}

void Codec<mossbell::Gav>::write(Writer& w, const mossbell::Gav& v) { w.string(v.text()); }

// The body of read is visible only in this file, so each source type it is used with needs an
// instantiation here.
template ReadResult<void> Codec<mossbell::Gav>::read(TextSource&, mossbell::Gav&);
template ReadResult<void> Codec<mossbell::Gav>::read(ValueSource&, mossbell::Gav&);

}  // namespace json
