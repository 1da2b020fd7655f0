#pragma once
// The release notes of a launcher version, for the front end.

#include "app/frame/command.hpp"

namespace app {

struct ReleaseChangelogArgs {
    std::optional<std::string> version;
};

// `version` (optional; absent or null: the newest release): the notes as Markdown text.
Deferred<std::string> release_changelog_handler(const ReleaseChangelogArgs& args,
                                                Services& services);
inline constexpr AsyncCommand release_changelog_command{release_changelog_handler};

}  // namespace app

template <>
struct json::Record<app::ReleaseChangelogArgs> {
    static constexpr auto fields = std::tuple{
        json::field("version", &app::ReleaseChangelogArgs::version, json::Presence::Optional)};
};
