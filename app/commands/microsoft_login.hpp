#pragma once
// The Microsoft sign-in as the user lives it: `start_microsoft_login` starts one thread per
// attempt, which obtains a device code, opens the sign-in window on the verification page,
// waits for the user's confirmation, saves the session and adds and selects the account. The
// attempt reports only through the event auth://microsoft: "code" once the device code is
// there, then "done" with the account store or "error" with the failure's text.
// `clear_ms_login_cookies` forgets the sign-in window's remembered Microsoft login.

#include <expected>
#include <string>

#include "app/frame/command.hpp"
#include "app/frame/login_window.hpp"

namespace app {

Answer<void> start_microsoft_login_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand start_microsoft_login_command{start_microsoft_login_handler};
Answer<void> clear_ms_login_cookies_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand clear_ms_login_cookies_command{clear_ms_login_cookies_handler};

// With a sign-in window open, clears its web view's data and leaves the folder; otherwise
// deletes the web-data folder when there is one. Fails with the web view's or the file
// system's text. `window` may be null (no window shell).
std::expected<void, std::string> clear_ms_login_cookies(LoginWindow* window);

}  // namespace app
