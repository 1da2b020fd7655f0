#include "vexora-core/core/core_error.hpp"

#include <fmt/format.h>

#include "json/error.hpp"
#include "json/text_reader.hpp"
#include "platform/path_text.hpp"

namespace vexora {

std::string display_path(const std::filesystem::path& path) {
    const std::string raw = platform::path_text(path);
    if (json::valid_utf8(raw)) return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        // Take the longest valid sequence at i, else one replacement character for the byte.
        std::size_t len = 1;
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (c >= 0x80 && i + len <= raw.size() &&
            json::valid_utf8(std::string_view(raw).substr(i, len))) {
            out.append(raw, i, len);
            i += len;
        } else if (c < 0x80) {
            out += raw[i++];
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

CoreError CoreError::io(std::filesystem::path path, std::error_code code) {
    return io(std::move(path), fmt::format("{} (os error {})", code.message(), code.value()));
}

CoreError CoreError::io(std::filesystem::path path, std::string source) {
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
    return {};
}

}  // namespace vexora
