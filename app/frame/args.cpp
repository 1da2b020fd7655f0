/*
 * Finds one argument by scanning the whole object, going on after a match so that a repeated key
 * is refused instead of one value quietly winning.
 */
#include "app/frame/args.hpp"

#include <fmt/format.h>

#include "json/found.hpp"

namespace app {

std::expected<const json::Value*, std::string> Args::lookup(std::string_view key) const {
    if (bytes_) {
        return std::unexpected(fail(
            key, fmt::format(
                     "command {} expected a value for key {} but the IPC call used a bytes payload",
                     command_, key)));
    }
    // Null or any other non-object counts as having no keys, so optional fields keep their
    // defaults.
    if (args_.kind() != json::Value::Kind::Object) return nullptr;
    const json::Value* found = nullptr;
    for (const json::Member& m : args_.members()) {
        if (m.key != key) continue;
        if (found != nullptr) return std::unexpected(fail(key, json::msg::duplicate_field(key)));
        found = &m.value;
    }
    return found;
}

}  // namespace app
