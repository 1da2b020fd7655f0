/*
 * Turns a server's JSON answer into an online ServerStatus. Only text that does not parse is an
 * error; a key that is missing or of the wrong kind leaves its field at the default. Chat text and
 * format codes are handled by the chat_text functions.
 */
#include "vexora-core/server_ping/status_answer.hpp"

#include <cstdint>
#include <limits>

#include "json/value.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/server_ping/chat_text.hpp"

namespace vexora {

namespace {

using Kind = json::Value::Kind;

// Null for an absent key and for a value of another kind alike, so callers need a single test.
const json::Value* member(const json::Value& object, std::string_view key, Kind kind) {
    const json::Value* found = object.find(key);
    return found != nullptr && found->kind() == kind ? found : nullptr;
}

// An integer that fits a signed 64-bit number, else 0 (larger ones, fractions, other kinds).
std::int64_t count(const json::Value* players, std::string_view key) {
    if (players == nullptr) return 0;
    const json::Value* value = players->find(key);
    if (value == nullptr) return 0;
    if (value->kind() == Kind::Signed) return value->as_signed();
    // 9223372036854775807 still passes; one more would not fit the signed result and gives 0.
    if (value->kind() == Kind::Unsigned &&
        value->as_unsigned() <=
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value->as_unsigned());
    return 0;
}

}  // namespace

std::expected<ServerStatus, std::string> read_status_answer(std::string_view text) {
    auto root = json::parse_value(text);
    if (!root) return std::unexpected(root.error().to_string());
    ServerStatus status;
    status.online = true;
    // The kind is not checked here, since a description may be a plain string as well as an
    // object.
    if (const json::Value* description = root->find("description")) {
        std::string motd;
        chat_component_text(*description, ChatStyle{}, motd);
        status.motd = std::string(trim_unicode(motd));
    }
    if (const json::Value* version = member(*root, "version", Kind::Object)) {
        if (const json::Value* name = member(*version, "name", Kind::String))
            status.version = strip_format_codes(name->as_string());
    }
    // May be null, which count turns into 0.
    const json::Value* players = member(*root, "players", Kind::Object);
    status.players_online = count(players, "online");
    status.players_max = count(players, "max");
    if (const json::Value* favicon = member(*root, "favicon", Kind::String);
        favicon && favicon->as_string().starts_with("data:image"))
        status.favicon = favicon->as_string();
    return status;
}

}  // namespace vexora
