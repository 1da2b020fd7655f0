/*
 * Builds the pack errors that carry more than a plain text and turns each kind into the sentence
 * shown to the user. The factories fill only the fields their kind uses, and message() later picks
 * fields by kind, so a change to one side needs the matching change on the other. A file-system
 * path is made displayable when the error is built, so path() and message() show the same text.
 */
#include "modplatform/error/pack_error.hpp"

#include <fmt/format.h>

#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"

namespace modplatform {

namespace {

// Bytes that are not UTF-8 become U+FFFD, so the text can travel as JSON.
std::string display_path(const std::filesystem::path& path) {
    const std::string raw = platform::path_text(path);
    if (utf8::is_well_formed(raw)) return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        // The well-formed sequence at i, else one replacement character for the byte.
        const utf8::Sequence sequence = utf8::sequence_at(raw, i);
        // The bytes 61 FF 62 come out as "a", U+FFFD, "b": a bad byte advances the index by one
        // only, so a valid sequence right after it is still kept.
        if (sequence.well_formed) {
            out.append(raw, i, sequence.length);
            i += sequence.length;
        } else {
            out += utf8::kReplacement;
            ++i;
        }
    }
    return out;
}

}  // namespace

PackwizError PackwizError::parse(std::string path, std::string error) {
    PackwizError e(Kind::Parse, std::move(error));
    e.path_ = std::move(path);
    return e;
}

PackwizError PackwizError::hash_mismatch(std::string path, std::string expected, std::string got) {
    PackwizError e(Kind::HashMismatch, {});
    e.path_ = std::move(path);
    e.expected_ = std::move(expected);
    e.got_ = std::move(got);
    return e;
}

PackwizError PackwizError::io(const std::filesystem::path& path, std::error_code code) {
    // The system's text and number are joined here, so text() already holds both and message()
    // adds only the path.
    PackwizError e(Kind::Io, fmt::format("{} (os error {})", code.message(), code.value()));
    e.path_ = display_path(path);
    return e;
}

std::string PackwizError::message() const {
    switch (kind_) {
        case Kind::Network:
            return "network error: " + text_;
        case Kind::Parse:
            return fmt::format("failed to parse {}: {}", path_, text_);
        case Kind::HashMismatch:
            return fmt::format("hash mismatch for {}: expected {}, got {}", path_, expected_, got_);
        case Kind::UnsupportedMode:
            return fmt::format(
                "unsupported download mode '{}' — only Modrinth and direct URLs are supported",
                text_);
        case Kind::Io:
            return fmt::format("i/o error on {}: {}", path_, text_);
        case Kind::Cancelled:
            return "the operation was cancelled";
        case Kind::Other:
            return text_;
    }
    // Reached only when kind_ holds none of the listed values. With no default case, compilers
    // that check enum switches can point out a new Kind that lacks its text.
    return {};
}

}  // namespace modplatform
