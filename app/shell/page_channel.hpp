#pragma once
// The channel between window `main`'s page and the shell. The page posts
// {"id":N,"cmd":NAME,"args":{...}} to the script message handler "vexora"; the shell answers each
// id once through window.__vexora_reply(id, ok, value) and sends events through
// window.__vexora_event(name, payload). The page comes from the shell's own scheme only.

#include <expected>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace app::shell {

// The origin of the embedded front end: pages are served as kPageOrigin + path.
inline constexpr std::string_view kPageScheme = "vexora-app";
inline constexpr std::string_view kPageOrigin = "vexora-app://localhost";
// The asset protocol: local files of the asset scope, as kAssetOrigin + "/" + encoded path.
inline constexpr std::string_view kAssetScheme = "asset";

std::string page_url(std::string_view path);
// Whether an address is one of the embedded pages: exactly our scheme and host.
bool is_own_page(std::string_view uri);

struct PageCall {
    std::string id;       // the call's id (a number or a string) as a script literal, echoed back
    std::string command;  // an application command, or "plugin:NAME|COMMAND"
    json::Value args;     // an object; absent arguments are an empty object
};

// Reads one posted message, given as JSON text.
std::expected<PageCall, std::string> read_page_call(std::string_view json_text);

// Event names are area, "://", step: letters, digits and "_-.:/" only.
bool valid_event_name(std::string_view name);

// The script that answers call `id` (a PageCall's literal) through window.__vexora_reply, or
// window.__vexora_shell_reply for the string ids of the shell's own page scripts: on success
// `body` is the command's compact JSON answer, on failure the failure text. Every outside text
// reaches the page as a string literal that is decoded there, never as code.
std::string reply_script(std::string_view id, bool ok, std::string_view body);
// The script that hands an event with its compact JSON payload to the page. It evaluates to
// true when the page had a receiver for it.
std::string event_script(std::string_view name, std::string_view payload);

// A JavaScript string literal of `text` in plain ASCII: quotes, backslashes, controls and every
// non-ASCII character escaped (invalid UTF-8 becomes U+FFFD).
std::string js_string_literal(std::string_view text);

}  // namespace app::shell
