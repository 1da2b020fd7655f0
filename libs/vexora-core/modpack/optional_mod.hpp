#pragma once
// One optional-content row, as the preflight, the Modrinth pack index and the flavor commands
// list it for the user to choose from.

#include <optional>
#include <string>

namespace vexora {

struct OptionalMod {
    std::string id{};  // what the choice is stored under: an index path
    std::string name{};
    std::optional<std::string> description{};
    bool optional = false;
    bool is_default = false;  // `default` in its JSON form
    std::string side{};       // "client", "server" or "both"
    std::string category{};   // the first path segment, such as "mods"
    friend bool operator==(const OptionalMod&, const OptionalMod&) = default;
};

}  // namespace vexora
