/*
 * Builds the core's errors and turns them into display text. The factories store the raw parts,
 * and message() joins them on demand with the wording of the error's kind. Paths pass through
 * display_path at that point, so path() still returns the exact path while the text can show a
 * name that is not valid UTF-8.
 */
#include "vexora-core/core/core_error.hpp"

#include <fmt/format.h>

#include "json/error.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"

namespace vexora {

std::string display_path(const std::filesystem::path& path) {
    const std::string raw = platform::path_text(path);
    // Text that is already well formed is returned unchanged, without the walk below.
    if (utf8::is_well_formed(raw)) return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        // The well-formed sequence at i, else one replacement character for the byte.
        const utf8::Sequence sequence = utf8::sequence_at(raw, i);
        // Each bad byte is replaced on its own and the walk resumes at the next one: the bytes 61
        // FF 62 give "a", U+FFFD, "b".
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

CoreError CoreError::io(std::filesystem::path path, std::error_code code) {
    // Keeps the number beside the system's wording, which can vary by platform and language; a
    // code of 5 ends in "(os error 5)".
    return io(std::move(path), fmt::format("{} (os error {})", code.message(), code.value()));
}

CoreError CoreError::io(std::filesystem::path path, std::string source) {
    // The text stays empty for this kind: text() gives nothing, and the details are in the path
    // and the source.
    CoreError e(Kind::Io, {});
    e.path_ = std::move(path);
    e.source_ = std::move(source);
    return e;
}

CoreError CoreError::serialization(std::string what, std::string source) {
    CoreError e(Kind::Serialization, std::move(what));
    e.source_ = std::move(source);
    return e;
}

CoreError CoreError::serialization(std::string what, const json::JsonReadError& error) {
    // Flattened to text here, so the error keeps no reference to the reader's own error type.
    return serialization(std::move(what), error.to_string());
}

std::string CoreError::message() const {
    switch (kind_) {
        case Kind::Io:
            return fmt::format("i/o error on {}: {}", display_path(path_), source_);
        case Kind::Serialization:
            return fmt::format("failed to (de)serialize {}: {}", text_, source_);
        case Kind::InstanceNotFound:
            return fmt::format("instance '{}' was not found", text_);
        case Kind::InstanceExists:
            return fmt::format("an instance with id '{}' already exists", text_);
        case Kind::NoAccount:
            return "no account is configured; add an account before launching";
        case Kind::NoDataDir:
            return "could not resolve a data directory for the launcher";
        case Kind::AlreadyRunning:
            return fmt::format("instance '{}' is already running", text_);
        case Kind::Process:
            return fmt::format("the launcher process failed: {}", text_);
        case Kind::Auth:
            return fmt::format("authentication failed: {}", text_);
        case Kind::Other:
            return text_;
        case Kind::SessionExpired:
            return "session expired";
        case Kind::Modpack:
            return fmt::format("modpack error: {}", text_);
        case Kind::Remote:
            return fmt::format("remote request failed: {}", text_);
        case Kind::Cancelled:
            return "the operation was cancelled";
    }
    // Reached only by a value outside the enum. With no default case above, compilers can warn
    // when a new kind lacks its text.
    return {};
}

}  // namespace vexora
