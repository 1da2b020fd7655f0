#pragma once
// A world or server that the game joins as soon as it has started.

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Value;
}

namespace vexora {

struct QuickPlay {
    struct Server {
        std::string ip;
        friend bool operator==(const Server&, const Server&) = default;
    };
    struct World {
        std::string folder;
        friend bool operator==(const World&, const World&) = default;
    };
    std::variant<Server, World> value;
    friend bool operator==(const QuickPlay&, const QuickPlay&) = default;
};

json::ReadResult<QuickPlay> deserialize_QuickPlay(std::string_view text);
json::ReadResult<QuickPlay> deserialize_QuickPlay_from_value(const json::Value& value);

// The `quickPlay` argument of `launch`: absent or null is no target; a value that does not read
// fails with the command's argument text.
std::expected<std::optional<QuickPlay>, std::string> parse_quick_play_arg(const json::Value& args);

}  // namespace vexora

template <>
struct json::Tagged<vexora::QuickPlay> {
    static constexpr std::string_view tag = "kind";
    static constexpr std::string_view name = "QuickPlay";
    static constexpr std::array<std::string_view, 2> names{"server", "world"};
    static constexpr bool whole_first = true;  // the whole object is taken in before the kind
};

template <>
struct json::Record<vexora::QuickPlay::Server> {
    static constexpr std::string_view name = "QuickPlay::Server";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("ip", &vexora::QuickPlay::Server::ip, Presence::Required)};
};

template <>
struct json::Record<vexora::QuickPlay::World> {
    static constexpr std::string_view name = "QuickPlay::World";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("folder", &vexora::QuickPlay::World::folder, Presence::Required)};
};
