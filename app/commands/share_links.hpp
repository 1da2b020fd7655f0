#pragma once
// Handing a shared pack on: its install link, its `.packwiz` file in Downloads, and reading a
// share link or share file the user opened.

#include "app/frame/command.hpp"
#include "vexora-core/git_hosts/share_link.hpp"

namespace app {

struct ResolvePackwizShareArgs {
    std::string input;
};

Deferred<std::string> share_link_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand share_link_command{share_link_handler};
Deferred<std::string> write_share_file_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand write_share_file_command{write_share_file_handler};
Answer<vexora::PackwizShare> resolve_packwiz_share_handler(const ResolvePackwizShareArgs& args,
                                                           Services& services);
inline constexpr SyncCommand resolve_packwiz_share_command{resolve_packwiz_share_handler};

}  // namespace app

template <>
struct json::Record<app::ResolvePackwizShareArgs> {
    static constexpr auto fields = std::tuple{
        json::field("input", &app::ResolvePackwizShareArgs::input, json::Presence::Required)};
};
