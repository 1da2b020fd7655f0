#pragma once
// The error of pack work: the mod platforms' clients, the pack formats and their installer.
// Its display text is all of it that leaves the mod platform and packwiz libraries: the
// launcher core carries it on as a modpack error, or as cancelled for Cancelled.

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace modplatform {

class PackwizError {
public:
    enum class Kind {
        Network,          // a web request failed; the text says how
        Parse,            // a pack file is not valid TOML of the expected shape
        Io,               // a file-system operation on `path` failed
        HashMismatch,     // downloaded bytes do not match the pack's hash
        UnsupportedMode,  // a metafile's download mode the installer does not handle
        Cancelled,        // the caller's cancel request was seen
        Other,            // the text is complete in itself
    };

    static PackwizError network(std::string text) { return {Kind::Network, std::move(text)}; }
    // `error` is the TOML reader's display text, its position included.
    static PackwizError parse(std::string path, std::string error);
    static PackwizError io(const std::filesystem::path& path, std::error_code code);
    static PackwizError hash_mismatch(std::string path, std::string expected, std::string got);
    static PackwizError unsupported_mode(std::string mode) {
        return {Kind::UnsupportedMode, std::move(mode)};
    }
    static PackwizError cancelled() { return {Kind::Cancelled, {}}; }
    static PackwizError other(std::string text) { return {Kind::Other, std::move(text)}; }

    Kind kind() const { return kind_; }
    bool is_cancelled() const { return kind_ == Kind::Cancelled; }
    // The failing path as shown to the user, for Parse, Io and HashMismatch.
    const std::string& path() const { return path_; }
    // The text of Network and Other, the reader's or system's message of Parse and Io, the
    // mode of UnsupportedMode.
    const std::string& text() const { return text_; }

    // "network error: {text}", "failed to parse {path}: {error}", "i/o error on {path}:
    // {system message} (os error {n})", "hash mismatch for {path}: expected {expected}, got
    // {got}", "unsupported download mode '{mode}' — only Modrinth and direct URLs are
    // supported", "the operation was cancelled", or the text of Other alone.
    std::string message() const;

private:
    PackwizError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string path_;
    std::string text_;
    std::string expected_;  // HashMismatch: the pack's hash as given
    std::string got_;       // HashMismatch: the computed hash, lowercase
};

template <class T>
using PackResult = std::expected<T, PackwizError>;

}  // namespace modplatform
