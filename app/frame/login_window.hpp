#pragma once
// The Microsoft sign-in window "ms-login": the verification page in a web view of its own,
// which types the device code in by itself. The window shell implements it; without a window
// (vexora-harness) opening does nothing. Every operation runs on the main thread: the sign-in
// posts its opening and closing there, the cookie command is dispatched there.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view kLoginWindowLabel = "ms-login";

class LoginWindow {
public:
    virtual ~LoginWindow() = default;
    // Asks an open sign-in window to close, then opens a new one on the verification page for
    // that code. Silent on every failure: the user can still enter the code elsewhere.
    virtual void open(const std::string& verification_uri, const std::string& user_code) = 0;
    // The ordinary close request, as when the user closes it; nothing when none is open.
    virtual void close() = 0;
    // With a window open: clears all website data of its web view and answers how that went.
    // None when no window is open.
    virtual std::optional<std::expected<void, std::string>> clear_open_window_data() = 0;
};

// The window's web-data folder, $XDG_CACHE_HOME/win.quorvant.vexora/ms-login-webview; none when
// the local data folder cannot be determined. Not created here.
std::optional<std::filesystem::path> ms_login_data_dir();

}  // namespace app
