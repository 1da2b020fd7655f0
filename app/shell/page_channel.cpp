/*
 * Turns posted JSON into a checked call, and turns replies and events into script text for the
 * page. Reading stops at the first thing wrong and returns its description as the error. The id
 * becomes a script literal while it is read, and reply_script later relies on that form, both to
 * paste it as it is and to choose the receiver.
 */
#include "app/shell/page_channel.hpp"

#include <cstdint>
#include <string>

#include "json/found.hpp"
#include "utf8/utf8_text.hpp"

namespace app::shell {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_u16(std::string& out, std::uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes the UTF-8 sequence at `i`; answers the code point and advances `i`, or answers
// U+FFFD and advances past the first byte only when the sequence is invalid.
std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
    const utf8::Sequence sequence = utf8::sequence_at(s, i);
    // Moving on by at least a byte, even for a malformed sequence, is what lets the caller's loop
    // end.
    i += sequence.well_formed ? sequence.length : 1;
    return static_cast<std::uint32_t>(sequence.code_point);
}

}  // namespace

std::string page_url(std::string_view path) { return std::string(kPageOrigin) + std::string(path); }

bool is_own_page(std::string_view uri) {
    if (!uri.starts_with(kPageOrigin)) return false;
    std::string_view rest = uri.substr(kPageOrigin.size());
    // The origin must be the whole address or be followed by a slash. Without this test a longer
    // host name that merely begins with ours, or our host with a port, would pass.
    return rest.empty() || rest.front() == '/';
}

std::expected<PageCall, std::string> read_page_call(std::string_view json_text) {
    auto message = json::parse_arguments(json_text);
    if (!message) return std::unexpected("unreadable message: " + message.error().to_string());
    if (message->kind() != json::Value::Kind::Object)
        return std::unexpected(std::string("the message is not an object"));
    // Refused whole: which of the repeats counts would be the reader's guess, not the sender's.
    if (const std::string* repeated = json::repeated_key(*message))
        return std::unexpected(json::msg::duplicate_field(*repeated));
    const json::Value* id = message->find("id");
    if (id == nullptr ||
        (id->kind() != json::Value::Kind::Unsigned && id->kind() != json::Value::Kind::String))
        return std::unexpected(std::string("the message has no id"));
    const json::Value* cmd = message->find("cmd");
    if (cmd == nullptr || cmd->kind() != json::Value::Kind::String || cmd->as_string().empty())
        return std::unexpected(std::string("the message names no command"));
    // The number 7 becomes 7, and the string shell:1 becomes "shell:1" with its quotes. Those
    // quotes have to stay: reply_script tells the two sorts of id apart by them.
    std::string id_literal = id->kind() == json::Value::Kind::String
                                 ? js_string_literal(id->as_string())
                                 : std::to_string(id->as_unsigned());
    PageCall call{std::move(id_literal), cmd->as_string(), json::Value::object()};
    // Absent and null arguments both leave the empty object set above, so a call that is returned
    // has an object here.
    if (const json::Value* args = message->find("args"); args != nullptr && !args->is_null()) {
        if (args->kind() != json::Value::Kind::Object)
            return std::unexpected("the arguments of " + call.command + " are not an object");
        call.args = *args;
    }
    return call;
}

bool valid_event_name(std::string_view name) {
    if (name.empty()) return false;
    // Looks at single bytes and not at their order. The bytes of a non-ASCII character fall
    // outside the ranges, so such names are refused.
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && c != '_' && c != '-' && c != '.' && c != ':' && c != '/') return false;
    }
    return true;
}

std::string js_string_literal(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                // A raw line break would end the literal early and make the whole script a syntax
                // error.
                append_u16(out, c);
            } else {
                out += static_cast<char>(c);
            }
            continue;
        }
        std::uint32_t cp = next_code_point(text, i);
        // Script escapes hold 16 bits, so larger code points become a surrogate pair. U+1F600 less
        // 0x10000 is 0xF600; its upper bits give 0xD83D and its low ten bits 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            append_u16(out, 0xD800 + (cp >> 10));
            append_u16(out, 0xDC00 + (cp & 0x3FF));
        } else {
            append_u16(out, cp);
        }
    }
    out += '"';
    return out;
}

std::string reply_script(std::string_view id, bool ok, std::string_view body) {
    // Numbered calls are the front end's; the shell's own page scripts number theirs as strings.
    const std::string receiver =
        id.starts_with('"') ? "window.__vexora_shell_reply" : "window.__vexora_reply";
    // A success body is JSON and gets parsed in the page, while a failure body is plain text and
    // arrives as a string. Passing plain text as a success would make JSON.parse throw.
    std::string value =
        ok ? "JSON.parse(" + js_string_literal(body) + ")" : js_string_literal(body);
    return "if (typeof " + receiver + " === \"function\") " + receiver + "(" + std::string(id) +
           ", " + (ok ? "true" : "false") + ", " + value + ");";
}

// The comma expression yields true whatever the receiver returns, and a page without a receiver
// yields false. PageBridge::deliver traces the event by this result.
std::string event_script(std::string_view name, std::string_view payload) {
    return "(typeof window.__vexora_event === \"function\") ? (window.__vexora_event(" +
           js_string_literal(name) + ", JSON.parse(" + js_string_literal(payload) +
           ")), true) : false;";
}

}  // namespace app::shell
