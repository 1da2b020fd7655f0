#pragma once
// The user's starred worlds, servers and screenshots of one instance, kept in its stars.json.
// A star is an opaque key; the lists that show the items make the keys.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct Stars {
    std::vector<std::string> worlds;
    std::vector<std::string> servers;
    std::vector<std::string> screenshots;
};

// The instance's stars; a missing, unreadable or invalid file (or an id that names no folder)
// gives three empty lists. Never fails.
Stars load_stars(const std::filesystem::path& data_dir, std::string_view instance_id);

// Toggles `key` in the list that `kind` selects ("world(s)", "server(s)", "screenshot(s)") and
// writes the file; answers whether the key is starred afterwards. An unknown kind fails with
// "unknown star kind: {}" before anything is read.
CoreResult<bool> toggle_star(const CoreContext& core, std::string_view instance_id,
                             std::string_view kind, const std::string& key);

}  // namespace vexora

template <>
struct json::Record<vexora::Stars> {
    using T = vexora::Stars;
    static constexpr std::string_view name = "Stars";
    static constexpr bool object_only = true;
    static constexpr auto fields =
        std::tuple{json::field("worlds", &T::worlds), json::field("servers", &T::servers),
                   json::field("screenshots", &T::screenshots)};
};
