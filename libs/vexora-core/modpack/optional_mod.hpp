#pragma once
// One optional-content row, as the preflight, the Modrinth pack index and the flavor commands
// list it for the user to choose from.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"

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

// The front end's form: `optional` stays out, since every listed row is optional.
template <>
struct json::Record<vexora::OptionalMod> {
    using T = vexora::OptionalMod;
    static constexpr std::string_view name = "OptionalMod";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field("name", &T::name),
        field("description", &T::description, Presence::Optional),
        field("default", &T::is_default),
        field("side", &T::side),
        field("category", &T::category),
    };
};
