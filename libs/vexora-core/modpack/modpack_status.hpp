#pragma once
// What the front end shows of an instance's pack: the installed and the newest version, whether
// an update is due, and how the last install ended. Reads the install state and, for a packwiz
// instance, fetches its pack.toml once; writes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "packwiz/formats/pack_file.hpp"
#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct ModpackStatus {
    std::optional<std::string> installed_version;  // the state's pack_version; none when empty
    std::string latest_version;
    std::string name;  // the pack's name; empty without a pack address
    bool update_available = false;
    bool complete = false;
    std::vector<std::string> failed;
    std::vector<packwiz::FileFailure> failures;
    std::optional<std::string> neoforge_version;
    std::optional<std::string> minecraft_version;
    friend bool operator==(const ModpackStatus&, const ModpackStatus&) = default;
};

// The record from the install state and, for an instance with a pack address, its fetched
// pack (whose versions then win, with no fallback to the state). `context_game_version` is the
// instance's own game version, the last fallback without a pack.
ModpackStatus status_from_state(const packwiz::Manifest& state, const packwiz::Pack* pack,
                                const std::optional<std::string>& context_game_version);

// The status of the instance; an id that names no instance is answered for the build's
// default pack. Failures: the state's read error, or the pack.toml fetch converted.
CoreResult<ModpackStatus> modpack_status(const CoreContext& core, std::string_view instance_id);

}  // namespace vexora

// Every key always written, an absent text as null.
template <>
struct json::Record<vexora::ModpackStatus> {
    using T = vexora::ModpackStatus;
    static constexpr std::string_view name = "ModpackStatus";
    static constexpr auto fields = std::tuple{
        field("installed_version", &T::installed_version),
        field("latest_version", &T::latest_version),
        field("name", &T::name),
        field("update_available", &T::update_available),
        field("complete", &T::complete),
        field("failed", &T::failed),
        field("failures", &T::failures),
        field("neoforge_version", &T::neoforge_version),
        field("minecraft_version", &T::minecraft_version),
    };
};
