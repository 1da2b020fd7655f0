#pragma once
// The Microsoft sign-in as the user lives it: `start_microsoft_login` starts one thread per
// attempt, which obtains a device code, opens the sign-in window on the verification page,
// waits for the user's confirmation, saves the session and adds and selects the account. The
// attempt reports only through the event auth://microsoft: "code" once the device code is
// there, then "done" with the account store or "error" with the failure's text.
// `clear_ms_login_cookies` forgets the sign-in window's remembered Microsoft login.

#include <array>
#include <expected>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "app/frame/command.hpp"
#include "app/frame/login_window.hpp"
#include "json/record.hpp"
#include "vexora-core/accounts/account.hpp"

namespace app {

// The payload of auth://microsoft, `phase` first.
struct MicrosoftSignIn {
    struct Code {
        std::string user_code;
        std::string verification_uri;
        std::string message;
    };
    struct Done {
        vexora::AccountStore store;
    };
    struct Error {
        std::string message;
    };
    std::variant<Code, Done, Error> value;
};

Answer<void> start_microsoft_login_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand start_microsoft_login_command{start_microsoft_login_handler};
Answer<void> clear_ms_login_cookies_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand clear_ms_login_cookies_command{clear_ms_login_cookies_handler};

// With a sign-in window open, clears its web view's data and leaves the folder; otherwise
// deletes the web-data folder when there is one. Fails with the web view's or the file
// system's text. `window` may be null (no window shell).
std::expected<void, std::string> clear_ms_login_cookies(LoginWindow* window);

}  // namespace app

template <>
struct json::Tagged<app::MicrosoftSignIn> {
    static constexpr std::string_view tag = "phase";
    static constexpr std::string_view name = "MicrosoftSignIn";
    static constexpr std::array<std::string_view, 3> names{"code", "done", "error"};
    static constexpr bool whole_first = false;
};

template <>
struct json::Record<app::MicrosoftSignIn::Code> {
    using T = app::MicrosoftSignIn::Code;
    static constexpr std::string_view name = "MicrosoftSignIn::Code";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("user_code", &T::user_code, Presence::Required),
                   field("verification_uri", &T::verification_uri, Presence::Required),
                   field("message", &T::message, Presence::Required)};
};

template <>
struct json::Record<app::MicrosoftSignIn::Done> {
    using T = app::MicrosoftSignIn::Done;
    static constexpr std::string_view name = "MicrosoftSignIn::Done";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{field("store", &T::store, Presence::Required)};
};

template <>
struct json::Record<app::MicrosoftSignIn::Error> {
    using T = app::MicrosoftSignIn::Error;
    static constexpr std::string_view name = "MicrosoftSignIn::Error";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{field("message", &T::message, Presence::Required)};
};
