#pragma once
// packwiz packs seen from the front end: their optional mods and flavor groups, their branches,
// and the branch and flavors of a packwiz instance.

#include "app/frame/command.hpp"
#include "packwiz/installer/flavors.hpp"
#include "vexora-core/git_hosts/github_branches.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/modpack/optional_mod.hpp"

namespace app {

struct InspectPackwizArgs {
    std::string url;
};

struct InspectPackwizFlavorsArgs {
    std::string url;
};

struct SetPackwizFlavorsArgs {
    std::string id;
    std::vector<std::string> flavors;
};

struct SwitchPackwizBranchArgs {
    std::string id;
    std::string url;
};

struct ListPackwizBranchesArgs {
    std::string repo;
};

Deferred<std::vector<vexora::OptionalMod>> inspect_packwiz_handler(const InspectPackwizArgs& args,
                                                                   Services& services);
inline constexpr AsyncCommand inspect_packwiz_command{inspect_packwiz_handler};
Deferred<std::vector<packwiz::FlavorGroup>> inspect_packwiz_flavors_handler(
    const InspectPackwizFlavorsArgs& args, Services& services);
inline constexpr AsyncCommand inspect_packwiz_flavors_command{inspect_packwiz_flavors_handler};
Deferred<vexora::Instance> set_packwiz_flavors_handler(const SetPackwizFlavorsArgs& args,
                                                       Services& services);
inline constexpr AsyncCommand set_packwiz_flavors_command{set_packwiz_flavors_handler};
Deferred<vexora::Instance> switch_packwiz_branch_handler(const SwitchPackwizBranchArgs& args,
                                                         Services& services);
inline constexpr AsyncCommand switch_packwiz_branch_command{switch_packwiz_branch_handler};
Deferred<std::vector<vexora::PackBranch>> list_packwiz_branches_handler(
    const ListPackwizBranchesArgs& args, Services& services);
inline constexpr AsyncCommand list_packwiz_branches_command{list_packwiz_branches_handler};

}  // namespace app

template <>
struct json::Record<app::InspectPackwizArgs> {
    static constexpr auto fields =
        std::tuple{json::field("url", &app::InspectPackwizArgs::url, json::Presence::Required)};
};

template <>
struct json::Record<app::InspectPackwizFlavorsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("url", &app::InspectPackwizFlavorsArgs::url, json::Presence::Required)};
};

template <>
struct json::Record<app::SetPackwizFlavorsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("id", &app::SetPackwizFlavorsArgs::id, json::Presence::Required),
        json::field("flavors", &app::SetPackwizFlavorsArgs::flavors, json::Presence::Required)};
};

template <>
struct json::Record<app::SwitchPackwizBranchArgs> {
    static constexpr auto fields = std::tuple{
        json::field("id", &app::SwitchPackwizBranchArgs::id, json::Presence::Required),
        json::field("url", &app::SwitchPackwizBranchArgs::url, json::Presence::Required)};
};

template <>
struct json::Record<app::ListPackwizBranchesArgs> {
    static constexpr auto fields = std::tuple{
        json::field("repo", &app::ListPackwizBranchesArgs::repo, json::Presence::Required)};
};
