#pragma once
// The error of the launcher core. It travels unchanged to the command or worker that started
// the work, where its display text is all the front end sees of it.

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace json {
struct JsonReadError;
}

namespace vexora {

class CoreError {
public:
    enum class Kind {
        Io,
        Serialization,
        InstanceNotFound,
        InstanceExists,
        NoAccount,
        NoDataDir,
        AlreadyRunning,
        Process,
        Auth,
        Other,
        SessionExpired,
        Modpack,
        Remote,
        Cancelled,
    };

    static CoreError io(std::filesystem::path path, std::error_code code);
    static CoreError io(std::filesystem::path path, std::string source);
    // `what` names the record or file; the source is the JSON reader's or writer's text.
    static CoreError serialization(std::string what, std::string source);
    static CoreError serialization(std::string what, const json::JsonReadError& error);
    static CoreError instance_not_found(std::string id) {
        return {Kind::InstanceNotFound, std::move(id)};
    }
    static CoreError instance_exists(std::string id) {
        return {Kind::InstanceExists, std::move(id)};
    }
    static CoreError no_account() { return {Kind::NoAccount, {}}; }
    static CoreError no_data_dir() { return {Kind::NoDataDir, {}}; }
    static CoreError already_running(std::string id) {
        return {Kind::AlreadyRunning, std::move(id)};
    }
    static CoreError process(std::string text) { return {Kind::Process, std::move(text)}; }
    static CoreError auth(std::string text) { return {Kind::Auth, std::move(text)}; }
    static CoreError other(std::string text) { return {Kind::Other, std::move(text)}; }
    static CoreError session_expired() { return {Kind::SessionExpired, {}}; }
    static CoreError modpack(std::string text) { return {Kind::Modpack, std::move(text)}; }
    static CoreError remote(std::string text) { return {Kind::Remote, std::move(text)}; }
    static CoreError cancelled() { return {Kind::Cancelled, {}}; }

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }
    const std::filesystem::path& path() const { return path_; }
    // The id or text of the kinds that carry one.
    const std::string& text() const { return text_; }

    // The display text, e.g. "instance 'x' was not found".
    std::string message() const;

private:
    CoreError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::filesystem::path path_;
    std::string text_;    // id or message; `what` for Serialization
    std::string source_;  // the underlying error's text for Io and Serialization
};

template <class T>
using CoreResult = std::expected<T, CoreError>;

// A path as shown to the user: not-UTF-8 bytes become U+FFFD.
std::string display_path(const std::filesystem::path& path);

}  // namespace vexora
