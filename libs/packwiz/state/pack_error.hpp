#pragma once
// The error of pack work. Its display text is all of it that leaves the pack library: the
// launcher core carries it on as a modpack error, or as cancelled for Cancelled.

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace packwiz {

class PackwizError {
public:
    enum class Kind {
        Io,         // a file-system operation on `path` failed
        Cancelled,  // the caller's cancel request was seen
        Other,      // the text is complete in itself
    };

    static PackwizError io(const std::filesystem::path& path, std::error_code code);
    static PackwizError cancelled() { return {Kind::Cancelled, {}}; }
    static PackwizError other(std::string text) { return {Kind::Other, std::move(text)}; }

    Kind kind() const { return kind_; }
    bool is_cancelled() const { return kind_ == Kind::Cancelled; }
    // The failing path as shown to the user, for Io.
    const std::string& path() const { return path_; }

    // "i/o error on {path}: {system message} (os error {n})", "the operation was cancelled",
    // or the text of Other alone.
    std::string message() const;

private:
    PackwizError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string path_;
    std::string text_;  // the system's message for Io, the whole text for Other
};

template <class T>
using PackResult = std::expected<T, PackwizError>;

}  // namespace packwiz
